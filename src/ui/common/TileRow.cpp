/*
 * Keeps one tile of a row selected and lets mouse and keyboard reach the same two actions of the
 * screen. A click, an arrow or Space calls the select action; the screen answers by calling
 * ShowSelected and ShowNotSelected, which set the looks and the index in m_selected. Stepping
 * reads that index straight after the action to learn whether the tile was accepted, so the screen
 * has to answer before the action returns. Key and focus events arrive through an event filter on
 * the tile backgrounds, and a single frame follows the focused one.
 */
#include "ui/common/TileRow.h"

#include "ui/common/ImageFetcher.h"
#include "ui/common/IndicatorHandler.h"
#include "ui/common/KeyRouting.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/FocusMark.h"
#include "ui/controls/PictureBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

TTileRow::TTileRow(int columns, TIndicatorHandler* pages, TileAction select, TileAction open, bool sceneLook)
    : m_columns(columns)
    , m_sceneLook(sceneLook)
    , m_pages(pages)
    , m_select(std::move(select))
    , m_open(std::move(open))
{
}

TTileRow::~TTileRow() = default;

// The background comes first in the tile's controls, so it gets the click actions too. Null
// entries in `others` are skipped, but each label must exist, since its palette is changed with
// every look.
void TTileRow::AddTile(TPictureBox* background, std::initializer_list<QWidget*> others,
                       std::initializer_list<QLabel*> labels)
{
    Tile tile{background, {background}, labels};
    for (QWidget* control : others)
        if (control)
            tile.Controls.push_back(control);
    const TileAction open = m_open ? m_open : TileAction{};
    for (QWidget* control : tile.Controls) {
        if (auto* box = qobject_cast<TPictureBox*>(control)) {
            box->OnClick = m_select;
            box->OnDblClick = open;
        } else if (auto* label = qobject_cast<TClickLabel*>(control)) {
            label->OnClick = m_select;
            label->OnDblClick = open;
        }
    }
    // No tile is a stop for Tab until ShowSelected makes it one.
    background->setFocusPolicy(Qt::NoFocus);
    // The arrows are the row's, not the window's.
    MarkUsesArrowKeys(background);
    background->installEventFilter(this);
    m_tiles.push_back(std::move(tile));
}

// Gives the new tile its look but leaves the previous one dark; the screen clears that with
// ShowNotSelected, before or after this call. An index outside the row is ignored.
void TTileRow::ShowSelected(int tile)
{
    if (tile < 0 || tile >= TileCount())
        return;
    // Asked before anything changes: if another tile has the focus, it moves along below and the
    // next arrow key still reaches the row.
    const bool hadFocus = HasFocus();
    Tile& t = m_tiles[static_cast<std::size_t>(tile)];
    const TImageFetcher& pictures = *GetImageFetcher();
    t.Background->SetPicture(m_sceneLook ? pictures.imgSceneSelected() : pictures.imgSelected());
    for (QLabel* label : t.Labels)
        TUtilities::SetPaletteColour(label, QPalette::WindowText, Qt::white);
    m_selected = tile;
    for (const Tile& other : m_tiles)
        other.Background->setFocusPolicy(&other == &t ? Qt::TabFocus : Qt::NoFocus);
    if (hadFocus && !t.Background->hasFocus())
        t.Background->setFocus(Qt::OtherFocusReason);
    followFocus();
}

void TTileRow::ShowNotSelected(int tile)
{
    if (tile < 0 || tile >= TileCount())
        return;
    Tile& t = m_tiles[static_cast<std::size_t>(tile)];
    const TImageFetcher& pictures = *GetImageFetcher();
    t.Background->SetPicture(m_sceneLook ? pictures.imgSceneNotSelected() : pictures.imgNotSelected());
    for (QLabel* label : t.Labels)
        TUtilities::SetPaletteColour(label, QPalette::WindowText, Qt::black);
    // Only the selected tile's own reset clears the selection. When the screen selects tile 3
    // first and then resets tile 1, m_selected stays 3.
    if (m_selected == tile) {
        m_selected = -1;
        t.Background->setFocusPolicy(Qt::NoFocus);
    }
    followFocus();
}

