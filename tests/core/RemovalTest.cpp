/*
 * Deletes devices and rooms from a small store and checks that the rest of the configuration
 * follows: scene items and timer actions aimed at a deleted device go with it, and those aimed at
 * later slots have their index lowered by one. The tests set up references first, call
 * DeleteDevice or DeleteRoom, and then read the same records again. Refused calls must leave the
 * store as it was. The last two tests check the counts that announce a deletion and the sentence
 * made from them.
 */
#include "ConfigFixture.h"
#include "support/TimerActions.h"

#include "core/Removal.h"

#include <functional>

namespace {

// A store with rooms 0..3; rooms 0 and 2 with devices, rooms 1 and 3 without.
class Removal : public ConfigFixture {
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        for (int r = 0; r < 4; ++r) {
            RoomRecord& room = store.Rooms[static_cast<std::size_t>(r)];
            room.Name = QStringLiteral("Room %1").arg(r);
            room.ImageIndex = r;
        }
        // The codes 10 to 15 tie a record to the slot it started in, so a test can tell after a
        // deletion that code 13 in slot 2 came from slot 3.
        for (int d = 0; d < 6; ++d)
            store.Rooms[0].Devices[static_cast<std::size_t>(d)] =
                DeviceRecord{QStringLiteral("Device %1").arg(d), d, 0, 1, 10 + d, 4};
        store.Rooms[2].Devices[0] = DeviceRecord{QStringLiteral("Fan"), 7, 1, 0, 40, 8};
    }

    // Returns the pointer that was added, so a test can read the indexes again after a deletion
    // has rewritten them in the stored action. The time is the same for each call, so only the
    // target tells the actions of a test apart.
    ProgAktiePtr addAction(int room, int device)
    {
        ProgAktiePtr a = TimerAction(room, device, 1, 1, 6, 0);
        store.TimerActions.AddIfAbsent(a);
        return a;
    }

    TLoadSave store{dir.path(), TLoadSave::DamagedFiles::LeaveAlone};
};

// Lists all slots, the empty ones as well, so that a comparison also shows what a deletion leaves
// behind the last item.
std::vector<std::pair<int, int>> targets(const SceneRecord& scene)
{
    std::vector<std::pair<int, int>> items;
    for (const SceneItem& item : scene.Items)
        items.emplace_back(item.RoomIndex, item.DeviceIndex);
    return items;
}

} // namespace

