/*
 * Checks which handlers two tile controls call, and in what order, for raw mouse event sequences.
 * Each pairing of control and gesture starts with a fresh Recorded, whose handlers append a word
 * to `seen`; the finished list must equal the expected one, order included. Events are built by
 * hand and sent synchronously, so no window is shown and the result can be read straight after the
 * last event.
 */
#include "ui/controls/ClickLabel.h"
#include "ui/controls/PictureBox.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A tile control with its two handlers recording what they saw.
struct Recorded {
    // The handlers capture this Recorded by reference, so it must not be copied or moved once its
    // control is made.
    std::unique_ptr<QWidget> control;
    std::vector<std::string> seen;
};

using Make = std::function<void(Recorded&)>;

// The control has no parent, so the unique_ptr is its only owner.
void makePictureBox(Recorded& r)
{
    auto* box = new TPictureBox;
    box->OnClick = [&r](QWidget*) { r.seen.push_back("Click"); };
    box->OnDblClick = [&r](QWidget*) { r.seen.push_back("DblClick"); };
    r.control.reset(box);
}

void makeClickLabel(Recorded& r)
{
    auto* label = new TClickLabel;
    label->OnClick = [&r](QWidget*) { r.seen.push_back("Click"); };
    label->OnDblClick = [&r](QWidget*) { r.seen.push_back("DblClick"); };
    r.control.reset(label);
}

// What the window system delivers, in order: a double click arrives as press, release,
// double-click (in place of the second press) and release.
void send(QWidget* w, QEvent::Type type, QPoint at)
{
    // Qt reports the buttons held after the event: none once the left one is released, the left
    // one for a press or double click.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(ClickSequence, TileControlsGiveClickThenDoubleClickAndNothingOnTheLastRelease)
{
    struct Control {
        const char* name;
        Make make;
    };
    const Control controls[] = {{"picture", makePictureBox}, {"caption", makeClickLabel}};
    struct Gesture {
        const char* name;
        std::vector<std::pair<QEvent::Type, QPoint>> events;
        std::vector<std::string> expected;
    };
    const QPoint in(10, 10);
    // Outside the 100 by 40 control made below. The release is still sent to that control, as
    // happens when a pressed widget holds the mouse.
    const QPoint out(500, 10);
    const Gesture gestures[] = {
        {"single click", {{QEvent::MouseButtonPress, in}, {QEvent::MouseButtonRelease, in}}, {"Click"}},
        {"double click",
         {{QEvent::MouseButtonPress, in},
          {QEvent::MouseButtonRelease, in},
          {QEvent::MouseButtonDblClick, in},
          {QEvent::MouseButtonRelease, in}},
         {"Click", "DblClick"}},
        {"released outside", {{QEvent::MouseButtonPress, in}, {QEvent::MouseButtonRelease, out}}, {}},
        {"double click, then a click",
         {{QEvent::MouseButtonPress, in},
          {QEvent::MouseButtonRelease, in},
          {QEvent::MouseButtonDblClick, in},
          {QEvent::MouseButtonRelease, in},
          {QEvent::MouseButtonPress, in},
          {QEvent::MouseButtonRelease, in}},
         {"Click", "DblClick", "Click"}},
    };
    for (const Control& control : controls) {
        for (const Gesture& gesture : gestures) {
            SCOPED_TRACE(std::string(control.name) + ", " + gesture.name);
            Recorded r;
            control.make(r);
            r.control->resize(100, 40);
            // The size must be set before this loop, since it decides whether a point counts as
            // inside.
            for (const auto& [type, at] : gesture.events)
                send(r.control.get(), type, at);
            EXPECT_EQ(r.seen, gesture.expected);
        }
    }
}
