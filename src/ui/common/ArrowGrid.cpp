/*
 * Moves the keyboard focus between a fixed set of widgets with the arrow keys. The constructor
 * puts one event filter on every member, the filter turns a plain arrow press into a call of
 * Neighbour, and Neighbour picks the target from where the widgets stand at that moment. Members
 * are held as QPointers, so one that is destroyed later is simply skipped.
 */
#include "ui/common/ArrowGrid.h"

#include "ui/common/KeyRouting.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

QPoint centre(const QWidget* w)
{
    // Window coordinates make members with different parents comparable.
    return w->mapTo(w->window(), w->rect().center());
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

TArrowGrid::TArrowGrid(QObject* owner, const QList<QWidget*>& members)
    : QObject(owner)
{
    for (QWidget* member : members) {
        if (!member)
            continue;
        m_members << member;
        member->installEventFilter(this);
        // The window hands the arrows on elsewhere unless the control uses them.
        MarkUsesArrowKeys(member);
    }
}

QWidget* TArrowGrid::Neighbour(const QWidget* from, int qtKey) const
{
    if (!from)
        return nullptr;
    const QPoint at = centre(from);
    const bool across = qtKey == Qt::Key_Left || qtKey == Qt::Key_Right;
    const int sign = (qtKey == Qt::Key_Right || qtKey == Qt::Key_Down) ? 1 : -1;
    // Centres closer than half a control count as one line (or one column).
    const long lineTolerance = std::max(4, (across ? from->height() : from->width()) / 2);
    // Going Down from a button 30 high, this is 15: with the nearest centre 40 below, those less
    // than 55 below count as the same line.
    const long stepTolerance = std::max(4, (across ? from->width() : from->height()) / 2);
    struct Candidate {
        QWidget* Widget;
        long Main, Side;
    };
    QList<Candidate> candidates;
    for (const QPointer<QWidget>& member : m_members) {
        QWidget* w = member.data();
        if (!w || w == from || !w->isVisible() || !w->isEnabled())
            continue;
        const QPoint c = centre(w);
        // The sign makes distances in the key's direction positive, so one test below drops
        // whatever lies behind, for all four keys.
        const long main = sign * (across ? c.x() - at.x() : c.y() - at.y());
        const long side = std::labs(across ? c.y() - at.y() : c.x() - at.x());
        if (main <= 0 || (across && side >= lineTolerance))
            continue; // behind, or (Left and Right) off the line
        candidates << Candidate{w, main, side};
    }
    if (candidates.isEmpty())
        return nullptr;
    // The nearest line (or column) first, then the control on it nearest across.
    long nearest = std::numeric_limits<long>::max();
    for (const Candidate& c : candidates)
        nearest = std::min(nearest, c.Main);
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates) {
        if (c.Main >= nearest + stepTolerance)
            continue;
        // An equal sideways distance goes to the nearer control, and a full tie to the one listed
        // first. The nearest candidate passes the test above, so best is set after the loop.
        if (!best || c.Side < best->Side || (c.Side == best->Side && c.Main < best->Main))
            best = &c;
    }
    return best->Widget;
}

bool TArrowGrid::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // Arrows of the numeric keypad carry KeypadModifier and must still count; with Shift, Ctrl or
    // Alt the key goes on to the control.
    if (!isArrow(key->key()) || (key->modifiers() & ~Qt::KeypadModifier) != 0)
        return false;
    if (QWidget* next = Neighbour(static_cast<QWidget*>(watched), key->key()))
        next->setFocus(Qt::TabFocusReason);
    // The arrow is used up even when there is no neighbour, so at the edge it does not reach the
    // control or its parents.
    return true;
}
