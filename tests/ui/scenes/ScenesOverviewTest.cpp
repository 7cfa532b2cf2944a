/*
 * Tests the scene overview grid in normal and choose mode, and the running of a scene on a
 * simulated controller. SetUp() fills three scenes; open() then only builds the handler, and
 * ShowScenes() puts it on screen with a preselected index and, in choose mode, a function that
 * receives the chosen one. A transfer can still be running when the click on the run button
 * returns, so those tests wait for TransferRunning() to turn false before they look at the
 * controller. Indices count from 0, the scene names from 1.
 */
#include "ScenesFixture.h"

#include "core/SceneData.h"
#include "device/Communicatie.h"
#include "ui/common/TransferProgress.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"
#include "ui/scenes/SceneInhoudHandler.h"
#include "ui/scenes/ScenesOverzichtButHandler.h"
#include "ui/scenes/ScenesOverzichtHandler.h"

#include <memory>
#include <optional>

namespace {

class ScenesOverview : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        // Rooms 0 and 1 with devices 0 to 2 cover both items written below, so no scene refers to
        // a missing device.
        house(2, 3);
        // Scenes 1, 2 and 5 hold items; the others are empty.
        for (int s : {0, 1, 4}) {
            SceneRecord& scene = store().Scenes[static_cast<std::size_t>(s)];
            scene.Name = QStringLiteral("Scene %1").arg(s + 1);
            scene.Items[0] = {0, 1, 10};
            scene.Items[1] = {1, 2, 17};
        }
    }

    void open(bool chooseMode)
    {
        scenes = std::make_unique<TScenesOverzichtHandler>(&mainPanel, &buttonPanel, chooseMode);
    }

    void clickScene(int index) { click(scenes->Form.lblS[static_cast<std::size_t>(index)]); }
    TfrmScenesOverzichtBut& buttons() { return scenes->ButtonHandler->Form(); }
    bool tileShowsSelected(int index)
    {
        return scenes->Form.imgS[static_cast<std::size_t>(index)]->Picture() == GetImageFetcher()->imgSceneSelected();
    }

    std::unique_ptr<TScenesOverzichtHandler> scenes;
};

TEST_F(ScenesOverview, TheScenesButtonAlwaysOpensOnSceneOne)
{
    TRuimteUIHandler rooms(&mainPanel, &buttonPanel);
    rooms.ShowOverview();
    click(rooms.ButtonHandler->Form().ButScene);
    ASSERT_TRUE(rooms.ScenesOverview);
    // The reference is used after the second press too, which works only because the overview is
    // built once.
    TScenesOverzichtHandler& shown = *rooms.ScenesOverview;
    EXPECT_TRUE(shown.IsShown());
    EXPECT_EQ(shown.Form.lblS[4]->text(), QStringLiteral("Scene 5"));
    click(shown.Form.imgS[4]);
    EXPECT_EQ(shown.Selected, 4);
    click(shown.ButtonHandler->Form().ButTerug);
    EXPECT_FALSE(shown.IsShown());

    click(rooms.ButtonHandler->Form().ButScene);
    EXPECT_EQ(rooms.ScenesOverview.get(), &shown); // built once, kept
    // Index 4 was selected when the overview closed; opening it again has to reset both the
    // selection and the two tile pictures.
    EXPECT_EQ(shown.Selected, 0);
    EXPECT_EQ(shown.Form.imgS[0]->Picture(), GetImageFetcher()->imgSceneSelected());
    EXPECT_EQ(shown.Form.imgS[4]->Picture(), GetImageFetcher()->imgSceneNotSelected());
}

TEST_F(ScenesOverview, AnEmptySceneCanBeSelectedButNotRunOrTimed)
{
    open(false);
    std::optional<std::pair<int, int>> timerTarget;
    scenes->BindTimer([&](int room, int device) { timerTarget = {room, device}; });
    scenes->ShowScenes(0);
    EXPECT_EQ(buttons().ButUitvoeren->Caption(), GetLangText(58));
    EXPECT_TRUE(buttons().ButOK->isHidden());
    EXPECT_TRUE(buttons().ButUitvoeren->isEnabled());
    EXPECT_TRUE(buttons().ButTimer->isEnabled());

    // Index 2 was not filled by SetUp(). The selection moves there, but running and timing are
    // switched off.
    clickScene(2);
    EXPECT_EQ(scenes->Selected, 2);
    EXPECT_TRUE(tileShowsSelected(2));
    EXPECT_FALSE(tileShowsSelected(0));
    EXPECT_FALSE(buttons().ButUitvoeren->isEnabled());
    EXPECT_FALSE(buttons().ButTimer->isEnabled());

    // The timer list of scene 5 (1-based) is opened for target 21.
    clickScene(4);
    EXPECT_TRUE(buttons().ButTimer->isEnabled());
    click(buttons().ButTimer);
    EXPECT_EQ(timerTarget, (std::pair<int, int>{21, 0}));
}

TEST_F(ScenesOverview, TheOverviewHasItsOwnTimerListOnTheTimerButton)
{
    open(false);
    scenes->ShowScenes(0);
    ASSERT_NE(scenes->TimerList, nullptr);
    EXPECT_FALSE(buttons().ButTimer->isHidden());
    EXPECT_FALSE(buttons().ButUitvoeren->isHidden());
    EXPECT_FALSE(buttons().ButTerug->isHidden());
}

