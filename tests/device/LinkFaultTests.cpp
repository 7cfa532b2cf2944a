#include "DeviceTestSupport.h"

#include "device/Communicatie.h"

namespace {

class LinkFaults : public LinkFixture {
protected:
    StoreHolder holder;
};

TEST_F(LinkFaults, AControllerThatDoesNotAnswerIsTreatedAsGoneAndTheUserToldOnce)
{
    SimulatedController& c = addController();
    c.Faults.NoReply = true;
    start(); // 'd' gets no reply
    EXPECT_FALSE(link.DeviceConnected);
    EXPECT_EQ(link.CurrentHidDevice, nullptr);
    EXPECT_EQ(link.LinkLossCount(), 1);
    ASSERT_TRUE(WaitFor([&] { return notConnectedShown == 1; }));
    DrainEvents();
    EXPECT_EQ(notConnectedShown, 1);
    EXPECT_EQ(Letters(c.Received), "Td"); // not asked again until something changes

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
    comm.SendConfiguration();
    EXPECT_FALSE(comm.Completed());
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
    c.Faults.UnplugAfterReports = 0;
    TCommunicatie comm(link, holder.store);
    comm.ExecuteScene(2);
    EXPECT_FALSE(comm.Completed());
    EXPECT_FALSE(link.DeviceConnected);
    ASSERT_TRUE(WaitFor([&] { return notConnectedShown == 1; }));
}

TEST_F(LinkFaults, AFailedReadLeavesTheBufferAndReportsNoSuccess)
{
    SimulatedController& c = addController();
    start();
    c.Faults.NoReply = true;
    link.InReport.fill(0xAA);
    link.OutReport.fill(0);
    link.OutReport[1] = 'd';
    EXPECT_TRUE(link.WriteReport(link.OutReport));
    EXPECT_FALSE(link.ReadReport(link.InReport));
    EXPECT_EQ(link.InReport[1], 0xAA);
    EXPECT_FALSE(link.WriteReport(link.OutReport)); // the link is closed now
}

TEST_F(LinkFaults, VerifyIsNeverTrueWhenTheControllerWentAway)
{
    SimulatedController& c = addController();
    start();
    TCommunicatie(link, holder.store).SendConfiguration();
    ASSERT_TRUE(TCommunicatie(link, holder.store).VerifyController());
    c.Faults.UnplugAfterReports = 20; // during the sun table read
    TCommunicatie comm(link, holder.store);
    const TCommunicatie::VerifyResult r = comm.VerifyEach();
    EXPECT_FALSE(r.Complete);
    EXPECT_FALSE(r.allEqual());
}

} // namespace
