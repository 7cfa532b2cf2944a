/*
 * Drives transfers to a simulated controller, mostly as jobs run from the event loop, and checks
 * the reports sent, the progress, the result and what the link then knows about the controller's
 * tables. The fixture fills a store and connects a controller. A TCommunicatie supplies the steps
 * and the progress, and runJob hands them to a job and waits for its finished signal. The cut-off
 * tests use the blocking calls instead and unplug the controller after a chosen number of reports.
 */
#include "DeviceTestSupport.h"

#include "device/Communicatie.h"
#include "device/ControllerLock.h"
#include "device/TransferJob.h"

#include <optional>

namespace {

class TransferJobs : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        TLoadSave& s = holder.store;
        s.Rooms[0].Name = QStringLiteral("Hall");
        s.Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
        s.Rooms[0].Devices[0].Code = 3;
        s.Scenes[0].Items[0] = {0, 0, 17};
        // The minute is i itself, so the 40 actions all differ and none is dropped as a duplicate.
        // Days stay within 1 to 28 and are valid in each month: i = 13 gives month 2, day 14,
        // 13:13.
        for (int i = 0; i < 40; ++i) {
            auto a = std::make_shared<ProgAktie>();
            a->RoomIndex = 0;
            a->DeviceIndex = 0;
            a->Month = 1 + i % 12;
            a->Day = 1 + i % 28;
            a->Hour = i % 24;
            a->Minute = i;
            a->Command = 17;
            s.TimerActions.AddIfAbsent(a);
        }
        controller = &addController();
        start();
        // Connecting sends reports of its own. Clearing them here lets the tests compare Received
        // with the transfer alone.
        controller->Received.clear();
    }

    // Runs the steps from the event loop, one report per slice, and records the progress.
    TransferResult runJob(TransferSteps steps, const TransferProgress& progress)
    {
        TTransferJob job(link, std::move(steps), progress);
        job.SliceMs = 0;
        std::optional<TransferResult> finished;
        QObject::connect(&job, &TTransferJob::finished, [&](TransferResult r) { finished = r; });
        QObject::connect(&job, &TTransferJob::progressChanged, [this](int done, int planned) {
            seen.push_back({done, planned});
        });
        job.start();
        // Must hold for transfers that are refused too, since the NotConnected and Busy tests also
        // come through here: start() may not finish the job before it returns.
        EXPECT_TRUE(link.TransferActive());
        EXPECT_TRUE(WaitFor([&] { return finished.has_value(); }));
        EXPECT_FALSE(link.TransferActive());
        // Without a result after the wait, NotConnected is only a filler; the failed wait has
        // already failed the test.
        return finished.value_or(TransferResult::NotConnected);
    }

    StoreHolder holder;
    SimulatedController* controller = nullptr;
    // Pairs of done and planned in order of arrival. They are not cleared between runs, so a
    // second runJob in a test adds to them.
    std::vector<std::pair<int, int>> seen;
};

TEST_F(TransferJobs, ASendRunsFromTheEventLoopWithProgressUpToItsPlan)
{
    TCommunicatie comm(link, holder.store);
    EXPECT_EQ(runJob(comm.SendConfigurationSteps(), comm.Progress), TransferResult::Done);
    // 8 reads, 9 writes and 8 reads of the scene table, 3 sun blocks, 201 bytes in 4 blocks.
    EXPECT_EQ(Letters(controller->Received), "ccccccccCCCCCCCCCccccccccEEEPPPP");
    ASSERT_GT(seen.size(), 20u) << "the event loop got its turn between reports";
    // Progress may repeat a value but may not go back.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1].first, seen[i].first);
    // One unit for each letter above: 8 + 9 + 8 + 3 + 4 = 32.
    EXPECT_EQ(seen.back(), std::make_pair(32, 32));
    EXPECT_EQ(TCommunicatie(link, holder.store).VerifyController(), TransferResult::Done);
}

TEST_F(TransferJobs, ASkippedSceneTableCountsAsDone)
{
    // Puts the scene table in the controller beforehand, so that the job below finds it already
    // there.
    ASSERT_EQ(TCommunicatie(link, holder.store).WriteSceneImage(), TransferResult::Done);
    TCommunicatie comm(link, holder.store);
    EXPECT_EQ(runJob(Then(comm.WriteSceneImageSteps(), comm.ExecuteSceneSteps(2)), comm.Progress), TransferResult::Done);
    EXPECT_EQ(comm.Progress.Done, comm.Progress.Planned);
    // The plan is made for a full scene table, 8 + 9 + 8 = 25 units, and 1 for running the scene.
    // Units that turn out not to be needed must still be added to Done, or the progress would stop
    // short of 26.
    EXPECT_EQ(comm.Progress.Planned, 25 + 1);
    EXPECT_EQ(controller->LastScene, 2);
}

