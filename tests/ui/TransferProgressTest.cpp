/*
 * Runs transfers against a simulated backend and checks how two panels and the progress strip
 * react from start to end. Each test hands RunTransfer a function that yields the steps and a
 * callback that stores the result, then polls with WaitFor until that result is there. The link
 * behind GetHidLink() is shared, so SetUp opens it and TearDown shuts it down around each test.
 */
#include "ModalHelper.h"

#include "device/Communicatie.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"
#include "ui/common/TransferProgress.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class TransferStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetHidLink().ChangeCoalesceMs = 0;
        GetHidLink().SetupHidLink(CreateSimulatedBackend(QStringLiteral("app")));
        // A failed assert here makes gtest skip the test body, which would otherwise use the null
        // panel pointers.
        ASSERT_TRUE(GetHidLink().DeviceConnected);
        mainPanel = new QWidget(&window);
        buttonPanel = new QWidget(&window);
        strip = new TTransferProgress({mainPanel, buttonPanel}, &window);
    }
    void TearDown() override { GetHidLink().Shutdown(); }

    QWidget window;
    QWidget* mainPanel = nullptr;
    QWidget* buttonPanel = nullptr;
    TTransferProgress* strip = nullptr;
};

TEST_F(TransferStrip, DisablesTheScreensAndShowsTheProgressUntilTheTransferEnds)
{
    std::optional<TransferResult> result;
    int shownWhileRunning = 0;
    RunTransfer([](TCommunicatie& c) { return c.SendConfigurationSteps(); },
                [&](TransferResult r) { result = r; });
    EXPECT_TRUE(TransferRunning());
    EXPECT_FALSE(mainPanel->isEnabled());
    EXPECT_FALSE(buttonPanel->isEnabled());
    // The window itself is not shown, so isVisible() would be false; isVisibleTo() tells whether
    // the strip would show along with it.
    EXPECT_TRUE(strip->isVisibleTo(&window));

    // Only one transfer at a time: the second is refused at once, nothing of it is sent.
    std::optional<TransferResult> second;
    RunTransfer([](TCommunicatie& c) { return c.ExecuteSceneSteps(1); }, [&](TransferResult r) { second = r; });
    EXPECT_EQ(second, TransferResult::Refused);

    // The predicate is also the probe: a poll that finds the plan partly done raises the counter.
    ASSERT_TRUE(WaitFor([&] {
        if (strip->Planned() > 0 && strip->Done() < strip->Planned())
            ++shownWhileRunning;
        return result.has_value();
    }));
    EXPECT_EQ(*result, TransferResult::Done);
    EXPECT_GT(shownWhileRunning, 0) << "the window had its turn while the transfer ran";
    EXPECT_FALSE(TransferRunning());
    EXPECT_TRUE(mainPanel->isEnabled());
    EXPECT_TRUE(buttonPanel->isEnabled());
    EXPECT_FALSE(strip->isVisibleTo(&window));
    EXPECT_EQ(strip->Done(), strip->Planned());
}

TEST_F(TransferStrip, WithoutAControllerTheCallbackStillComesFromTheEventLoop)
{
    GetHidLink().DeviceConnected = false;
    std::optional<TransferResult> result;
    RunTransfer([](TCommunicatie& c) { return c.VerifyControllerSteps(); }, [&](TransferResult r) { result = r; });
    // Unlike the refusal in the test above, this result must not arrive inside the RunTransfer
    // call.
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, TransferResult::NotConnected);
    EXPECT_TRUE(mainPanel->isEnabled());
}

} // namespace
