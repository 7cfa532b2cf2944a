#pragma once

#include <QColor>
#include <QPointer>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class TClickLabel;
class TPictureBox;
class TRoundPanel;

// The room/device editor's form. Only its panel AdvSmoothPanel1 is ever shown (hosted in
// the main panel); positions are design units.
class TfrmRuimteAppSel {
public:
    TfrmRuimteAppSel();
    ~TfrmRuimteAppSel();
    TfrmRuimteAppSel(const TfrmRuimteAppSel&) = delete;
    TfrmRuimteAppSel& operator=(const TfrmRuimteAppSel&) = delete;

    TRoundPanel* AdvSmoothPanel1;

    TRoundPanel* pnlAfbeeldingen;
    std::array<TPictureBox*, 8> Images;     // Image1..Image8, Tags 0..7
    std::array<TPictureBox*, 4> Indicators; // imgPIR1..imgPIR4

    TRoundPanel* pnlHeeftCodeSchijf;
    TClickLabel* Label1; // ja
    TClickLabel* Label2; // nee
    TPictureBox* imgCodeSchijfJa;
    TPictureBox* imgCodeSchijfNee;

    TRoundPanel* pnlDimBaar;
    TClickLabel* dimbaarJa;
    TClickLabel* dimbaarNee;
    TPictureBox* imgDimJa;
    TPictureBox* imgDimNee;

    TRoundPanel* pnlCode; // lies over pnlDimBaar
    QComboBox* kanaalBox; // A..P
    QComboBox* nummerBox; // 1..16

    TRoundPanel* pnlOmschrijving;
    QLineEdit* edtOmschrijving;

    TRoundPanel* pnlSelected;
    TPictureBox* imageSelected;
    QLabel* LR1;

    // A learned code, and the devices that share the code being edited.
    QLabel* lblCodeInfo;

    QTimer* timerLeren; // 750 ms, off until learning starts

    static constexpr int kMaxDescriptionLength = 20;
    static QColor DefaultMirrorColor();

private:
    QPointer<TRoundPanel> m_panel;
};