TEST_F(TransferJobs, AVerifyThatFindsADifferenceEndsAtItsPlanToo)
{
    TCommunicatie comm(link, holder.store);
    // Nothing was sent before, so the scene table already differs. The verify reads its 8 blocks
    // and stops without asking for the sun table or the timer program, and Done still has to reach
    // the plan.
    EXPECT_EQ(runJob(comm.VerifyControllerSteps(), comm.Progress), TransferResult::Differs);
    EXPECT_EQ(Letters(controller->Received), "cccccccc");
    EXPECT_EQ(comm.Progress.Done, comm.Progress.Planned);
}

TEST_F(TransferJobs, ALossPartWayEndsTheJobWithLinkLost)
{
    // Replies count as reports too: 16 for the first read and 9 for the writes make 25, so 30
    // falls five reports into the read-back.
    controller->Faults.UnplugAfterReports = 30; // during the scene read-back
    TCommunicatie comm(link, holder.store);
    EXPECT_EQ(runJob(comm.SendConfigurationSteps(), comm.Progress), TransferResult::LinkLost);
    EXPECT_FALSE(link.DeviceConnected);
    // Unlike a difference or a skipped table, a loss does not fill the progress up to its plan.
    EXPECT_LT(comm.Progress.Done, comm.Progress.Planned);
    ASSERT_TRUE(WaitFor([&] { return notConnectedShown == 1; }));
}

TEST_F(TransferJobs, ADeviceChangeDuringTheJobWaitsUntilItHasEnded)
{
    HidDeviceInfo mouse;
    mouse.VendorId = 0x046D;
    mouse.ClassGuid = QString::fromLatin1(kHidClassGuid);
    mouse.Path = QStringLiteral("mouse");
    TCommunicatie comm(link, holder.store);
    TTransferJob job(link, comm.SendConfigurationSteps(), comm.Progress);
    job.SliceMs = 0;
    std::optional<TransferResult> finished;
    QObject::connect(&job, &TTransferJob::finished, [&](TransferResult r) { finished = r; });
    bool plugged = false;
    QObject::connect(&job, &TTransferJob::progressChanged, [&](int done, int) {
        // Five units done is still within the first eight reads of the scene table. The flag keeps
        // the mouse from being added twice if the same value is reported again.
        if (done == 5 && !plugged) {
            plugged = true;
            backend->addOtherDevice(mouse); // the notification arrives while the tables travel
        }
    });
    job.start();
    ASSERT_TRUE(WaitFor([&] { return finished.has_value(); }));
    EXPECT_TRUE(plugged);
    EXPECT_EQ(*finished, TransferResult::Done);
    // No clock and address check in the middle of the tables; they come after.
    EXPECT_EQ(Letters(controller->Received), "ccccccccCCCCCCCCCccccccccEEEPPPP");
    ASSERT_TRUE(WaitFor([&] { return Letters(controller->Received).size() > 32; }));
    // Skips the 32 reports of the transfer and leaves the check that was put off until the job
    // ended.
    EXPECT_EQ(Letters(controller->Received, 32), "Td");
}

TEST_F(TransferJobs, NotConnectedEndsAtOnceWithNothingSent)
{
    // Only the flag is cleared; the simulated controller is still attached and would record a
    // report if one were sent.
    link.DeviceConnected = false;
    TCommunicatie comm(link, holder.store);
    EXPECT_EQ(runJob(comm.SendConfigurationSteps(), comm.Progress), TransferResult::NotConnected);
    EXPECT_TRUE(controller->Received.empty());
}

} // namespace

