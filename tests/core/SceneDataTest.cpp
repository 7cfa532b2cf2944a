/*
 * Checks the rules for editing the item list of a scene: items stay packed from slot 0, so a
 * deletion moves the later ones up and an addition goes directly behind the last, and an item may
 * be set only to a device that exists. The fixture builds a fresh store with three rooms for its
 * tests, and helpers fill a scene and read it back up to its end. Further tests cover scene names,
 * captions and dim commands on targets that cannot dim.
 */
#include "ConfigFixture.h"

#include "core/ConfigRules.h"
#include "core/SceneData.h"

#include <vector>

namespace {

class SceneData : public ConfigFixture {
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        store = std::make_unique<TLoadSave>(dir.path());
        // Room 0 with devices 0..3, room 1 with devices 0..1, room 2 without devices.
        const int devices[] = {4, 2, 0};
        // Rooms 3 and up get no name here; the tests count on them as rooms that do not exist.
        for (int r = 0; r < 3; ++r) {
            RoomRecord& room = store->Rooms[static_cast<std::size_t>(r)];
            room.Name = QStringLiteral("Room %1").arg(r);
            room.ImageIndex = r;
            for (int d = 0; d < devices[r]; ++d) {
                DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
                device.Name = QStringLiteral("Device %1.%2").arg(r).arg(d);
                device.ImageIndex = d;
                device.Code = 16 * r + d;
            }
        }
    }

    // The targets and commands of the scene's list, up to its end.
    static std::vector<std::vector<int>> items(const SceneRecord& scene)
    {
        std::vector<std::vector<int>> list;
        for (int i = 0; i < scene.ItemCount(); ++i) {
            const SceneItem& item = scene.Items[static_cast<std::size_t>(i)];
            list.push_back({item.RoomIndex, item.DeviceIndex, item.Command});
        }
        return list;
    }

    // Empties all slots first, so nothing of an earlier list stays behind a shorter one. The list
    // must not be longer than Items, as the index is not checked.
    static void fill(SceneRecord& scene, const std::vector<SceneItem>& list)
    {
        for (SceneItem& item : scene.Items)
            item = kEmptySceneItem;
        for (std::size_t i = 0; i < list.size(); ++i)
            scene.Items[i] = list[i];
    }

    std::unique_ptr<TLoadSave> store;
};

TEST_F(SceneData, DeletingAnItemMovesTheLaterOnesUp)
{
    SceneRecord scene;
    fill(scene, {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {1, 0, 5}});
    DeleteSceneItem(scene, 2);
    EXPECT_EQ(items(scene), (std::vector<std::vector<int>>{{0, 0, 1}, {0, 1, 2}, {0, 3, 4}, {1, 0, 5}}));
    EXPECT_EQ(scene.Items[15].DeviceIndex, -1);

    // The first empty item, or one outside the list: nothing changes.
    DeleteSceneItem(scene, 4);
    DeleteSceneItem(scene, 16);
    DeleteSceneItem(scene, -1);
    EXPECT_EQ(scene.ItemCount(), 4);

    // A full scene: the last slot becomes empty and keeps its command.
    for (int i = 0; i < kSceneItemCount; ++i)
        scene.Items[static_cast<std::size_t>(i)] = {0, i % 4, i};
    // Slot 0 is overwritten by the item with command 1, and so on up to slot 14. A slot counts as
    // empty by its room and device numbers, so the old command 15 may stay in the last one.
    DeleteSceneItem(scene, 0);
    EXPECT_EQ(scene.ItemCount(), 15);
    EXPECT_EQ(scene.Items[0].Command, 1);
    EXPECT_EQ(scene.Items[15].RoomIndex, -1);
    EXPECT_EQ(scene.Items[15].Command, 15);
}

