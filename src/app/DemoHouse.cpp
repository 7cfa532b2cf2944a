/*
 * Builds a fixed demo house from tables in the code and turns it into the memory of a simulated
 * controller. WriteDemoHouse fills a store with rooms, devices, pictures, scenes and timer actions
 * and saves it to a folder. WriteDemoController opens another store on that folder and encodes
 * what it holds, so the house has to be written first. The two functions share nothing but the
 * files on disk. Scenes and timer actions refer to rooms and devices by their position in the room
 * table.
 */
#include "app/DemoHouse.h"
#include "core/BuiltInPictures.h"

#include "device/Communicatie.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedController.h"
#include "sun/SunTable.h"

#include <algorithm>

#include <QDir>
#include <QStandardPaths>

namespace {

struct DemoDevice {
    const char* Name;
    int Picture; // built-in device picture
    bool Dimmable;
    // For example, 18 is letter index 2 with number 2: 2 + 16 x (2 - 1).
    int CodeWheel; // -1: a self-learning receiver; else letter index + 16 x (number - 1)
};

struct DemoRoom {
    const char* Name;
    int Picture; // built-in room picture
    std::vector<DemoDevice> Devices;
};

// Makes an action at a clock time; the sun and random helpers below adapt the result. For a scene,
// room carries the scene target and device is 0.
ProgAktiePtr action(int room, int device, int month, int day, int hour, int minute, int command)
{
    auto a = std::make_shared<ProgAktie>();
    a->RoomIndex = room;
    a->DeviceIndex = device;
    a->Month = month;
    a->Day = day;
    a->Hour = hour;
    a->Minute = minute;
    a->Command = static_cast<std::uint8_t>(command);
    return a;
}

} // namespace