namespace {

// Another program (here: a lock of our own on the same controller) holds the controller.
TEST_F(TransferJobs, ABusyControllerGetsNothingAndTheJobSaysBusy)
{
    ControllerLock other(link.ControllerIdentity());
    // Taken before the job starts, so that the job meets a lock held through another object on the
    // same identity.
    ASSERT_TRUE(other.tryAcquire(0));
    TCommunicatie comm(link, holder.store);
    EXPECT_EQ(runJob(comm.SendConfigurationSteps(), comm.Progress), TransferResult::Busy);
    EXPECT_TRUE(controller->Received.empty());
    other.release();
    // The job let go of nothing it did not hold, and holds nothing now.
    TCommunicatie again(link, holder.store);
    EXPECT_EQ(runJob(again.SendConfigurationSteps(), again.Progress), TransferResult::Done);
    ControllerLock after(link.ControllerIdentity());
    EXPECT_TRUE(after.tryAcquire(0)) << "released when the job ended";
}

// Where a send is cut off decides what the controller now holds.
struct CutCase {
    const char* name;
    // Requests and replies both count. The first scene read ends at 16, the scene writes at 25,
    // the read-back at 41, the sun blocks at 44 and the timer blocks at 48. A cut at 42 therefore
    // leaves one of the three sun blocks written.
    int reportsBeforeTheCut; // from the start of SendConfiguration
    // Empty when the cut falls between two tables, so that each table is wholly old or wholly new.
    std::optional<ControllerTable> partlyWritten;
};

class CutOff : public TransferJobs, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutOff, TheTransferKnowsWhichTableIsPartlyNew)
{
    const CutCase& p = GetParam();
    controller->Faults.UnplugAfterReports = p.reportsBeforeTheCut;
    TCommunicatie comm(link, holder.store);
    EXPECT_EQ(comm.SendConfiguration(), TransferResult::LinkLost);
    EXPECT_EQ(comm.PartlyWritten, p.partlyWritten);
    // Holds for cuts between tables as well: a controller with some new and some old tables does
    // not match the store.
    EXPECT_EQ(link.House().State, ControllerHouse::Match::AnotherHouse);
    EXPECT_EQ(link.House().PartlyNew, p.partlyWritten);
    EXPECT_FALSE(link.House().LastWholeSend.isValid());
}

// Reads of the scene table (8 requests and replies), its 9 blocks, its read-back, then
// 3 sun blocks and 4 timer blocks.
INSTANTIATE_TEST_SUITE_P(
    Cuts, CutOff,
    ::testing::Values(CutCase{"AfterTheFirstSceneBlock", 17, ControllerTable::SceneTable},
                      CutCase{"AfterTheLastSceneBlock", 25, std::nullopt},
                      CutCase{"InTheSunTable", 42, ControllerTable::SunTable},
                      CutCase{"AfterTheSunTable", 44, std::nullopt},
                      CutCase{"InTheTimerProgram", 46, ControllerTable::TimerProgram}),
    [](const ::testing::TestParamInfo<CutCase>& param) { return std::string(param.param.name); });

// A scene run cut at its own report, after the scene table it rewrote had gone whole.
TEST_F(TransferJobs, ASceneRunCutAfterItsTableWentLeavesAnotherHouse)
{
    // The 41 reports are exactly those of WriteSceneImage, so that call still ends with Done and
    // the next report, the scene run itself, meets the loss.
    controller->Faults.UnplugAfterReports = 16 + 9 + 16;
    TCommunicatie comm(link, holder.store);
    ASSERT_EQ(comm.WriteSceneImage(), TransferResult::Done);
    EXPECT_EQ(comm.ExecuteScene(2), TransferResult::LinkLost);
    EXPECT_EQ(comm.PartlyWritten, std::nullopt);
    EXPECT_EQ(link.House().State, ControllerHouse::Match::AnotherHouse);
}

TEST_F(TransferJobs, ACompareNamesEachTableThatDiffersAndAWholeSendMakesItThisHouse)
{
    TCommunicatie first(link, holder.store);
    // Unlike VerifyController, this compare goes on after the first difference and collects all
    // the tables that differ, in the order scene, sun, timer.
    EXPECT_EQ(runJob(first.CompareEachSteps(), first.Progress), TransferResult::Differs);
    EXPECT_EQ(link.House().State, ControllerHouse::Match::AnotherHouse);
    EXPECT_EQ(link.House().Differing, (QList<ControllerTable>{ControllerTable::SceneTable, ControllerTable::SunTable,
                                                              ControllerTable::TimerProgram}));
    ASSERT_EQ(TCommunicatie(link, holder.store).SendConfiguration(), TransferResult::Done);
    EXPECT_EQ(link.House().State, ControllerHouse::Match::ThisHouse);
    EXPECT_TRUE(link.House().LastWholeSend.isValid());
    EXPECT_EQ(link.Status(), LinkStatus::Connected);

    // Flipping one bit changes the byte whatever it held, so the timer program is sure to differ
    // while the other tables still match.
    controller->TimerMemory[7] ^= 0x04; // one timer record changed behind the program's back
    TCommunicatie second(link, holder.store);
    EXPECT_EQ(runJob(second.CompareEachSteps(), second.Progress), TransferResult::Differs);
    EXPECT_EQ(link.House().Differing, QList<ControllerTable>{ControllerTable::TimerProgram});
    EXPECT_EQ(link.Status(), LinkStatus::HoldsAnotherHouse);
    EXPECT_TRUE(link.House().LastWholeSend.isValid()) << "still the time of the last whole send";
}

} // namespace
