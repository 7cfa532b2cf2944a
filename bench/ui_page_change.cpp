// Page and room changes of the overview with 16 rooms of 16 devices, all with pictures.
#include "WidgetBenchMain.h"
#include "core/LoadSave.h"
#include "ui/rooms/RuimteAppUIHandler.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// The overview with a full store behind it, in panels that stand in for the main window.
// `overview` is declared last, so it is destroyed before the panels it was given.
struct OverviewOnScreen {
    OverviewOnScreen()
    {
        // Must come before ReloadLoadSave, so that the store is made for the temporary folder and
        // not for the user's own configuration.
        qputenv("OMNIVEL_CONFIG_DIR", dir.path().toLocal8Bit());
        // The handler is not given a store, so the rooms are filled into the program's own one
        // before it is built.
        TLoadSave& store = *ReloadLoadSave();
        QImage picture(130, 80, QImage::Format_RGB32);
        for (int r = 0; r < kRoomCount; ++r) {
            // Steps of 20 keep the hue below 360: room 15 gets 300.
            picture.fill(QColor::fromHsv(r * 20, 120, 200));
            RoomRecord& room = store.Rooms[static_cast<std::size_t>(r)];
            room.Name = QStringLiteral("Room %1").arg(r);
            room.ImageIndex = store.CustomRuimteImageList.Add(picture);
            for (int d = 0; d < kDevicesPerRoom; ++d) {
                DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
                device.Name = QStringLiteral("Device %1").arg(d);
                device.ImageIndex = store.CustomAppImageList.Add(picture);
                device.Code = r * 16 + d;
            }
        }
        mainPanel.resize(598, 504);
        buttonPanel.resize(150, 500);
        overview = std::make_unique<TRuimteUIHandler>(&mainPanel, &buttonPanel);
        overview->ShowOverview();
        mainPanel.show();
    }
    QTemporaryDir dir;
    QWidget mainPanel;
    QWidget buttonPanel;
    std::unique_ptr<TRuimteUIHandler> overview;
};

} // namespace

static void BM_RoomsPageChange(benchmark::State& state)
{
    OverviewOnScreen screen;
    int page = 0;
    for (auto _ : state) {
        // Goes 1, 2, 3, 0 and round again, so each pass really changes the page.
        page = (page + 1) % 4;
        screen.overview->GoToPage(page);
        QApplication::processEvents(); // the repaint that follows
    }
}
BENCHMARK(BM_RoomsPageChange)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
