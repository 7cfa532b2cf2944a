#include "DeviceTestSupport.h"

#include "device/Communicatie.h"

#include <QSignalSpy>

#include <functional>
#include <ostream>

namespace {

class LinkFaults : public LinkFixture {
protected:
    // The house data that the transfers encode. The test framework builds a new fixture for each
    // test, so changes made here do not carry over.
    StoreHolder holder;
};

TEST_F(LinkFaults, AControllerThatDoesNotAnswerIsNamedAndTheUserToldOnce)
{
    SimulatedController& c = addController();
    c.Faults.NoReply = true;
    start(); // 'd' gets no reply
    EXPECT_FALSE(link.DeviceConnected);
    EXPECT_EQ(link.CurrentHidDevice, nullptr);
    EXPECT_EQ(link.LinkLossCount(), 1);
    EXPECT_EQ(link.Status(), LinkStatus::NotAnswering);
    ASSERT_TRUE(WaitFor([&] { return notAnsweringShown == 1; }));
    DrainEvents();
    EXPECT_EQ(notAnsweringShown, 1);
    EXPECT_EQ(notConnectedShown, 0);
    EXPECT_EQ(Letters(c.Received), "Td"); // not asked again before the pause

    c.Faults.NoReply = false; // it recovers; the next notification finds it
    backend->notifyLater();
    ASSERT_TRUE(WaitFor([&] { return link.DeviceConnected; }));
    EXPECT_EQ(Letters(c.Received), "TdTd");
}

TEST_F(LinkFaults, UnplugInTheMiddleOfASendStopsItAndTellsTheUserOnce)
{
    SimulatedController& c = addController();
    start();
    c.Received.clear();
    c.Faults.UnplugAfterReports = 5; // during the scene read-back
    TCommunicatie comm(link, holder.store);
    EXPECT_EQ(comm.SendConfiguration(), TransferResult::LinkLost);
    EXPECT_FALSE(link.DeviceConnected);
    EXPECT_EQ(c.Received.size(), 3u); // 'c', reply, 'c', reply, 'c' and then nothing
    ASSERT_TRUE(WaitFor([&] { return notConnectedShown == 1; }));
    DrainEvents(); // the removal notification does not bring a second message
    EXPECT_EQ(notConnectedShown, 1);
}

TEST_F(LinkFaults, AFailedWriteLosesTheLink)
{
    SimulatedController& c = addController();
    start();
    // With a limit of 0 the first write already fails, whereas the tests above lose a reply.
    c.Faults.UnplugAfterReports = 0;
    TCommunicatie comm(link, holder.store);
    EXPECT_EQ(comm.ExecuteScene(2), TransferResult::LinkLost);
    EXPECT_FALSE(link.DeviceConnected);
    ASSERT_TRUE(WaitFor([&] { return notConnectedShown == 1; }));
}

TEST_F(LinkFaults, AFailedReadLeavesTheBufferAndReportsNoSuccess)
{
    SimulatedController& c = addController();
    start();
    c.Faults.NoReply = true;
    // A pattern that a reply would overwrite: if byte 1 is still AA afterwards, the failed read
    // left the buffer alone and nobody can take old or partial data for an answer.
    link.InReport.fill(0xAA);
    link.OutReport.fill(0);
    link.OutReport[1] = 'd';
    // The write itself succeeds; the loss is noticed only by the read, which then closes the link.
    EXPECT_TRUE(link.WriteReport(link.OutReport));
    EXPECT_FALSE(link.ReadReport(link.InReport));
    EXPECT_EQ(link.InReport[1], 0xAA);
    EXPECT_FALSE(link.WriteReport(link.OutReport)); // the link is closed now
}

TEST_F(LinkFaults, VerifyIsNeverTrueWhenTheControllerWentAway)
{
    SimulatedController& c = addController();
    start();
    // The tables are made equal first, so the later result cannot be false merely because of a
    // difference.
    ASSERT_EQ(TCommunicatie(link, holder.store).SendConfiguration(), TransferResult::Done);
    ASSERT_EQ(TCommunicatie(link, holder.store).VerifyController(), TransferResult::Done);
    // The scene table takes 8 requests and 8 replies, 16 reports, and two sun blocks take 4 more.
    // The third 'e' is the one that fails.
    c.Faults.UnplugAfterReports = 20; // during the sun table read
    TCommunicatie comm(link, holder.store);
    const TCommunicatie::VerifyResult r = comm.VerifyEach();
    EXPECT_FALSE(r.Complete);
    // A table that was not read to the end must not count as equal, or a lost controller would
    // look like a verified one.
    EXPECT_FALSE(r.allEqual());
    EXPECT_EQ(r.Outcome, TransferResult::LinkLost);
}

// Each transfer with a controller that stays, one that goes away after a number of reports
// (writes and replies count), and none at all.
struct TransferCase {
    const char* name;
    std::function<TransferResult(TCommunicatie&)> run;
    // Counting begins when the limit is set. With 5, a request and its reply pass twice, the third
    // request arrives, and its reply does not.
    int unplugAfter;          // -1: stays
    TransferResult expected;
    // Capital C, E and P write a block and get no reply; small c, e and p ask for a block and are
    // answered. A written block therefore counts as one report and a read block as two.
    const char* letters;      // what reached the controller
};

// Tests are listed by the case's name, not by a dump of its bytes that changes between builds.
void PrintTo(const TransferCase& c, std::ostream* os)
{
    *os << c.name;
}

class EachTransfer : public LinkFaults, public ::testing::WithParamInterface<TransferCase> {
protected:
    void SetUp() override
    {
        // Must come first, as the base prepares the fixture that the lines below fill.
        LinkFaults::SetUp();
        TLoadSave& s = holder.store;
        s.Rooms[0].Name = QStringLiteral("Hall");
        s.Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
        s.Rooms[0].Devices[0].Code = 3;
        s.Scenes[0].Items[0] = {0, 0, 17}; // the controller's empty scene table differs
        // 13 records of 5 bytes and an end marker make 66 bytes, just over one 60-byte block. Day
        // and hour differ for each action, so none is dropped as already present.
        for (int i = 0; i < 13; ++i) {
            auto a = std::make_shared<ProgAktie>();
            a->RoomIndex = 0;
            a->DeviceIndex = 0;
            a->Month = 1 + i % 12;
            a->Day = 1 + i;
            a->Hour = i;
            a->Command = 17;
            s.TimerActions.AddIfAbsent(a); // 66 bytes: two 'P' blocks
        }
    }
};

TEST_P(EachTransfer, AnswersWhatHappened)
{
    const TransferCase& p = GetParam();
    SimulatedController& c = addController();
    start();
    c.Received.clear();
    c.Faults.UnplugAfterReports = p.unplugAfter;
    TCommunicatie comm(link, holder.store);
    EXPECT_EQ(p.run(comm), p.expected) << TransferResultText(p.expected).toStdString();
    EXPECT_EQ(Letters(c.Received), p.letters);
    // Only a lost link disconnects. Differs is an ordinary answer and leaves the controller
    // usable.
    EXPECT_EQ(link.DeviceConnected, p.expected != TransferResult::LinkLost);
}

// The same table without a controller: each transfer must return NotConnected at once and not wait
// for a reply.
TEST_P(EachTransfer, SendsNothingWithoutAController)
{
    const TransferCase& p = GetParam();
    start();
    TCommunicatie comm(link, holder.store);
    EXPECT_EQ(p.run(comm), TransferResult::NotConnected);
}

// A full send is 8 reads (16 reports), 9 scene writes, 8 reads to check them (16), 3 sun blocks
// and 2 timer blocks. The scene part thus ends at report 41, so a limit of 42 lets one 'E' through
// and 45 lets three 'E' and one 'P' through. Likewise 20 is the first 16 and four 'C'.
// VerifyDiffers stops after the scene table, because one difference settles the answer.
INSTANTIATE_TEST_SUITE_P(
    Transfers, EachTransfer,
    ::testing::Values(
        TransferCase{"SendConfiguration", [](TCommunicatie& tc) { return tc.SendConfiguration(); }, -1,
                     TransferResult::Done, "ccccccccCCCCCCCCCccccccccEEEPP"},
        TransferCase{"SendConfigurationLostInSceneRead", [](TCommunicatie& tc) { return tc.SendConfiguration(); }, 5,
                     TransferResult::LinkLost, "ccc"},
        TransferCase{"SendConfigurationLostInSceneWrite", [](TCommunicatie& tc) { return tc.SendConfiguration(); },
                     20, TransferResult::LinkLost, "ccccccccCCCC"},
        TransferCase{"SendConfigurationLostInSunTable", [](TCommunicatie& tc) { return tc.SendConfiguration(); }, 42,
                     TransferResult::LinkLost, "ccccccccCCCCCCCCCccccccccE"},
        TransferCase{"SendConfigurationLostInTimerProgram", [](TCommunicatie& tc) { return tc.SendConfiguration(); },
                     45, TransferResult::LinkLost, "ccccccccCCCCCCCCCccccccccEEEP"},
        TransferCase{"WriteSceneImage", [](TCommunicatie& tc) { return tc.WriteSceneImage(); }, -1,
                     TransferResult::Done, "ccccccccCCCCCCCCCcccccccc"},
        TransferCase{"WriteSceneImageLostInReadBack", [](TCommunicatie& tc) { return tc.WriteSceneImage(); }, 30,
                     TransferResult::LinkLost, "ccccccccCCCCCCCCCccc"},
        TransferCase{"SendTimerImage", [](TCommunicatie& tc) { return tc.SendTimerImage(); }, -1, TransferResult::Done,
                     "PP"},
        TransferCase{"SendTimerImageLost", [](TCommunicatie& tc) { return tc.SendTimerImage(); }, 1,
                     TransferResult::LinkLost, "P"},
        TransferCase{"SendSunTable", [](TCommunicatie& tc) { return tc.SendSunTable(); }, -1, TransferResult::Done,
                     "EEE"},
        TransferCase{"SendSunTableLost", [](TCommunicatie& tc) { return tc.SendSunTable(); }, 2,
                     TransferResult::LinkLost, "EE"},
        TransferCase{"ExecuteScene", [](TCommunicatie& tc) { return tc.ExecuteScene(4); }, -1, TransferResult::Done,
                     "S"},
        TransferCase{"DirectCommand", [](TCommunicatie& tc) { return tc.SendDirectCommand(3, 34); }, -1,
                     TransferResult::Done, "Z"},
        TransferCase{"DirectCommandLost", [](TCommunicatie& tc) { return tc.SendDirectCommand(3, 34); }, 0,
                     TransferResult::LinkLost, ""},
        TransferCase{"VerifyDiffers", [](TCommunicatie& tc) { return tc.VerifyController(); }, -1,
                     TransferResult::Differs, "cccccccc"},
        TransferCase{"VerifyLostInSceneRead", [](TCommunicatie& tc) { return tc.VerifyController(); }, 9,
                     TransferResult::LinkLost, "ccccc"}),
    [](const ::testing::TestParamInfo<TransferCase>& param) { return std::string(param.param.name); });

TEST_F(LinkFaults, VerifyLostInTheTimerProgramIsNeverTakenForEqual)
{
    SimulatedController& c = addController();
    start();
    ASSERT_EQ(TCommunicatie(link, holder.store).SendConfiguration(), TransferResult::Done);
    c.Received.clear();
    // That is 22 reports, so the 'p' request for the timer program fails and does not appear among
    // the received letters.
    c.Faults.UnplugAfterReports = 2 * (8 + 3); // the scene and sun reads answer, then it goes
    EXPECT_EQ(TCommunicatie(link, holder.store).VerifyController(), TransferResult::LinkLost);
    EXPECT_EQ(Letters(c.Received), std::string(8, 'c') + "eee");
}

// A controller that stays plugged in but does not take reports (a hung firmware: usbhid
// fails each write after 5 s) or does not answer them: named, told once, and tried again
// after pauses that grow instead of being re-opened at every pass.
struct HangCase {
    const char* name;
    std::function<void(SimulatedController&)> fault;
    std::function<void(SimulatedController&)> heal;
};

void PrintTo(const HangCase& c, std::ostream* os)
{
    *os << c.name;
}

class NotAnswering : public LinkFaults, public ::testing::WithParamInterface<HangCase> {};

// Writes, replies and hung writes that reached the controller.
int Tries(const SimulatedController& c)
{
    return static_cast<int>(c.Received.size()) + c.HungWrites();
}

TEST_P(NotAnswering, IsNamedToldOnceAndTriedAgainAfterGrowingPauses)
{
    SimulatedController& c = addController();
    GetParam().fault(c);
    link.RetryFirstMs = 1;
    link.RetryLongestMs = 4;
    // Each pause is recorded when it is chosen: sampling NextRetryMs can miss a 2 ms one.
    QSignalSpy pauses(&link, &THidLink::retryScheduled);
    start();
    EXPECT_FALSE(link.DeviceConnected);
    EXPECT_EQ(link.Status(), LinkStatus::NotAnswering);
    ASSERT_TRUE(WaitFor([&] { return notAnsweringShown == 1; }));

    // Each try that fails doubles the pause, up to the longest; no pass in between opens it.
    const int triesBefore = Tries(c);
    ASSERT_TRUE(WaitFor([&] { return pauses.size() >= 4; }));
    QList<int> chosen;
    for (const QList<QVariant>& pause : pauses)
        chosen << pause.at(0).toInt();
    EXPECT_EQ(chosen.mid(0, 4), (QList<int>{1, 2, 4, 4}));
    EXPECT_GT(Tries(c), triesBefore);
    EXPECT_EQ(link.Status(), LinkStatus::NotAnswering);
    EXPECT_EQ(notAnsweringShown, 1);
    EXPECT_EQ(notConnectedShown, 0);

    GetParam().heal(c);
    ASSERT_TRUE(WaitFor([&] { return link.DeviceConnected; }));
    EXPECT_EQ(link.Status(), LinkStatus::Connected);
    EXPECT_EQ(link.NextRetryMs(), 0);
    DrainEvents();
    EXPECT_EQ(notAnsweringShown, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Hangs, NotAnswering,
    ::testing::Values(HangCase{"WritesTimeOut", [](SimulatedController& c) { c.Faults.HangWritesMs = 1; },
                               [](SimulatedController& c) { c.Faults.HangWritesMs = 0; }},
                      HangCase{"RepliesNeverCome", [](SimulatedController& c) { c.Faults.NoReply = true; },
                               [](SimulatedController& c) { c.Faults.NoReply = false; }}),
    [](const ::testing::TestParamInfo<HangCase>& param) { return std::string(param.param.name); });

TEST_F(LinkFaults, ASendCutOffByAHungControllerSaysWhatItNowHolds)
{
    SimulatedController& c = addController();
    link.RetryFirstMs = 60000;
    start();
    ASSERT_TRUE(link.DeviceConnected);
    c.Received.clear();
    TCommunicatie comm(link, holder.store);
    TransferSteps steps = comm.SendConfigurationSteps();
    // The empty house's scene table is the controller's: 8 reads, then the first sun block.
    while (steps.step() && Letters(c.Received).find('E') == std::string::npos) {
    }
    c.Faults.HangWritesMs = 1;
    EXPECT_EQ(steps.run(), TransferResult::LinkLost);
    EXPECT_EQ(Letters(c.Received), "ccccccccE");
    EXPECT_EQ(c.HungWrites(), 1);
    ASSERT_TRUE(comm.PartlyWritten.has_value());
    EXPECT_EQ(*comm.PartlyWritten, ControllerTable::SunTable);
    EXPECT_EQ(link.Status(), LinkStatus::NotAnswering);
    EXPECT_EQ(link.House().State, ControllerHouse::Match::AnotherHouse);
}

} // namespace
