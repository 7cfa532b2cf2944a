#include "DeviceTestSupport.h"

#include "device/Communicatie.h"
#include "device/HouseCheck.h"

namespace {

// The check on a controller that holds the store's house: sent whole, then read by the check.
class HouseChecks : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        addController();
        start();
        ASSERT_EQ(TCommunicatie(link, holder.store).SendConfiguration(), TransferResult::Done);
        check = std::make_unique<THouseCheck>(link, [this] { return &holder.store; });
        ASSERT_TRUE(readDone());
        ASSERT_EQ(link.Status(), LinkStatus::Connected);
    }

    bool readDone()
    {
        return WaitFor([&] { return !check->ReadDue() && link.House().State != ControllerHouse::Match::Unknown; });
    }

    StoreHolder holder;
    std::unique_ptr<THouseCheck> check;
};

// Every detection pass closes and opens the controller again, and then the link knows
// nothing of what it holds: an edit after a mouse was plugged in is still compared.
TEST_F(HouseChecks, AControllerOpenedAgainIsReadAgainAndAnEditAfterwardsIsStillCompared)
{
    HidDeviceInfo mouse;
    mouse.VendorId = 0x046D;
    mouse.ProductId = 0xC077;
    mouse.ClassGuid = QString::fromLatin1(kHidClassGuid);
    mouse.Path = QStringLiteral("mouse");
    const int passes = backend->enumerationCount();
    backend->addOtherDevice(mouse);
    backend->notifyLater();
    ASSERT_TRUE(WaitFor([&] { return backend->enumerationCount() > passes; }));
    ASSERT_TRUE(readDone());
    EXPECT_EQ(link.House().State, ControllerHouse::Match::ThisHouse);

    holder.store.Location = holder.store.GetLocation("Deutschland", "Hamburg");
    const std::uint64_t reports = link.ReportCount;
    check->Recheck();
    EXPECT_EQ(link.Status(), LinkStatus::HoldsAnotherHouse);
    EXPECT_EQ(link.House().Differing, QList<ControllerTable>{ControllerTable::SunTable});
    EXPECT_EQ(link.ReportCount, reports);
}

} // namespace
