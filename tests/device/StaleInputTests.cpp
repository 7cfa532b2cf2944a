// Replies that reach this process while another program held the controller (every process
// that has a HID device open receives its input reports) are dropped when the lock is taken.
#include "device/MyDevFunctions.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A controller on a shared line: it answers 'd' with a valid address, and the test puts in
// front of that what another program's exchange left.
class SharedLineDevice : public HidDevice {
public:
    explicit SharedLineDevice(std::deque<HidReport>& queue) : m_queue(queue) {}
    bool write(const HidReport& report) override
    {
        if (report[1] == 'd')
            m_queue.push_back(HidReport{0, 0x12, 0x34, 0x56, 0x63});
        return true;
    }
    HidReadResult read(HidReport& report, int) override
    {
        if (m_queue.empty())
            return HidReadResult::Timeout;
        report = m_queue.front();
        m_queue.pop_front();
        return HidReadResult::Ok;
    }
    void discardPending() override { m_queue.clear(); }

private:
    std::deque<HidReport>& m_queue;
};

class SharedLineBackend : public HidBackend {
public:
    std::vector<HidDeviceInfo> enumerate() override
    {
        return {HidDeviceInfo{kOmnivelVendorId, 2050, 0x0200, QString::fromLatin1(kHidClassGuid), QStringLiteral("Omnivel"),
                              QStringLiteral("shared-line")}};
    }
    std::unique_ptr<HidDevice> open(const HidDeviceInfo&, HidOpenError* error) override
    {
        if (error)
            *error = HidOpenError::None;
        return std::make_unique<SharedLineDevice>(Queue);
    }
    QString deviceIdentity(const HidDeviceInfo&) const override
    {
        return QStringLiteral("shared-line-%1").arg(reinterpret_cast<quintptr>(this));
    }
    std::deque<HidReport> Queue;
};

TEST(StaleInput, TakingTheLockDropsTheRepliesOfAnotherProgramsExchange)
{
    auto owned = std::make_unique<SharedLineBackend>();
    SharedLineBackend& backend = *owned;
    THidLink link;
    link.SetupHidLink(std::move(owned));
    ASSERT_TRUE(link.DeviceConnected);
    // Another program read the scene table: its replies wait in this process's queue too.
    backend.Queue.push_back(HidReport{0, 0xAA, 0xBB});
    backend.Queue.push_back(HidReport{0, 0xCC, 0xDD});

    std::unique_ptr<ControllerLock> lock;
    ASSERT_TRUE(link.LockController(lock, 0));
    link.OutReport.fill(0);
    link.OutReport[1] = 'd';
    ASSERT_TRUE(link.WriteReport(link.OutReport));
    ASSERT_TRUE(link.ReadReport(link.InReport));
    EXPECT_EQ(link.InReport[1], 0x12);
    EXPECT_EQ(link.InReport[4], 0x63);
}

} // namespace
