// Loading and saving a full configuration: 16 rooms of 16 devices, 16 full scenes,
// 300 timer actions, 64 library pictures and 256 custom pictures.
#include "BenchMain.h"
#include "core/LoadSave.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A plain colour with a rectangle, both worked out from the seed: seed 1 fills with 7, 13, 29.
// Seeds 256 apart give the same picture, so the device pictures, with seeds 0 to 255, all differ.
QImage picture(int seed)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(qRgb(seed * 7 % 256, seed * 13 % 256, seed * 29 % 256));
    QPainter painter(&image);
    painter.fillRect(10, 10, 60, 40, QColor(seed % 256, 200, 100));
    return image;
}

void fill(TLoadSave& store)
{
    for (int r = 0; r < kRoomCount; ++r) {
        RoomRecord& room = store.Rooms[static_cast<std::size_t>(r)];
        room.Name = QStringLiteral("Room %1 with a long name").arg(r);
        // The record keeps only the number that Add returns, so the picture has to be in the list
        // first.
        room.ImageIndex = store.CustomRuimteImageList.Add(picture(r));
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
            device.Name = QStringLiteral("Device %1.%2").arg(r).arg(d);
            device.ImageIndex = store.CustomAppImageList.Add(picture(r * 16 + d));
            device.Code = r * 16 + d;
            device.DimLevel = 8;
        }
    }
    for (int s = 0; s < kSceneCount; ++s) {
        store.Scenes[static_cast<std::size_t>(s)].Name = QStringLiteral("Scene %1").arg(s);
        for (int i = 0; i < kSceneItemCount; ++i)
            store.Scenes[static_cast<std::size_t>(s)].Items[static_cast<std::size_t>(i)] = {s, i, 17};
    }
    for (int i = 0; i < kMaxTimerActions; ++i) {
        auto a = std::make_shared<ProgAktie>();
        a->RoomIndex = i % 16;
        a->DeviceIndex = (i / 16) % 16;
        a->Month = 13;
        a->Day = 255;
        a->Hour = i % 24;
        a->Minute = i % 60;
        a->Command = 17;
        // Goes straight into the list in the order of the loop, with the key taken once all fields
        // are set.
        store.TimerActions.All.push_back({a->SortKey(), a});
    }
    for (int i = 0; i < 32; ++i) {
        store.RuimteImageList.Add(picture(1000 + i));
        store.AppImageList.Add(picture(2000 + i));
    }
    // 256 device pictures above plus 16 room pictures; top the room list up to 256 too.
    while (store.CustomRuimteImageList.Count() < 256)
        store.CustomRuimteImageList.Add(picture(3000 + store.CustomRuimteImageList.Count()));
}

} // namespace

// The store is filled once, outside the timing, and each pass saves the same content over the
// files of the last.
static void BM_SaveAll(benchmark::State& state)
{
    QTemporaryDir dir;
    TLoadSave store(dir.path());
    fill(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.SaveAll());
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond);

static void BM_LoadAll(benchmark::State& state)
{
    QTemporaryDir dir;
    {
        // The writing store lives in a block of its own, so it is gone before the loop and each
        // load starts from the saved files.
        TLoadSave store(dir.path());
        fill(store);
        store.SaveAll();
    }
    for (auto _ : state) {
        // Constructing the store is the load being measured. Destroying it at the end of each pass
        // is timed as well.
        TLoadSave store(dir.path());
        benchmark::DoNotOptimize(store.TimerActions.All.size());
    }
}
// With no fixed number of iterations, the library chooses how many passes it needs for a steady
// figure.
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunCoreBenchmarks(argc, argv);
}