TEST_F(Removal, ADeviceTakesItsSceneItemsAndTimerActionsAlongAndTheLaterDevicesMoveDown)
{
    SceneRecord& scene = store.Scenes[0];
    // Slots 1 and 4 aim at the device to be deleted, slots 2 and 5 at later devices of the same
    // room, slot 0 at an earlier one and slot 3 at another room. The differing commands show
    // whether an item moved as a whole.
    scene.Items[0] = {0, 1, 17};
    scene.Items[1] = {0, 2, 0};
    scene.Items[2] = {0, 3, 5};
    scene.Items[3] = {2, 0, 17};
    scene.Items[4] = {0, 2, 9};
    scene.Items[5] = {0, 5, 17};
    for (std::size_t i = 6; i < scene.Items.size(); ++i)
        scene.Items[i] = {-1, -1, 0};
    const ProgAktiePtr gone = addAction(0, 2);
    const ProgAktiePtr before = addAction(0, 1);
    const ProgAktiePtr moved = addAction(0, 4);
    const ProgAktiePtr otherRoom = addAction(2, 0);
    // Room numbers from 17 on stand for scenes, so this action must keep its number when a device
    // goes.
    const ProgAktiePtr sceneAction = addAction(17, 0);

    ASSERT_TRUE(store.DeleteDevice(0, 2));

    const RoomRecord& room = store.Rooms[0];
    EXPECT_EQ(room.DeviceCount(), 5);
    EXPECT_EQ(room.Devices[2].Name, QStringLiteral("Device 3"));
    EXPECT_EQ(room.Devices[2].Code, 13);
    EXPECT_EQ(room.Devices[4].Name, QStringLiteral("Device 5"));
    // Closing the gap frees slot 15, which has to read as an empty record; its code is then -1,
    // not 0.
    EXPECT_FALSE(room.Devices[15].IsUsed());
    EXPECT_EQ(room.Devices[15].Code, -1);
    // Both items of device 2 are gone; 3 and 5 now read 2 and 4; room 2 is untouched.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {2, 0}, {0, 4}, {-1, -1}, {-1, -1},
                                                       {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                                                       {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    EXPECT_EQ(targets(scene), expected);
    EXPECT_EQ(scene.Items[1].Command, 5) << "an item moves up whole";
    EXPECT_EQ(scene.ItemCount(), 4);

    ASSERT_EQ(store.TimerActions.All.size(), 4u);
    for (const AktieEntry& entry : store.TimerActions.All)
        EXPECT_NE(entry.Aktie, gone);
    EXPECT_EQ(before->DeviceIndex, 1);
    EXPECT_EQ(moved->DeviceIndex, 3);
    EXPECT_EQ(otherRoom->RoomIndex, 2);
    EXPECT_EQ(otherRoom->DeviceIndex, 0);
    EXPECT_EQ(sceneAction->RoomIndex, 17);
}

TEST_F(Removal, TheLastDeviceSlotCanBeRemoved)
{
    // With the room full, no record lies behind slot 15 to be moved into it; the slot still has to
    // become empty, and D14 must stay where it is.
    for (int d = 0; d < kDevicesPerRoom; ++d)
        store.Rooms[1].Devices[static_cast<std::size_t>(d)] = DeviceRecord{QStringLiteral("D%1").arg(d), d, 0, 0, d, 8};
    ASSERT_TRUE(store.DeleteDevice(1, 15));
    EXPECT_EQ(store.Rooms[1].DeviceCount(), 15);
    EXPECT_EQ(store.Rooms[1].Devices[14].Name, QStringLiteral("D14"));
}

TEST_F(Removal, ARoomMovesTheLaterRoomsDownAndEverythingThatPointsAtThem)
{
    store.Scenes[1].Items[0] = {2, 0, 17};
    store.Scenes[1].Items[1] = {0, 3, 0};
    const ProgAktiePtr roomAction = addAction(2, 0);
    const ProgAktiePtr earlier = addAction(0, 3);
    // 17 and 32 are the first and the last scene target. Both are greater than 1, so simply
    // lowering each room number above the deleted one would turn 17 into 16.
    const ProgAktiePtr firstScene = addAction(17, 0);
    const ProgAktiePtr lastScene = addAction(32, 0);

    ASSERT_TRUE(store.DeleteRoom(1));

    EXPECT_EQ(store.RoomCount(), 3);
    EXPECT_EQ(store.Rooms[1].Name, QStringLiteral("Room 2"));
    // The devices travel with their room, which keeps the lowered reference {1, 0} aimed at the
    // Fan.
    EXPECT_EQ(store.Rooms[1].Devices[0].Name, QStringLiteral("Fan"));
    EXPECT_EQ(store.Rooms[2].Name, QStringLiteral("Room 3"));
    const RoomRecord& last = store.Rooms[15];
    EXPECT_FALSE(last.IsUsed());
    for (const DeviceRecord& device : last.Devices) {
        EXPECT_FALSE(device.IsUsed());
        EXPECT_EQ(device.DimLevel, 8);
        EXPECT_EQ(device.Code, -1);
    }
    EXPECT_EQ(store.Scenes[1].Items[0].RoomIndex, 1);
    EXPECT_EQ(store.Scenes[1].Items[1].RoomIndex, 0);
    EXPECT_EQ(roomAction->RoomIndex, 1);
    EXPECT_EQ(earlier->RoomIndex, 0);
    EXPECT_EQ(firstScene->RoomIndex, 17) << "scene targets are not rooms";
    EXPECT_EQ(lastScene->RoomIndex, 32);
    EXPECT_EQ(store.TimerActions.All.size(), 4u);
}

TEST_F(Removal, RefusesWhatWouldLoseOrCorruptData)
{
    store.Scenes[0].Items[0] = {2, 0, 17};
    const ProgAktiePtr fan = addAction(2, 0);
    struct Case {
        const char* what;
        std::function<bool(TLoadSave&)> remove;
    };
    const Case cases[] = {
        {"a room that still has devices", [](TLoadSave& s) { return s.DeleteRoom(2); }},
        {"a room before the first", [](TLoadSave& s) { return s.DeleteRoom(-1); }},
        {"a room after the last", [](TLoadSave& s) { return s.DeleteRoom(kRoomCount); }},
        {"a device of no room", [](TLoadSave& s) { return s.DeleteDevice(kRoomCount, 0); }},
        {"a device before the first", [](TLoadSave& s) { return s.DeleteDevice(0, -1); }},
        {"a device after the last", [](TLoadSave& s) { return s.DeleteDevice(0, kDevicesPerRoom); }},
    };
    // The cases share one store without a reset, since a refused call must change nothing; the
    // checks after each call cover the rooms, the devices and the references.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.remove(store));
        EXPECT_EQ(store.RoomCount(), 4);
        EXPECT_EQ(store.Rooms[0].DeviceCount(), 6);
        EXPECT_EQ(store.Rooms[2].Devices[0].Name, QStringLiteral("Fan"));
        EXPECT_EQ(store.Scenes[0].Items[0].RoomIndex, 2);
        EXPECT_EQ(fan->RoomIndex, 2);
        EXPECT_EQ(store.TimerActions.All.size(), 1u);
    }
}

TEST_F(Removal, TheCountsNameWhatADeletionWouldTakeAlongAndMatchIt)
{
    store.Scenes[0].Items[0] = {0, 2, 17};
    store.Scenes[0].Items[1] = {0, 3, 17};
    store.Scenes[1].Items[0] = {0, 2, 5};
    // The hours 7, 8 and 9 make these three different actions for one device.
    for (int i = 0; i < 3; ++i)
        store.TimerActions.AddIfAbsent(TimerAction(0, 2, 1, 1, 7 + i, 0));
    addAction(0, 1);
    addAction(17, 0);

    struct Case {
        int room, device;
        RemovalCounts expected;
    };
    const Case cases[] = {
        {0, 2, {2, 3}}, // two scenes and three actions
        {0, 1, {0, 1}},
        {0, 3, {1, 0}},
        {0, 5, {0, 0}}, // nothing goes with it
        {2, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        // Each case deletes from its own copy, as a deletion renumbers the devices for the next
        // case. The actions are cloned because the entries hold pointers, and lowering an index
        // through a shared one would change the store as well.
        TLoadSave copy{dir.path(), TLoadSave::DamagedFiles::LeaveAlone};
        copy.Rooms = store.Rooms;
        copy.Scenes = store.Scenes;
        for (const AktieEntry& e : store.TimerActions.All)
            copy.TimerActions.All.push_back({e.Key, e.Aktie->Clone()});
        const RemovalCounts counts = DeviceRemovalCounts(copy, c.room, c.device);
        EXPECT_EQ(counts, c.expected) << c.room << "/" << c.device;
        // The deletion removes exactly what was counted.
        int itemsBefore = 0;
        for (const SceneRecord& s : copy.Scenes)
            itemsBefore += s.ItemCount();
        const std::size_t actionsBefore = copy.TimerActions.All.size();
        ASSERT_TRUE(copy.DeleteDevice(c.room, c.device));
        int itemsAfter = 0;
        for (const SceneRecord& s : copy.Scenes)
            itemsAfter += s.ItemCount();
        EXPECT_EQ(itemsBefore - itemsAfter, counts.SceneItems);
        EXPECT_EQ(static_cast<int>(actionsBefore - copy.TimerActions.All.size()), counts.TimerActions);
    }
    // A room is only removed empty: nothing goes with it.
    EXPECT_TRUE(RoomRemovalCounts(store, 1).Nothing());
}

TEST(RemovalText, OneAndManyInTheFormsOfEachLanguage)
{
    struct Case {
        RemovalCounts counts;
        int language;
        const char* expected;
    };
    // The counts are given as scene items, then timer actions. A zero part is dropped together
    // with its comma, and each part picks its own form: {2, 1} gives the plural items beside the
    // singular action.
    const Case cases[] = {
        {{1, 3}, 1, "Also removed: 1 scene item, 3 timer actions"},
        {{2, 1}, 1, "Also removed: 2 scene items, 1 timer action"},
        {{0, 2}, 1, "Also removed: 2 timer actions"},
        {{1, 0}, 1, "Also removed: 1 scene item"},
        {{1, 2}, 0, "Ook verwijderd: 1 scène-onderdeel, 2 timeracties"},
        {{2, 1}, 2, "Ebenfalls entfernt: 2 Szenenelemente, 1 Timeraktion"},
        // Finnish takes the partitive after numbers above one, Hungarian and Turkish the singular.
        {{1, 4}, 7, "Poistetaan myös: 1 kohtauksen kohde, 4 ajastintoimintoa"},
        {{3, 1}, 8, "Szintén törlődik: 3 jelenetelem, 1 időzítő művelet"},
        {{3, 2}, 9, "Ayrıca silinir: 3 sahne öğesi, 2 zamanlayıcı eylemi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemovalText(c.counts, c.language), QString::fromUtf8(c.expected));
    // With nothing to take along there is no sentence at all, not a bare opening phrase.
    EXPECT_TRUE(RemovalText({0, 0}, 1).isEmpty());
}
