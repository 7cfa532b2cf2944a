// The picture picker on a folder of 2,000 photos (1600 x 1200 JPEGs, made once at start):
// how soon the first screenful of thumbnails shows, how long until every thumbnail is
// there, and the peak memory of the process.
#include "BenchRuns.h"
#include "WidgetBenchMain.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/PickerForm.h"
#include "ui/rooms/ThumbnailModel.h"
#include "ui/controls/RoundPanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

// Twenty in a smoke run, which only shows that the benchmark runs.
const int kPhotoCount = BenchSmokeRun() ? 20 : 2000;

// The highest resident size of this process so far, or -1 when it cannot be read. It can only
// grow, so the memory of one step shows only where it goes beyond the peak before it.
long peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The first call makes the photos, which takes long, so it must come before any timing. Later
// calls return the same folder, which is removed when the program ends.
QString photoFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        QImage photo(1600, 1200, QImage::Format_RGB32);
        for (int i = 0; i < kPhotoCount; ++i) {
            // Different content each time, so no decoder can take a shortcut.
            photo.fill(QColor::fromHsv((i * 7) % 360, 160, 200));
            QPainter p(&photo);
            p.setPen(QPen(Qt::black, 9));
            p.drawLine(0, i % 1200, 1600, 1200 - i % 1200);
            // Hue, line and ellipse repeat after 360, 1200, 400 and 300 photos, so together only
            // after 3,600: none of the 2,000 is the same as another.
            p.drawEllipse(QPoint(800, 600), 100 + i % 400, 80 + i % 300);
            p.end();
            // Four digits with leading zeros (photo0007.jpg) make the order of the names that of
            // the numbers.
            photo.save(dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), "JPG", 85);
        }
        return true;
    }();
    (void)made;
    return dir.path();
}

// Goes down the rows until the first one outside the viewport and fails on a visible one that is
// still pending. With no visible row it is false too, so an empty list does not pass as ready.
bool firstScreenfulReady(const TPickerForm& form)
{
    QListView* list = form.AdvSmoothImageListBox1;
    const TThumbnailModel* model = form.Thumbnails();
    const QRect view = list->viewport()->rect();
    int visible = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!list->visualRect(model->index(row)).intersects(view))
            break;
        ++visible;
        if (model->StateAt(row) == TThumbnailModel::Pending)
            return false;
    }
    return visible > 0;
}

// Runs the event loop until `done` holds; false when the time ran out.
template <typename Done>
bool waitFor(Done done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        // The short sleep keeps the wait from spinning; the measured times can be late by about
        // this much and the millisecond above.
        QThread::usleep(200);
    }
    return true;
}

} // namespace

static void BM_PickerFolderOf2000Photos(benchmark::State& state)
{
    const QString folder = photoFolder();
    // Taken after the photos are made, because drawing and saving them raises the peak as well.
    const long memoryBefore = peakMemoryKiB();
    double firstMs = 0;
    double completeMs = 0;
    for (auto _ : state) {
        TPickerForm form;
        form.imagePickPanel->show();
        // The panel is shown and laid out before the clock starts, so this is not timed and the
        // viewport has its size when the visible rows are looked for.
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        form.CurrentFolder = folder;
        form.LoadFolder();
        if (!waitFor([&form] { return firstScreenfulReady(form); }, 60000))
            state.SkipWithError("the first thumbnails did not come");
        firstMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!waitFor([&form] { return form.Thumbnails()->IsComplete(); }, 600000))
            state.SkipWithError("the thumbnails did not all come");
        // Read from the same clock as the first screenful, so this time includes that one.
        completeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        // The library wants seconds here: 2,500 ms is passed as 2.5.
        state.SetIterationTime(completeMs / 1000.0);
    }
    state.counters["first_screenful_ms"] = firstMs;
    state.counters["complete_ms"] = completeMs;
    state.counters["peak_memory_MiB"] = static_cast<double>(peakMemoryKiB()) / 1024.0;
    state.counters["peak_growth_MiB"] = static_cast<double>(peakMemoryKiB() - memoryBefore) / 1024.0;
}
// Manual time leaves out building the form. There is one iteration because the peak cannot be
// reset: a second pass would start from that of the first.
BENCHMARK(BM_PickerFolderOf2000Photos)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