bool TTileRow::HasFocus() const
{
    for (const Tile& t : m_tiles)
        if (t.Background->hasFocus())
            return true;
    return false;
}

QWidget* TTileRow::FocusControl() const
{
    return m_selected < 0 ? nullptr : m_tiles[static_cast<std::size_t>(m_selected)].Background;
}

void TTileRow::selectTile(int tile)
{
    if (m_select)
        m_select(m_tiles[static_cast<std::size_t>(tile)].Background);
}

// Moves by `delta` until a tile accepts the selection, then tries the neighbouring page. With 8
// tiles in 4 columns, Down from tile 2 tries tile 6; if that is refused, the next target is 10,
// past the end, and the page turns.
void TTileRow::step(int delta)
{
    const int count = TileCount();
    // With nothing selected the count starts at tile 0, so a step right tries tile 1 first.
    const int from = m_selected < 0 ? 0 : m_selected;
    // A tile that cannot be selected (an empty scene in the chooser) is stepped over.
    for (int target = from + delta; target >= 0 && target < count; target += delta) {
        selectTile(target);
        // The select action returns nothing, so a changed m_selected is the sign that the tile was
        // taken.
        if (m_selected == target)
            return;
    }
    if (!m_pages || m_pages->CurrentPage < 0)
        return;
    // Only the direction counts here: a step of a whole line still turns one page.
    const int page = m_pages->CurrentPage + (delta > 0 ? 1 : -1);
    if (page < 0 || page >= m_pages->IndicatorCount() || m_pages->IndicatorState(page) == TIndicatorHandler::Disabled)
        return;
    // The page's first tile is selected on the way forward, its last on the way back.
    if (m_pages->OnSelect)
        m_pages->OnSelect(m_pages->Indicator(page));
    if (delta < 0) {
        // Tries the new page from its end, passing over refused tiles. Tile 0 is not tried here,
        // so when all others refuse, the selection stays as the page's own handler left it.
        for (int target = count - 1; target > 0; --target) {
            selectTile(target);
            if (m_selected == target)
                return;
        }
    }
}

void TTileRow::followFocus()
{
    if (m_tiles.empty())
        return;
    // The frame waits for the first tile because it needs that tile's parent widget.
    if (!m_frame)
        m_frame = new TFocusFrame(m_tiles.front().Background->parentWidget());
    QWidget* focused = nullptr;
    for (const Tile& t : m_tiles)
        if (t.Background->hasFocus())
            focused = t.Background;
    m_frame->Follow(focused);
}

// Returning true ends a key here; false passes it on to the tile itself. Focus events are only
// observed, so they always go on.
bool TTileRow::eventFilter(QObject* watched, QEvent* e)
{
    auto* background = qobject_cast<TPictureBox*>(watched);
    if (!background)
        return false;
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut || e->type() == FocusMark::ChangedEvent()) {
        if (e->type() == QEvent::FocusIn)
            FocusMark::NoteFocusIn(background, static_cast<QFocusEvent*>(e)->reason());
        followFocus();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // Keys of the numeric pad carry KeypadModifier and count as plain ones. With Shift, Ctrl or
    // Alt held, a key is not the row's.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    // With no more tiles than columns there is one line, and Up and Down then work as Left and
    // Right.
    const bool grid = TileCount() > m_columns;
    switch (key->key()) {
    case Qt::Key_Left:
        step(-1);
        return true;
    case Qt::Key_Right:
        step(1);
        return true;
    case Qt::Key_Up:
        step(grid ? -m_columns : -1);
        return true;
    case Qt::Key_Down:
        step(grid ? m_columns : 1);
        return true;
    case Qt::Key_Space:
        if (m_select)
            m_select(background);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_open)
            return false; // the screen's OK
        m_open(background);
        return true;
    default:
        return false;
    }
}
