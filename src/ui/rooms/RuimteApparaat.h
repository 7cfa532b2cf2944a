#pragma once

#include <array>

class QLabel;
class QWidget;
class TClickLabel;
class TPictureBox;
class TRoundPanel;

// The overview form: rooms above, devices below, four tiles and four page indicators each.
// Only its panel pnlRuimteApparaat is ever shown (hosted in the main panel).
class TRuimteApparaat {
public:
    TRuimteApparaat();
    ~TRuimteApparaat();
    TRuimteApparaat(const TRuimteApparaat&) = delete;
    TRuimteApparaat& operator=(const TRuimteApparaat&) = delete;

    // The controls of one row.
    struct Row {
        TRoundPanel* Background;
        QLabel* Title;
        std::array<TPictureBox*, 4> Indicators;
        std::array<TPictureBox*, 4> TileBackgrounds;
        std::array<TPictureBox*, 4> Pictures;
        std::array<TClickLabel*, 4> Captions;
    };

    TRoundPanel* pnlRuimteApparaat;
    Row Ruimtes;   // imgRuimtes, lblRuimtes, imgPIR1..4, imgBGR1..4, imgR1..4, lblR1..4
    Row Apparaten; // imgApparaten, lblApparaten, imgPIA1..4, imgBGA1..4, imgA1..4, lblA1..4
    std::array<TPictureBox*, 4> imgLeds;
    // The last command sent to a device tile's receiver in this run; hidden until one is.
    std::array<QLabel*, 4> lblLastCommand;

private:
    // titleTop: the row title and its page indicators.
    Row makeRow(int top, int height, int titleTop, int tileTop, int captionTop, const char* prefix);
};
