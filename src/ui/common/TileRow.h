#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>
#include <vector>

class QLabel;
class QWidget;
class TFocusFrame;
class TIndicatorHandler;
class TPictureBox;

// A paged row (or grid) of picture tiles, as the overview, the scenes overview, the scene
// content editor and the target chooser show them. Every control of a tile answers a click
// (select) and a double click (open) with the tile's control; the selected tile has the dark
// look and is the row's one stop for Tab. From the keyboard the row works as with the mouse:
// the arrows move the selection (past the page's edge to the next or previous page), Space
// selects as a click does, Enter opens what a double click opens. The screen keeps its own
// rules (which tile can be selected, what a page shows) in the two actions it gives.
class TTileRow : public QObject {
public:
    using TileAction = std::function<void(QWidget* control)>;

    // `columns`: tiles a line (Up and Down move by a line in a grid of several lines).
    // `pages`: the row's page indicator, or null for a single page. `open` may be empty:
    // then a double click does nothing and Enter is left to the screen (its OK).
    // `sceneLook`: the scene tiles' pictures instead of the room and device tiles'.
    TTileRow(int columns, TIndicatorHandler* pages, TileAction select, TileAction open, bool sceneLook = false);
    ~TTileRow() override;

    // Adds the next tile: its background (which takes the focus) and its other controls;
    // `labels` turn white on the dark look.
    void AddTile(TPictureBox* background, std::initializer_list<QWidget*> others,
                 std::initializer_list<QLabel*> labels);
    int TileCount() const { return static_cast<int>(m_tiles.size()); }

    // The looks; the selected tile becomes the row's stop for Tab (and takes the focus
    // when the row has it).
    void ShowSelected(int tile);
    void ShowNotSelected(int tile);
    // The selected tile, or -1 while none shows the dark look.
    int Selected() const { return m_selected; }
    // Whether one of the row's tiles has the focus.
    bool HasFocus() const;
    // The background of the selected tile, which takes the focus.
    QWidget* FocusControl() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Tile {
        TPictureBox* Background;
        std::vector<QWidget*> Controls;
        std::vector<QLabel*> Labels;
    };

    void step(int delta);
    void selectTile(int tile);
    void followFocus();

    int m_columns;
    bool m_sceneLook;
    TIndicatorHandler* m_pages;
    TileAction m_select;
    TileAction m_open;
    std::vector<Tile> m_tiles;
    int m_selected = -1;
    TFocusFrame* m_frame = nullptr;
};