TEST_F(SceneData, SettingAnItemKeepsTheListCompactAndNamesAnExistingDevice)
{
    struct Case {
        const char* name;
        int index;
        SceneItem item;
        bool accepted;
    };
    // The scene starts with two items, so index 0 replaces, index 2 appends and index 3 would
    // leave slot 2 empty. The commands 18 and -1 lie just outside the range 0 to 17.
    const Case cases[] = {
        {"replace an item", 0, {1, 1, 17}, true},
        {"append at the end", 2, {0, 3, 8}, true},
        {"past the end leaves a gap", 3, {0, 3, 8}, false},
        {"a device slot that is empty", 2, {1, 2, 17}, false},
        {"a room without devices", 2, {2, 0, 17}, false},
        {"a room that does not exist", 2, {5, 0, 17}, false},
        {"an empty item", 2, {-1, -1, 0}, false},
        {"command above on", 2, {0, 0, 18}, false},
        {"negative command", 2, {0, 0, -1}, false},
        {"index 16", 16, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRecord scene;
        fill(scene, {{0, 0, 0}, {0, 1, 17}});
        const SceneRecord before = scene;
        QString why;
        EXPECT_EQ(SetSceneItem(*store, scene, c.index, c.item, &why), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(scene.Items[static_cast<std::size_t>(c.index)].DeviceIndex, c.item.DeviceIndex);
            EXPECT_TRUE(why.isEmpty());
        } else {
            EXPECT_EQ(items(scene), items(before));
            EXPECT_FALSE(why.isEmpty());
        }
    }
}

TEST_F(SceneData, AnItemNamesADeviceOnlyWhileItExists)
{
    EXPECT_NE(SceneItemDevice(*store, {0, 3, 17}), nullptr);
    EXPECT_EQ(SceneItemDevice(*store, {0, 4, 17}), nullptr);
    EXPECT_EQ(SceneItemDevice(*store, {2, 0, 17}), nullptr);
    EXPECT_EQ(SceneItemDevice(*store, {-1, -1, 0}), nullptr);
    EXPECT_EQ(SceneItemDevice(*store, {0, -1, 0}), nullptr);
    EXPECT_EQ(SceneItemDevice(*store, {16, 0, 0}), nullptr);
    // Behind a gap in the rooms lies no room.
    store->Rooms[4].Name = QStringLiteral("Left over");
    store->Rooms[4].Devices[0].Name = QStringLiteral("Left over");
    // Room 3 has no name, so the rooms end there, and room 4 does not count even though it and its
    // device have names.
    EXPECT_EQ(SceneItemDevice(*store, {4, 0, 17}), nullptr);

    SceneRecord scene;
    fill(scene, {});
    EXPECT_TRUE(IsSceneEmpty(scene));
    fill(scene, {{0, 4, 17}});
    EXPECT_FALSE(IsSceneEmpty(scene)); // an item that names nothing is still an item
}

TEST_F(SceneData, NamesAndCaptions)
{
    EXPECT_EQ(StoredSceneName(QString(40, QLatin1Char('x'))).size(), 30);
    EXPECT_EQ(StoredSceneName(QStringLiteral("Evening")), QStringLiteral("Evening"));
    // The caption counts from 1, so index 0 shows as 1 and index 15 as 16. An empty name keeps the
    // colon and the space.
    EXPECT_EQ(SceneCaption(QStringLiteral("scene"), 0, QStringLiteral("Evening")), QStringLiteral("scene 1: Evening"));
    EXPECT_EQ(SceneCaption(QStringLiteral("scene"), 15, QString()), QStringLiteral("scene 16: "));
}

} // namespace

TEST(CommandOnNewTarget, ADimLevelOnATargetThatCannotDimBecomesNone)
{
    constexpr int kNone = 18;
    struct Case {
        int command;
        bool canDim;
        int expected;
    };
    const Case cases[] = {
        {5, false, kNone}, {1, false, kNone}, {16, false, kNone}, // dim levels need a dimmer
        {5, true, 5},      {16, true, 16},                        // kept on a dimmer
        {0, false, 0},     {17, false, 17},  {kNone, false, kNone}, // on, off, not chosen: any target
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigRules::CommandForTarget(c.command, c.canDim, kNone), c.expected)
            << c.command << (c.canDim ? " on a dimmer" : " on a switch");
        // A command fits exactly when the change of target would leave it alone: 5 on a switch
        // becomes 18 and does not fit, 18 itself stays 18 and does.
        EXPECT_EQ(ConfigRules::CommandFitsTarget(c.command, c.canDim), c.expected == c.command);
    }
}

TEST_F(SceneData, DimCommandsOnReceiversThatCannotDimAreNamed)
{
    store->Rooms[0].Devices[1].IsDimmable = 1;
    // Item 1 only switches on and item 2 dims the one dimmer, so item 3 is the one to be reported.
    fill(store->Scenes[0], {{0, 0, 17}, {0, 1, 9}, {0, 2, 4}});
    auto dims = std::make_shared<ProgAktie>();
    dims->RoomIndex = 1;
    dims->DeviceIndex = 1;
    dims->Command = 5;
    auto runsScene = std::make_shared<ProgAktie>();
    // Number 17 aims at a scene, which is no receiver to compare the dim level with, so this
    // action must not be reported.
    runsScene->RoomIndex = 17;
    runsScene->Command = 5;
    store->TimerActions.All = {{dims->SortKey(), dims}, {runsScene->SortKey(), runsScene}};

    // The messages count from 1: device slot 2 of room 0 reads room 1 device 3.
    EXPECT_EQ(ConfigRules::CommandProblems(*store),
              (QStringList{QStringLiteral("scene 1 item 3: dim 4 on room 1 device 3 ('Device 0.2'), which cannot dim"),
                           QStringLiteral("timer action 1: dim 5 on room 2 device 2 ('Device 1.1'), which cannot dim")}));
}