TEST_F(ScenesOverview, ChooseModePicksOnlyScenesWithItems)
{
    open(true);
    std::optional<int> chosen;
    scenes->ShowScenes(1, [&](int s) { chosen = s; });
    EXPECT_TRUE(buttons().ButUitvoeren->isHidden());
    EXPECT_TRUE(buttons().ButTimer->isHidden());
    EXPECT_FALSE(buttons().ButOK->isHidden());
    EXPECT_EQ(scenes->Selected, 1);

    clickScene(3); // empty
    // In choose mode an empty scene refuses the click, so scene 1 stays selected.
    EXPECT_EQ(scenes->Selected, 1);
    EXPECT_TRUE(tileShowsSelected(1));
    clickScene(4);
    EXPECT_EQ(scenes->Selected, 4);
    doubleClick(scenes->Form.lblS[4]);
    // Choose mode has no editing: the double click leaves the content editor closed.
    EXPECT_FALSE(scenes->ContentEditor->IsShown());

    click(buttons().ButOK);
    EXPECT_EQ(chosen, 4);
    EXPECT_FALSE(scenes->IsShown());
    EXPECT_TRUE(buttons().MainBtnContainer->isHidden());
}

TEST_F(ScenesOverview, ChooseModeTerugHandsNothingBack)
{
    open(true);
    bool called = false;
    scenes->ShowScenes(0, [&](int) { called = true; });
    click(buttons().ButTerug);
    EXPECT_FALSE(called);
    EXPECT_FALSE(scenes->IsShown());
}

TEST_F(ScenesOverview, ChooseModeReturnsAPreselectedSceneThatHasSinceBecomeEmpty)
{
    open(true);
    std::optional<int> chosen;
    scenes->ShowScenes(6, [&](int s) { chosen = s; });
    // A preselected index is taken as it is, although scene 6 is empty; only a click on an empty
    // tile is refused, and OK hands 6 back.
    EXPECT_EQ(scenes->Selected, 6);
    click(buttons().ButOK);
    EXPECT_EQ(chosen, 6);
}

TEST_F(ScenesOverview, UitvoerenSendsTheSceneTableAndRunsTheScene)
{
    SimulatedController* controller = connect();
    ASSERT_TRUE(GetHidLink().DeviceConnected);
    open(false);
    scenes->ShowScenes(0);
    clickScene(4);
    // Forgets earlier reports, so the list holds only what the run sends.
    controller->Received.clear();
    click(buttons().ButUitvoeren);
    ASSERT_TRUE(WaitFor([] { return !TransferRunning(); }));

    TCommunicatie expected;
    expected.BuildSceneImage();
    // Compares over the length of the locally built table only; the controller's memory has to be
    // at least that long.
    EXPECT_TRUE(std::equal(expected.SceneImage.begin(), expected.SceneImage.end(), controller->SceneMemory.begin()));
    EXPECT_EQ(controller->LastScene, 4);
    ASSERT_FALSE(controller->Received.empty());
    // Byte 1 holds the letter of the request and byte 2 the scene index. The run request must come
    // last, after the table has been written.
    const HidReport& last = controller->Received.back();
    EXPECT_EQ(last[1], 'S');
    EXPECT_EQ(last[2], 4);

    // The table is already there: the next run only reads it and executes.
    controller->Received.clear();
    click(buttons().ButUitvoeren);
    ASSERT_TRUE(WaitFor([] { return !TransferRunning(); }));
    std::string letters;
    for (const HidReport& r : controller->Received)
        letters += static_cast<char>(r[1]);
    // Eight reads and one run, "ccccccccS": a write in between would show up as another letter.
    EXPECT_EQ(letters, std::string(8, 'c') + "S");
}

TEST_F(ScenesOverview, UitvoerenWithoutAControllerSaysSoAndSendsNothing)
{
    connect(false);
    open(false);
    scenes->ShowScenes(0);
    // Has to exist before the click, because the message is answered while the click is still
    // being handled.
    MeldAnswer answer;
    click(buttons().ButUitvoeren);
    EXPECT_TRUE(answer.modal.Answered());
    EXPECT_EQ(answer.line1, GetLangText(29));
    EXPECT_EQ(answer.line2, GetLangText(31));
}

TEST_F(ScenesOverview, AControllerUnpluggedDuringTheTransferRunsNothing)
{
    SimulatedController* controller = connect();
    open(false);
    scenes->ShowScenes(0);
    controller->Faults.UnplugAfterReports = 3; // in the middle of reading the scene table
    MeldAnswer answer;
    click(buttons().ButUitvoeren);
    ASSERT_TRUE(WaitFor([] { return !TransferRunning(); }));
    EXPECT_TRUE(answer.modal.Answered());
    EXPECT_EQ(answer.line2, GetLangText(31));
    // -1 stands for no scene run, so the broken transfer must not be followed by the run request.
    EXPECT_EQ(controller->LastScene, -1);
    EXPECT_FALSE(GetHidLink().DeviceConnected);
}

TEST_F(ScenesOverview, DoubleClickOpensTheContentEditorOverTheGrid)
{
    open(false);
    scenes->ShowScenes(0);
    doubleClick(scenes->Form.imgS[4]);
    EXPECT_EQ(scenes->Selected, 4);
    TSceneInhoudHandler& editor = *scenes->ContentEditor;
    EXPECT_TRUE(editor.IsShown());
    EXPECT_EQ(editor.SceneIndex, 4);
    EXPECT_EQ(editor.Form.pnlScene->parentWidget(), &mainPanel);
}

} // namespace
