/*
 * Tests the editor for one scene's content by clicking its slots and buttons and comparing its
 * widgets, its WorkingCopy and the store. The usual path is compose(), which writes a scene
 * straight into the store, and then edit(), which opens it with a callback that records the index
 * in done. Changes gather in WorkingCopy; OK writes them to the store and then calls back, while
 * cancel drops them. The editor loads the scene when it opens, so the store has to be filled
 * before edit().
 */
#include "ScenesFixture.h"

#include "core/SceneData.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppSelButHandler.h"
#include "ui/scenes/SceneInhoudHandler.h"
#include "ui/scenes/SceneSamenstellenUIHandler.h"
#include "ui/scenes/ScenesOverzichtButHandler.h"
#include "ui/scenes/ScenesOverzichtHandler.h"
#include "ui/controls/RoundPanel.h"

#include <QLineEdit>

#include <memory>
#include <optional>

namespace {

constexpr int kSel = TIndicatorHandler::Selected;
constexpr int kFree = TIndicatorHandler::NotSelected;
constexpr int kOff = TIndicatorHandler::Disabled;

class SceneContent : public ScenesFixture {
protected:
    void SetUp() override
    {
        // The house is filled before the editor is built. Rooms and devices 0 to 3 exist
        // afterwards, enough for sixteen items: item 15 becomes room 3, device 3.
        ScenesFixture::SetUp();
        house(4, 4);
        editor = std::make_unique<TSceneInhoudHandler>(&mainPanel, &buttonPanel);
    }

    // Scene `index` with `count` items: room i / 4, device i % 4, command i.
    void compose(int index, int count, const QString& name = QStringLiteral("Evening"))
    {
        SceneRecord& scene = store().Scenes[static_cast<std::size_t>(index)];
        scene.Name = name;
        // Writes every slot, also the empty ones, so a longer composition from an earlier round
        // leaves nothing behind. A count of 5 ends with item 4 as room 1, device 0, command 4.
        for (int i = 0; i < kSceneItemCount; ++i)
            scene.Items[static_cast<std::size_t>(i)] = i < count ? SceneItem{i / 4, i % 4, i} : kEmptySceneItem;
    }

    void edit(int index)
    {
        // Cleared first, so a value in done can only come from this opening.
        done.reset();
        editor->EditScene(index, [this](int s) {
            done = s;
            // Read inside the callback, which shows whether the store already held the new name at
            // that moment.
            nameWhenDone = store().Scenes[static_cast<std::size_t>(s)].Name;
        });
    }

    // Slots are positions on the visible page, 0 to 7; on page two slot 0 stands for the ninth
    // item.
    void clickSlot(int slot) { click(editor->Form.lblSA[static_cast<std::size_t>(slot)]); }
    void doubleClickSlot(int slot) { doubleClick(editor->Form.imgSA[static_cast<std::size_t>(slot)]); }
    TGradBtn* ok() { return editor->ButtonHandler->Form().ButOK; }
    TGradBtn* cancel() { return editor->ButtonHandler->Form().ButExit; }
    TGradBtn* wissen() { return editor->ButtonHandler->Form().ButWissen; }
    QLineEdit* description() { return editor->Form.edtOmschrijving; }
    std::vector<int> indicators()
    {
        return {editor->PageIndicator->IndicatorState(0), editor->PageIndicator->IndicatorState(1)};
    }
    std::vector<std::vector<int>> items(const SceneRecord& scene)
    {
        std::vector<std::vector<int>> list;
        for (int i = 0; i < scene.ItemCount(); ++i) {
            const SceneItem& item = scene.Items[static_cast<std::size_t>(i)];
            list.push_back({item.RoomIndex, item.DeviceIndex, item.Command});
        }
        return list;
    }
    bool marked() { return description()->property("marked").toBool(); }

