/*
 * Works out which controls of the uppermost screen the keyboard can reach, and in what order.
 * Screens and button columns are stacked as children of two host widgets, so what is on top
 * follows from the order of the visible children. Stops lists the focus stops of the top screen
 * and then those of the top columns, in reading order; OnTop and ScreenButton use the same idea of
 * top. Nothing is stored, so each call reflects the widgets as they are then.
 */
#include "ui/common/ScreenFocus.h"

#include "ui/common/KeyRouting.h"
#include "ui/controls/FocusMark.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// The result keeps the stacking order, so callers take the last entry as the top one. Ring
// overlays are left out, or one lying above a screen would be taken for the screen.
QList<QWidget*> visibleChildren(QWidget* host)
{
    QList<QWidget*> shown;
    if (!host)
        return shown;
    // children() runs from the bottom of the stack to the top.
    for (QObject* child : host->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible() && !FocusMark::IsRingOverlay(widget))
            shown << widget;
    }
    return shown;
}

bool holdsButton(const QWidget* container)
{
    const QList<TGradBtn*> buttons = container->findChildren<TGradBtn*>();
    return std::any_of(buttons.cbegin(), buttons.cend(), [](const TGradBtn* b) { return b->isVisible(); });
}

bool within(const QWidget* control, const QWidget* container)
{
    // isAncestorOf is false for the widget itself, hence the separate comparison. A null container
    // holds nothing.
    return container && (control == container || container->isAncestorOf(control));
}

// The parts of a composite control (the field of a combo box, the items of a list) are
// reached through the control itself.
bool isPart(const QWidget* control)
{
    // Starts at the parent, so a combo box is not counted as a part of itself.
    for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up)
            || qobject_cast<const QAbstractItemView*>(up))
            return true;
    }
    return false;
}

// Reading order: lines from the top, each line from the left.
void sortReading(QList<QWidget*>& controls)
{
    // Controls can have different parents, so they are compared in the coordinates of the window.
    const auto at = [](const QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)); };
    // Sorted by exact height first and split into lines afterwards. A comparison with a tolerance
    // would not be a valid order: of heights 0, 10 and 20 the neighbours would be equal but the
    // ends not.
    std::stable_sort(controls.begin(), controls.end(), [&](QWidget* a, QWidget* b) { return at(a).y() < at(b).y(); });
    constexpr int kLine = 12; // controls this close in height stand on one line
    for (qsizetype start = 0; start < controls.size();) {
        qsizetype end = start + 1;
        // Measured from the first control of the line, not from the neighbour: tops at 100, 108
        // and 115 put the first two on one line (8 < 12), and 115 starts the next (15).
        while (end < controls.size() && at(controls[end]).y() - at(controls[start]).y() < kLine)
            ++end;
        std::stable_sort(controls.begin() + start, controls.begin() + end,
                         [&](QWidget* a, QWidget* b) { return at(a).x() < at(b).x(); });
        start = end;
    }
    // A column read top to bottom (a country above its city) keeps together: its controls
    // follow its first one, before what stands beside them.
    for (qsizetype first = 0; first < controls.size(); ++first) {
        const QVariant column = controls[first]->property(ScreenFocus::kColumnProperty);
        if (!column.isValid())
            continue;
        qsizetype next = first + 1;
        // Each later control with the same column value moves up behind those already gathered,
        // and the ones it passes keep their order: A1, B, A2 becomes A1, A2, B.
        for (qsizetype i = first + 1; i < controls.size(); ++i) {
            if (controls[i]->property(ScreenFocus::kColumnProperty) == column)
                controls.move(i, next++);
        }
        // Stands on the last of the group, so the loop's own step goes on to the control after it.
        first = next - 1;
    }
}

QList<QWidget*> stopsIn(QWidget* container)
{
    QList<QWidget*> stops;
    if (!container)
        return stops;
    for (QWidget* w : container->findChildren<QWidget*>())
        if (ScreenFocus::IsStop(w))
            stops << w;
    // findChildren does not return the container itself, which may be a stop too.
    if (ScreenFocus::IsStop(container))
        stops << container;
    sortReading(stops);
    return stops;
}

} // namespace

QWidget* ScreenFocus::TopScreen(QWidget* mainHost)
{
    const QList<QWidget*> shown = visibleChildren(mainHost);
    return shown.isEmpty() ? nullptr : shown.last();
}

QList<QWidget*> ScreenFocus::TopColumns(QWidget* buttonHost)
{
    const QList<QWidget*> shown = visibleChildren(buttonHost);
    // Goes down to the uppermost child with a visible button and returns it with everything above
    // it. If only the second of three children holds one, the result is the second and third; if
    // none does, it is all the visible children.
    qsizetype top = shown.size() - 1;
    while (top >= 0 && !holdsButton(shown[top]))
        --top;
    return top < 0 ? shown : shown.mid(top);
}

bool ScreenFocus::OnTop(const QWidget* control, QWidget* mainHost, QWidget* buttonHost)
{
    if (!control)
        return false;
    if (within(control, TopScreen(mainHost)))
        return true;
    const QList<QWidget*> columns = TopColumns(buttonHost);
    return std::any_of(columns.cbegin(), columns.cend(), [control](const QWidget* c) { return within(control, c); });
}

bool ScreenFocus::IsStop(const QWidget* control)
{
    if (!control || !control->isVisible() || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus))
        return false;
    // A control with a focus proxy passes the focus on, so counting it as well would make two
    // stops of one place.
    if (control->focusProxy() || isPart(control))
        return false;
    // The focus policy is not enough for a picture box; it has the last word itself.
    if (const auto* picture = qobject_cast<const TPictureBox*>(control))
        return picture->AcceptsKeyboardFocus();
    return true;
}

QList<QWidget*> ScreenFocus::Stops(QWidget* mainHost, QWidget* buttonHost)
{
    QList<QWidget*> stops = stopsIn(TopScreen(mainHost));
    QList<QWidget*> column;
    for (QWidget* part : TopColumns(buttonHost))
        column << stopsIn(part);
    // Each part was sorted alone, so the parts are merged into one reading order here. The
    // screen's stops still come first, wherever the columns stand.
    sortReading(column);
    return stops + column;
}

QWidget* ScreenFocus::ScreenButton(QWidget* buttonHost, bool cancel)
{
    // The parts are searched from the lowest up, and the first marked button that is visible and
    // enabled is taken. The result is null when there is none, so callers have to test it.
    for (QWidget* part : TopColumns(buttonHost)) {
        for (TGradBtn* button : part->findChildren<TGradBtn*>()) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            if (cancel ? IsCancelButton(button) : IsOKButton(button))
                return button;
        }
    }
    return nullptr;
}