std::vector<FileProblem> WriteDemoHouse(const QString& folder)
{
    TLoadSave store(QDir(folder).absolutePath(), TLoadSave::DamagedFiles::LeaveAlone);
    // A house already in the folder must not mix with the demo, so its rooms, scenes, actions and
    // pictures go before the new ones are filled in.
    store.ClearRoomsAndScenes();
    store.TimerActions.All.clear();
    store.RuimteImageList.Clear();
    store.AppImageList.Clear();
    store.CustomRuimteImageList.Clear();
    store.CustomAppImageList.Clear();
    // The Picture numbers in the table below index these two lists, so they are filled before any
    // room is built.
    BuiltInPictures::FillEmpty(store.RuimteImageList, PictureLibrary::Rooms);
    BuiltInPictures::FillEmpty(store.AppImageList, PictureLibrary::Devices);

    // The order matters: scenes and timer actions address these entries by position, so a new room
    // or device belongs at the end of its list. Moving one would silently point them at another
    // device.
    const std::vector<DemoRoom> rooms = {
        {"Living room", 0, {{"Ceiling lamp", 1, true, -1}, {"Floor lamp", 12, true, -1}, {"Television", 21, false, 0},
                            {"Reading lamp", 14, true, -1}, {"Ceiling fan", 22, false, 1}}},
        {"Kitchen", 12, {{"Spots", 5, true, -1}, {"Pendant lamp", 9, true, -1}}},
        {"Dining room", 20, {{"Chandelier", 3, true, -1}, {"Wall lamps", 17, true, -1}}},
        {"Bedroom", 6, {{"Bedside lamp", 13, true, -1}, {"Wall lamp", 16, false, -1}}},
        {"Study", 24, {{"Desk lamp", 11, true, -1}}},
        {"Garden", 31, {{"Path lights", 28, false, 18}, {"Pond pump", 31, false, 19}, {"Floodlight", 30, false, -1}}},
        {"Terrace", 30, {{"Awning", 23, false, 2}, {"Lantern", 26, false, -1}}},
    };
    // Learned codes stay clear of the code-wheel codes used above.
    int nextLearnedCode = 32;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        RoomRecord& room = store.Rooms[r];
        room.Name = QString::fromUtf8(rooms[r].Name);
        const TilePicture& roomPicture = store.RuimteImageList.At(rooms[r].Picture);
        // The record keeps the index in the custom list, as returned by Add, and not the built-in
        // picture number.
        room.ImageIndex = store.CustomRuimteImageList.Add(roomPicture.Image, roomPicture.Key);
        for (std::size_t d = 0; d < rooms[r].Devices.size(); ++d) {
            const DemoDevice& demo = rooms[r].Devices[d];
            DeviceRecord& device = room.Devices[d];
            device.Name = QString::fromUtf8(demo.Name);
            const TilePicture& picture = store.AppImageList.At(demo.Picture);
            device.ImageIndex = store.CustomAppImageList.Add(picture.Image, picture.Key);
            device.IsCodeWheel = demo.CodeWheel >= 0 ? 1 : 0;
            // A code-wheel device is stored as not dimmable, whatever its table entry says.
            device.IsDimmable = demo.CodeWheel < 0 && demo.Dimmable ? 1 : 0;
            // Only self-learning receivers use up a number: the ceiling lamp gets 32, the floor
            // lamp 33, the television keeps its wheel code 0 and the reading lamp gets 34.
            device.Code = demo.CodeWheel >= 0 ? demo.CodeWheel : nextLearnedCode++;
            device.DimLevel = 8;
        }
    }

    // Writes the items from slot 0 on and leaves the later slots as the clearing above left them.
    // The list must not be longer than the scene has slots.
    const auto scene = [&](int index, const char* name, std::vector<SceneItem> items) {
        SceneRecord& s = store.Scenes[static_cast<std::size_t>(index)];
        s.Name = QString::fromUtf8(name);
        for (std::size_t i = 0; i < items.size(); ++i)
            s.Items[i] = items[i];
    };
    // Each item starts with the room and device positions: {2, 1, 5} is the wall lamps in the
    // dining room.
    scene(0, "Evening", {{0, 0, 6}, {0, 1, 10}, {0, 2, 17}, {0, 3, 12}, {0, 4, 0}, {2, 1, 5}, {6, 1, 17}});
    scene(1, "Dinner", {{2, 0, 12}, {2, 1, 8}, {1, 0, 4}, {0, 0, 3}});
    scene(2, "Movie night", {{0, 0, 2}, {0, 1, 0}, {0, 2, 17}, {0, 3, 0}, {1, 0, 1}});
    scene(3, "Garden party", {{5, 0, 17}, {5, 2, 17}, {6, 1, 17}, {6, 0, 17}, {2, 0, 10}});
    scene(4, "Good morning", {{3, 0, 10}, {1, 0, 17}, {1, 1, 12}, {4, 0, 16}});
    scene(5, "Good night", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {1, 0, 0}, {1, 1, 0},
                            {2, 0, 0}, {2, 1, 0}, {3, 0, 4}, {3, 1, 0}, {5, 0, 0}, {5, 2, 0}});
    scene(6, "Away", {{0, 1, 8}, {3, 1, 17}, {5, 0, 17}});
    scene(7, "Reading", {{0, 3, 16}, {4, 0, 14}});
    // With 128 added the day is a set of weekdays, one bit each: 255 is 128 plus all seven bits.
    // Below 128 it is a date, like the 31 of the New Year's Eve action.
    const int everyDay = 255;
    const int weekdays = 128 + 2 + 4 + 8 + 16 + 32;
    const int weekend = 128 + 1 + 64;
    // One past December, so it cannot be mistaken for a real month.
    const int everyMonth = 13;
    // The garden party, scene 3, is therefore target 20, well above the room indexes 0 to 6.
    const int scene0 = 17; // scene targets are 17 + the scene index
    // Hour 24 lies outside the clock and marks a time that follows the sun; it replaces the hour
    // given to action. The offset counts minutes, with sunrise at 60 and sunset at 180, so 165 is
    // 15 minutes before sunset and 90 is 30 minutes after sunrise.
    const auto sun = [](ProgAktiePtr a, int offset) {
        a->Hour = 24;
        a->SunOffset = offset;
        return a;
    };
    const auto random = [](ProgAktiePtr a) {
        a->IsRandom = 1;
        return a;
    };
    std::vector<ProgAktiePtr> actions = {
        // Living room: light in the morning on working days, dimmed at dusk, off at night.
        action(0, 0, everyMonth, weekdays, 7, 0, 8),
        sun(action(0, 0, everyMonth, everyDay, 0, 0, 12), 165),   // 15 minutes before sunset
        action(0, 0, everyMonth, everyDay, 23, 30, 0),
        random(action(0, 1, everyMonth, everyDay, 19, 0, 10)),    // someone seems to be home
        action(0, 1, everyMonth, everyDay, 23, 45, 0),
        action(0, 2, 12, 31, 23, 55, 17),                         // New Year's Eve
        // Kitchen: coffee time.
        action(1, 0, everyMonth, weekdays, 6, 45, 17),
        action(1, 0, everyMonth, weekdays, 8, 15, 0),
        action(1, 1, everyMonth, weekend, 8, 30, 12),
        // Bedroom: a gentle wake-up light in winter, a random lamp on holidays.
        sun(action(3, 0, 1, weekdays, 0, 0, 4), 40),              // 20 minutes before sunrise
        sun(action(3, 0, 2, weekdays, 0, 0, 4), 40),
        random(action(3, 0, 8, everyDay, 22, 0, 6)),
        // Garden and terrace follow the sun.
        sun(action(5, 0, everyMonth, everyDay, 0, 0, 17), 195),   // 15 minutes after sunset
        action(5, 0, everyMonth, everyDay, 23, 0, 0),
        sun(action(5, 1, 6, everyDay, 0, 0, 17), 90),             // 30 minutes after sunrise
        sun(action(5, 1, 6, everyDay, 0, 0, 0), 180),             // at sunset
        sun(action(5, 2, everyMonth, everyDay, 0, 0, 0), 60),     // at sunrise
        action(6, 0, 7, weekend, 12, 0, 17),
        action(6, 0, 7, weekend, 19, 30, 0),
        // Scenes: the evening scene at dusk, all off at night, a garden party in summer.
        sun(action(scene0 + 0, 0, everyMonth, everyDay, 0, 0, 18), 170),
        action(scene0 + 2, 0, everyMonth, everyDay, 0, 30, 18),
        action(scene0 + 3, 0, 7, 128 + 64, 20, 0, 18),
        action(scene0 + 1, 0, 12, 24, 18, 0, 18),
    };
    for (const ProgAktiePtr& a : actions)
        store.TimerActions.AddIfAbsent(a);

    store.CodeWheels = 0;
    store.ShowHints = 1;
    return store.SaveAll();
}

QString DemoFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("omnivel/demo"));
}

// Encodes scenes, timers and sun times from the saved house and copies them into a fresh
// controller, without any transfer.
bool WriteDemoController(const QString& folder, const QString& statePath, QString* error)
{
    TLoadSave house(folder, TLoadSave::DamagedFiles::LeaveAlone);
    // The images come from the house alone; no report goes over this link.
    THidLink unused;
    TCommunicatie images(unused, house);
    // Both images must be built before the copies below, which take whatever the buffers hold.
    images.BuildSceneImage();
    images.EncodeTimerImage();
    tsunrise sun;
    // The sun times depend on the location stored with the house.
    BuildSunTable(sun, house.Location);

    SimulatedController controller;
    // std::copy checks no sizes: each controller memory must be at least as long as its image.
    std::copy(images.SceneImage.begin(), images.SceneImage.end(), controller.SceneMemory.begin());
    std::copy(images.TimerImage.begin(), images.TimerImage.end(), controller.TimerMemory.begin());
    std::copy(sun.SunTable.begin(), sun.SunTable.end(), controller.SunMemory.begin());
    // Set before saveState, which is given no path of its own.
    controller.StatePath = statePath;
    return controller.saveState(error);
}