    std::unique_ptr<TSceneInhoudHandler> editor;
    // Stays empty until OK has called back, which tells a cancelled edit from scene 0.
    std::optional<int> done;
    QString nameWhenDone;
};

TEST_F(SceneContent, OpeningShowsTheSceneOnPageOneWithItsFirstSlotSelected)
{
    compose(2, 3);
    // Commands 0, 1 and 17 give the three items different LED strips: red, yellow and green. The
    // empty fourth slot shows none.
    store().Scenes[2].Items[2].Command = 17;
    edit(2);
    EXPECT_TRUE(editor->IsShown());
    EXPECT_EQ(editor->Form.Frame->Caption(), GetLangText(123) + QStringLiteral(" 3: Evening"));
    EXPECT_EQ(description()->text(), QStringLiteral("Evening"));
    EXPECT_EQ(editor->SelectedItem(), 0);
    EXPECT_EQ(editor->Form.lblSR[1]->text(), QStringLiteral("Room 0"));
    EXPECT_EQ(editor->Form.lblSA[1]->text(), QStringLiteral("Device 0.1"));
    EXPECT_EQ(leds(editor->Form.imgSL[0]), QStringLiteral("red"));
    EXPECT_EQ(leds(editor->Form.imgSL[1]), QStringLiteral("yellow"));
    EXPECT_EQ(leds(editor->Form.imgSL[2]), QStringLiteral("green"));
    EXPECT_EQ(leds(editor->Form.imgSL[3]), QStringLiteral("none"));
    EXPECT_TRUE(editor->Form.lblSA[3]->text().isEmpty());
    EXPECT_TRUE(editor->ButtonHandler->Form().butLeren->isHidden());
}

TEST_F(SceneContent, PagesFollowTheItemCount)
{
    struct Case {
        int items;
        std::vector<int> states;
        // Pages count from 0 here, so this is the second page: the highest slot that can be
        // selected on it. Nine items put the ninth in slot 0 and leave slot 1 free, which gives 1.
        int lastSelectableOnPageOne; // -1: page two cannot be reached
    };
    const Case cases[] = {
        {0, {kSel, kOff}, -1},
        {7, {kSel, kOff}, -1},
        {8, {kSel, kFree}, 0},  // its first slot is the place for the ninth item
        {9, {kSel, kFree}, 1},
        {16, {kSel, kFree}, 7}, // every slot holds an item; no place for a seventeenth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        compose(0, c.items);
        edit(0);
        EXPECT_EQ(indicators(), c.states);
        // On page one the used slots and the first empty one can be selected.
        clickSlot(7);
        // Slot 7 is the first empty one with seven items and used with more; with none it lies
        // beyond slot 0, so the selection stays.
        EXPECT_EQ(editor->SelectedSlot, c.items >= 7 ? 7 : 0);
        click(editor->PageIndicator->Indicator(1));
        if (c.lastSelectableOnPageOne < 0) {
            EXPECT_EQ(editor->CurrentPage(), 0);
        } else {
            EXPECT_EQ(editor->CurrentPage(), 1);
            // Slot 7 was selected on the first page; changing the page puts the selection back on
            // slot 0.
            EXPECT_EQ(editor->SelectedSlot, 0);
            clickSlot(c.lastSelectableOnPageOne);
            EXPECT_EQ(editor->SelectedSlot, c.lastSelectableOnPageOne);
            // One slot further must refuse the selection. Slot 7 is the last on a page, so sixteen
            // items leave nothing further to click.
            if (c.lastSelectableOnPageOne < 7) {
                clickSlot(c.lastSelectableOnPageOne + 1);
                EXPECT_EQ(editor->SelectedSlot, c.lastSelectableOnPageOne);
            }
        }
        click(cancel());
    }
}

TEST_F(SceneContent, DeletingItemThreeOfFiveMovesTheLaterItemsUp)
{
    compose(0, 5);
    edit(0);
    clickSlot(2);
    click(wissen());
    EXPECT_EQ(items(editor->WorkingCopy), (std::vector<std::vector<int>>{{0, 0, 0}, {0, 1, 1}, {0, 3, 3}, {1, 0, 4}}));
    // The selection stays on the slot, not on the item: slot 2 now holds the former fourth item,
    // device 3.
    EXPECT_EQ(editor->SelectedSlot, 2);
    EXPECT_EQ(editor->Form.lblSA[2]->text(), QStringLiteral("Device 0.3"));
    EXPECT_TRUE(editor->Form.lblSA[4]->text().isEmpty());
    EXPECT_EQ(store().Scenes[0].ItemCount(), 5); // not yet stored

    // The first empty slot selected: nothing to delete.
    clickSlot(4);
    click(wissen());
    EXPECT_EQ(editor->WorkingCopy.ItemCount(), 4);

    click(ok());
    EXPECT_EQ(items(store().Scenes[0]), (std::vector<std::vector<int>>{{0, 0, 0}, {0, 1, 1}, {0, 3, 3}, {1, 0, 4}}));
    // An empty optional never equals 0, so this also proves that the callback ran.
    EXPECT_EQ(done, 0);
}

TEST_F(SceneContent, AnnulerenLeavesTheStoreAsItWas)
{
    compose(1, 5);
    // Must be a copy; a reference would change together with the store and hide a difference.
    const SceneRecord before = store().Scenes[1];
    edit(1);
    clickSlot(0);
    click(wissen());
    description()->setText(QStringLiteral("Changed"));
    click(cancel());
    EXPECT_FALSE(editor->IsShown());
    EXPECT_FALSE(done);
    EXPECT_EQ(store().Scenes[1].Name, before.Name);
    EXPECT_EQ(items(store().Scenes[1]), items(before));

    // A second opening has to load from the store again, not show what the cancelled edit left in
    // WorkingCopy.
    edit(1);
    EXPECT_EQ(description()->text(), QStringLiteral("Evening"));
    EXPECT_EQ(editor->Form.lblSA[0]->text(), QStringLiteral("Device 0.0"));
}

TEST_F(SceneContent, ChoosingAnItemThroughTheChooser)
{
    compose(0, 2);
    edit(0);
    doubleClickSlot(2); // the first empty slot
    // The reference is used for three openings, so the editor has to keep the same chooser object.
    TSceneRuimteUIHandler& chooser = *editor->Chooser;
    ASSERT_TRUE(chooser.IsShown());
    EXPECT_EQ(chooser.CurrentIndex(), 0);
    EXPECT_EQ(chooser.Devices().CurrentIndex(), 0);
    click(chooser.Tiles[1]->Caption);
    click(chooser.Devices().Tiles[3]->Caption);
    // Device 3 has an odd index, so house() made it dimmable. Dimming down from here ends in
    // command 15.
    click(chooser.Buttons().Form().ButDimmer);
    click(chooser.Buttons().Form().ButDimDn);
    click(chooser.Buttons().Form().ButOK);

    EXPECT_FALSE(chooser.IsShown());
    EXPECT_EQ(items(editor->WorkingCopy),
              (std::vector<std::vector<int>>{{0, 0, 0}, {0, 1, 1}, {1, 3, 15}}));
    EXPECT_EQ(editor->Form.lblSA[2]->text(), QStringLiteral("Device 1.3"));
    EXPECT_EQ(leds(editor->Form.imgSL[2]), QStringLiteral("yellow"));

    // Replacing an item: the chooser opens on it, with its command.
    doubleClickSlot(1);
    EXPECT_EQ(chooser.Devices().CurrentIndex(), 1);
    EXPECT_EQ(chooser.Devices().Command, 1);
    click(chooser.Buttons().Form().ButOn);
    click(chooser.Buttons().Form().ButOK);
    EXPECT_EQ(editor->WorkingCopy.Items[1].Command, 17);

    // terug changes nothing.
    doubleClickSlot(0);
    // Gives the chooser a pending command 17, so that leaving by ButExit has something to drop.
    click(chooser.Buttons().Form().ButOn);
    click(chooser.Buttons().Form().ButExit);
    EXPECT_EQ(editor->WorkingCopy.Items[0].Command, 0);
    EXPECT_TRUE(editor->IsShown());
}

TEST_F(SceneContent, ADoubleClickBeyondTheFirstEmptySlotOpensNothing)
{
    compose(0, 2);
    edit(0);
    doubleClickSlot(5);
    EXPECT_FALSE(editor->Chooser->IsShown());
    EXPECT_EQ(editor->SelectedSlot, 0);
}

TEST_F(SceneContent, TheDescriptionRules)
{
    compose(0, 3);
    edit(0);
    description()->clear();
    EXPECT_EQ(editor->Form.Frame->Caption(), GetLangText(123) + QStringLiteral(" 1: "));
    // Three items without a name: OK is refused, the field is marked, and neither the store nor
    // the callback is reached.
    click(ok());
    EXPECT_TRUE(editor->IsShown());
    EXPECT_TRUE(marked());
    EXPECT_FALSE(done);
    EXPECT_EQ(store().Scenes[0].Name, QStringLiteral("Evening"));

    QTest::keyClicks(description(), QStringLiteral("A very long description indeed"));
    EXPECT_FALSE(marked());
    EXPECT_EQ(description()->text().size(), 20);
    click(ok());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(nameWhenDone, QStringLiteral("A very long descript")); // stored before the callback

    // A scene without items may go without a name.
    compose(3, 0, QString());
    edit(3);
    click(ok());
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(editor->IsShown());
}

TEST_F(SceneContent, AnItemWhoseDeviceIsGoneShowsAsAnEmptySlotAndIsKept)
{
    compose(0, 3);
    store().Scenes[0].Items[1] = {0, 9, 17}; // room 0 has four devices
    edit(0);
    EXPECT_TRUE(editor->Form.lblSA[1]->text().isEmpty());
    EXPECT_TRUE(editor->Form.lblSR[1]->text().isEmpty());
    EXPECT_EQ(leds(editor->Form.imgSL[1]), QStringLiteral("none"));
    // The later item keeps its own slot; the unknown device does not pull it up.
    EXPECT_EQ(editor->Form.lblSA[2]->text(), QStringLiteral("Device 0.2"));
    // It can be replaced through the chooser, which starts on the first device.
    doubleClickSlot(1);
    EXPECT_EQ(editor->Chooser->Devices().CurrentIndex(), 0);
    click(editor->Chooser->Buttons().Form().ButOK);
    EXPECT_EQ(editor->WorkingCopy.Items[1].DeviceIndex, 0);
}

TEST_F(SceneContent, AfterOkTheOverviewShowsTheNewNameAndEmptiness)
{
    TScenesOverzichtHandler scenes(&mainPanel, &buttonPanel, false);
    compose(5, 2, QStringLiteral("Old"));
    scenes.ShowScenes(0);
    doubleClick(scenes.Form.lblS[5]);
    TSceneInhoudHandler& own = *scenes.ContentEditor;
    ASSERT_TRUE(own.IsShown());
    own.Form.edtOmschrijving->setText(QStringLiteral("New"));
    click(own.ButtonHandler->Form().ButOK);
    EXPECT_TRUE(scenes.IsShown());
    EXPECT_EQ(scenes.Form.lblS[5]->text(), QStringLiteral("New"));
    EXPECT_TRUE(scenes.ButtonHandler->Form().ButUitvoeren->isEnabled());

    // Both items deleted: the scene is empty and can no longer be executed.
    doubleClick(scenes.Form.lblS[5]);
    click(own.ButtonHandler->Form().ButWissen);
    // The first deletion moved the second item up into the still selected slot 0, so a second
    // click empties the scene.
    click(own.ButtonHandler->Form().ButWissen);
    click(own.ButtonHandler->Form().ButOK);
    EXPECT_FALSE(scenes.ButtonHandler->Form().ButUitvoeren->isEnabled());

    // annuleren: nothing changes on the overview.
    doubleClick(scenes.Form.lblS[5]);
    own.Form.edtOmschrijving->setText(QStringLiteral("Other"));
    click(own.ButtonHandler->Form().ButExit);
    EXPECT_EQ(scenes.Form.lblS[5]->text(), QStringLiteral("New"));
}

} // namespace
