/*
 * Checks that a TLinkStatusMark shows the state of its link while a simulated controller is
 * attached, refused, unplugged, restarted or silenced. Controllers and their faults are prepared
 * on the backend first; start() then hands that backend to the link and builds the mark on it.
 * Afterwards a test changes the controller through its reference and reads the mark, directly
 * where the state must already have changed and through a wait where the change still has to
 * arrive.
 */
#include "ModalHelper.h"

#include "core/Language.h"
#include "device/SimulatedBackend.h"
#include "ui/common/LinkStatusMark.h"

#include <QAccessible>

#include <gtest/gtest.h>
#include <ostream>

namespace {

using Mode = SimulatedController::Mode;

// A link on a simulated backend, without any message hooks, and the mark that follows it.
class StatusMark : public ::testing::Test {
protected:
    void SetUp() override
    {
        link.ChangeCoalesceMs = 0;
        link.LangText = [](int row) { return LanguageText(row, kEnglish); };
        auto owned = std::make_unique<SimulatedHidBackend>();
        // Taken before ownership moves on to `pending` and then to the link, so a test can still
        // reach the backend. This pointer owns nothing.
        backend = owned.get();
        pending = std::move(owned);
    }

    SimulatedController& add(Mode mode = Mode::Application)
    {
        SimulatedController& c = backend->addController(mode);
        c.RestartDelayMs = 0;
        return c;
    }

    // Call this once per test: the move empties `pending`, so a second call would hand the link a
    // null backend.
    void start()
    {
        link.SetupHidLink(std::move(pending));
        mark = std::make_unique<TLinkStatusMark>(link);
    }

    // The tooltip is compared only after the status has arrived. If the wait fails, the result is
    // false.
    bool shows(LinkStatus status)
    {
        return WaitFor([&] { return mark->Shown() == status; }) && mark->toolTip() == TLinkStatusMark::HintFor(status);
    }

    // Members are destroyed in reverse order, so the mark goes before the link it was built on.
    THidLink link;
    SimulatedHidBackend* backend = nullptr;
    std::unique_ptr<SimulatedHidBackend> pending;
    std::unique_ptr<TLinkStatusMark> mark;
};

// openDenied counts only when a controller is added, so it has no effect with -1.
struct StartCase {
    const char* name;
    int controller; // -1 none, else a Mode
    bool openDenied;
    LinkStatus expected;
    int hintRow; // a row the hint holds
};

// Tests are listed by the case's name, not by a dump of its bytes that changes between builds.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusMarkAtStart : public StatusMark, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StatusMarkAtStart, ShowsWhatTheFirstPassFound)
{
    const StartCase& p = GetParam();
    if (p.controller >= 0)
        add(static_cast<Mode>(p.controller)).Faults.OpenDenied = p.openDenied;
    start();
    // Read without a wait: start() must already leave the final status behind.
    EXPECT_EQ(mark->Shown(), p.expected);
    EXPECT_TRUE(mark->toolTip().contains(GetLangText(p.hintRow))) << mark->toolTip().toStdString();
    // The accessible name is the part of the hint before its first line break.
    EXPECT_EQ(mark->accessibleName(), mark->toolTip().section(QLatin1Char('\n'), 0, 0));
}

// The lambda turns each case's name into part of the test name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    States, StatusMarkAtStart,
    ::testing::Values(StartCase{"Connected", int(Mode::Application), false, LinkStatus::Connected, 165},
                      StartCase{"BootLoader", int(Mode::BootLoader), false, LinkStatus::Updating, 166},
                      StartCase{"NothingAttached", -1, false, LinkStatus::NotConnected, 167},
                      StartCase{"NoPermission", int(Mode::Application), true, LinkStatus::NoPermission, 144}),
    [](const ::testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

TEST_F(StatusMark, FollowsUnplugAndPlugAtOnce)
{
    SimulatedController& c = add();
    start();
    ASSERT_EQ(mark->Shown(), LinkStatus::Connected);
    c.unplug();
    EXPECT_TRUE(shows(LinkStatus::NotConnected));
    c.plugIn();
    EXPECT_TRUE(shows(LinkStatus::Connected));
}

TEST_F(StatusMark, NoPermissionTurnsConnectedOnceTheControllerCanBeOpened)
{
    SimulatedController& c = add();
    c.Faults.OpenDenied = true;
    start();
    ASSERT_EQ(mark->Shown(), LinkStatus::NoPermission);
    c.Faults.OpenDenied = false; // the udev rule is installed and the controller plugged in again
    // Clearing the fault only changes a field, so the backend has to send a notification before
    // the link tries again.
    backend->notifyLater();
    EXPECT_TRUE(shows(LinkStatus::Connected));
}

TEST_F(StatusMark, StaysUpdatingWhileTheControllerRestartsAndTurnsConnectedWhenTheUpdateEnds)
{
    SimulatedController& c = add(Mode::BootLoader);
    start();
    // From here to EndFirmwareUpdate() the mark must keep Updating, both with no device open and
    // after the application has connected.
    ASSERT_TRUE(link.BeginFirmwareUpdate());
    c.unplug(); // as after 'X'
    link.DeviceConnected = false;
    EXPECT_TRUE(WaitFor([&] { return link.CurrentHidDevice == nullptr; }));
    EXPECT_EQ(mark->Shown(), LinkStatus::Updating);
    c.CurrentMode = Mode::Application;
    c.EnumeratedMode = Mode::Application;
    c.plugIn();
    EXPECT_TRUE(WaitFor([&] { return link.DeviceConnected; }));
    EXPECT_EQ(mark->Shown(), LinkStatus::Updating); // until the dialog's OK
    link.EndFirmwareUpdate();
    EXPECT_EQ(mark->Shown(), LinkStatus::Connected);
}

TEST_F(StatusMark, AControllerThatStopsAnsweringIsShownAsNotAnswering)
{
    SimulatedController& c = add();
    start();
    // Set after start(), so the link first connects normally and meets the silence in the exchange
    // below. The status is then read without a wait, so the unanswered exchange itself must have
    // changed it.
    c.Faults.NoReply = true;
    link.OutReport.fill(0);
    link.OutReport[1] = 'd';
    link.WriteReport(link.OutReport);
    link.ReadReport(link.InReport);
    EXPECT_EQ(mark->Shown(), LinkStatus::NotAnswering);
    EXPECT_TRUE(mark->toolTip().contains(GetLangText(Text::ConnectedButNotAnswering))) << mark->toolTip().toStdString();
}

} // namespace
