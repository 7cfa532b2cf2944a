#include "DeviceTestSupport.h"

#include "device/Communicatie.h"
#include "device/TransferJob.h"

#include <QThread>
#include <QTimer>

namespace {

// The link on a device thread of its own, as the program runs it: this thread (the window's)
// never waits for the controller, even one that blocks every write.
class DeviceThread : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // No retry comes before the test has looked: a loaded machine may take its time.
        link.RetryFirstMs = 600000;
    }

    // A zero-time timer of this thread fires: its event loop is not held.
    static bool windowHandlesEvents()
    {
        bool fired = false;
        QTimer::singleShot(0, [&fired] { fired = true; });
        return WaitFor([&fired] { return fired; });
    }

    StoreHolder holder;
};

TEST_F(DeviceThread, AHungControllerHoldsNeitherTheWindowNorTheLinkInALoop)
{
    SimulatedController& c = addController();
    c.Faults.HangWritesMs = 600000; // ended by the test, never waited out
    link.StartDeviceThread();
    start();
    // The clock write of the first connection hangs over there ...
    ASSERT_TRUE(WaitFor([&] { return c.HangingWrites() == 1; }));
    // ... and here a queued event is handled all the same.
    EXPECT_TRUE(windowHandlesEvents());

    c.EndHangs(); // the write fails as usbhid's does after its 5 s
    ASSERT_TRUE(WaitFor([&] { return notAnsweringShown == 1; }));
    const LinkView shown = link.Shown();
    EXPECT_EQ(shown.Status, LinkStatus::NotAnswering);
    EXPECT_FALSE(shown.DeviceConnected);
    EXPECT_EQ(shown.NextRetryMs, 600000);
    // The pass that told the user skipped it: one write tried, no re-opening.
    EXPECT_EQ(c.HungWrites(), 1);
    EXPECT_EQ(notConnectedShown, 0);
}

TEST_F(DeviceThread, ATransferRunsThereAndIsHeardHereInOrder)
{
    SimulatedController& c = addController();
    link.StartDeviceThread();
    start();
    ASSERT_TRUE(WaitFor([&] { return link.Shown().DeviceConnected; }));

    TCommunicatie comm(link, holder.store);
    TTransferJob job(link, comm.SendConfigurationSteps(), comm.Progress);
    QList<QThread*> heardOn;
    bool ended = false;
    QObject::connect(&link, &THidLink::transferEnded, &job, [&] { ended = true; });
    QObject::connect(&job, &TTransferJob::finished, &job, [&] {
        heardOn << QThread::currentThread();
        EXPECT_TRUE(ended); // the link is free again before the screen hears of the end
    });
    job.start();
    ASSERT_TRUE(WaitFor([&] { return !heardOn.isEmpty(); }));
    EXPECT_EQ(heardOn, QList<QThread*>{QThread::currentThread()});
    EXPECT_EQ(job.result(), TransferResult::Done);
    EXPECT_EQ(comm.Progress.Done, comm.Progress.Planned);
    // Clock and address, the scene table read (equal: not written), sun table, timer program.
    EXPECT_EQ(Letters(c.Received), "Td" "cccccccc" "EEE" "P");
    EXPECT_EQ(link.Shown().House.State, ControllerHouse::Match::ThisHouse);
}

TEST_F(DeviceThread, ASendOnAControllerThatHangsEndsCutOffWhileTheWindowRuns)
{
    SimulatedController& c = addController();
    link.StartDeviceThread();
    start();
    ASSERT_TRUE(WaitFor([&] { return link.Shown().DeviceConnected; }));
    // Over there, after the connection's own clock and address.
    link.Post([&c] { c.Faults.HangWritesMs = 600000; });
    TCommunicatie comm(link, holder.store);
    TTransferJob job(link, comm.SendConfigurationSteps(), comm.Progress);
    bool finished = false;
    QObject::connect(&job, &TTransferJob::finished, &job, [&] { finished = true; });
    job.start();
    ASSERT_TRUE(WaitFor([&] { return c.HangingWrites() == 1; }));
    EXPECT_TRUE(windowHandlesEvents());
    EXPECT_FALSE(finished);

    c.EndHangs();
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    EXPECT_EQ(job.result(), TransferResult::LinkLost);
    ASSERT_TRUE(WaitFor([&] { return link.Shown().Status == LinkStatus::NotAnswering; }));
    ASSERT_TRUE(WaitFor([&] { return notAnsweringShown == 1; }));
}

TEST_F(DeviceThread, ADirectCommandGoesThereAndAnswersHere)
{
    SimulatedController& c = addController();
    link.StartDeviceThread();
    start();
    ASSERT_TRUE(WaitFor([&] { return link.Shown().DeviceConnected; }));
    QObject context;
    std::optional<TransferResult> answer;
    QThread* heardOn = nullptr;
    PostReceiverCommand(link, 0x25, 34, &context, [&](TransferResult result) {
        answer = result;
        heardOn = QThread::currentThread();
    });
    ASSERT_TRUE(WaitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, TransferResult::Done);
    EXPECT_EQ(heardOn, QThread::currentThread());
    EXPECT_EQ(c.SwitchCount, 1);
}

} // namespace
