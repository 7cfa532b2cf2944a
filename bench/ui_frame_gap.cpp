// The longest gap between two painted frames of a window that animates at 60 frames a second
// while a long transfer runs as a job from the event loop, with the simulated controller at one
// report per millisecond: a send of a full configuration (300 timer actions) and a firmware
// update with the embedded image, and the automatic save of a full house with a picture for
// every room and device. The window should never wait more than 50 ms.
#include "WidgetBenchMain.h"
#include "BenchRuns.h"
#include "FullStore.h"

#include "core/HouseAutoSave.h"
#include "core/Language.h"
#include "core/LoadSave.h"
#include "device/Communicatie.h"
#include "device/FirmwareUpdate.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"
#include "device/TransferJob.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Asks for a frame every 16 ms and notes the longest time between two painted ones.
class FrameProbe : public QWidget {
public:
    FrameProbe()
    {
        resize(200, 100);
        m_ticker.setInterval(16);
        connect(&m_ticker, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        show();
    }
    void begin()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_ticker.start();
    }
    qint64 end()
    {
        m_ticker.stop();
        return m_longest;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_clock.isValid())
            return;
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

class NoView : public FirmwareUpdateView {
public:
    void setTitle(const QString&) override {}
    void setLabel1(const QString&) override {}
    void setLabel2(const QString&) override {}
    void setProgressVisible(bool) override {}
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void setQuitEnabled(bool) override {}
    void setNote(const QString&) override {}
    void showError(const QString&) override { ++errors; }
    void repaintNow() override {}
    int errors = 0;
};

struct Link {
    explicit Link(SimulatedController::Mode mode)
    {
        link.LangText = [](int row) { return LanguageText(row, kEnglish); };
        auto backend = std::make_unique<SimulatedHidBackend>();
        controller = &backend->addController(mode);
        controller->ReportTime = std::chrono::milliseconds(1);
        link.SetupHidLink(std::move(backend));
    }
    THidLink link;
    SimulatedController* controller = nullptr;
};

// Runs the job to its end in the event loop; the longest frame gap in milliseconds.
qint64 longestGap(TTransferJob& job, FrameProbe& probe)
{
    QEventLoop loop;
    QObject::connect(&job, &TTransferJob::finished, &loop, &QEventLoop::quit);
    probe.begin();
    job.start();
    loop.exec();
    return probe.end();
}

void SendConfiguration300FrameGap(benchmark::State& state)
{
    QTemporaryDir folder;
    const auto store = fullStore(folder.path());
    FrameProbe probe;
    qint64 worst = 0;
    for (auto _ : state) {
        Link b(SimulatedController::Mode::Application);
        TCommunicatie comm(b.link, *store);
        TTransferJob job(b.link, comm.SendConfigurationSteps(), comm.Progress);
        worst = std::max(worst, longestGap(job, probe));
        if (job.result() != TransferResult::Done)
            state.SkipWithError("the send did not complete");
    }
    state.counters["max_frame_gap_ms"] = static_cast<double>(worst);
}

void VerifyController300FrameGap(benchmark::State& state)
{
    QTemporaryDir folder;
    const auto store = fullStore(folder.path());
    FrameProbe probe;
    qint64 worst = 0;
    for (auto _ : state) {
        Link b(SimulatedController::Mode::Application);
        TCommunicatie(b.link, *store).SendConfiguration();
        TCommunicatie comm(b.link, *store);
        TTransferJob job(b.link, comm.VerifyControllerSteps(), comm.Progress);
        worst = std::max(worst, longestGap(job, probe));
        if (job.result() != TransferResult::Done)
            state.SkipWithError("the verify did not find what was sent");
    }
    state.counters["max_frame_gap_ms"] = static_cast<double>(worst);
}

// A controller that stays plugged in and stops taking reports, as a hung firmware under
// usbhid does: each write blocks 5 s and fails. A send starts on it and ends cut off.
void HungControllerFrameGap(benchmark::State& state)
{
    QTemporaryDir folder;
    const auto store = fullStore(folder.path());
    FrameProbe probe;
    qint64 worst = 0;
    for (auto _ : state) {
        Link b(SimulatedController::Mode::Application);
        b.controller->Faults.HangWritesMs = BenchSmokeRun() ? 50 : 5000;
        TCommunicatie comm(b.link, *store);
        TTransferJob job(b.link, comm.SendConfigurationSteps(), comm.Progress);
        worst = std::max(worst, longestGap(job, probe));
        if (job.result() != TransferResult::LinkLost)
            state.SkipWithError("the send on a hung controller was not cut off");
    }
    state.counters["max_frame_gap_ms"] = static_cast<double>(worst);
}

void FirmwareUpdateFrameGap(benchmark::State& state)
{
    FrameProbe probe;
    qint64 worst = 0;
    for (auto _ : state) {
        Link b(SimulatedController::Mode::BootLoader);
        b.link.BeginFirmwareUpdate();
        NoView view;
        TFirmwareUpdate update(b.link, view);
        TTransferJob job(b.link, update.UpdateSteps(), update.Progress);
        worst = std::max(worst, longestGap(job, probe));
        if (job.result() != TransferResult::Done || view.errors != 0)
            state.SkipWithError("the update did not complete");
    }
    state.counters["max_frame_gap_ms"] = static_cast<double>(worst);
}

void AutoSaveFullHouseFrameGap(benchmark::State& state)
{
    QTemporaryDir folder;
    const auto store = fullStore(folder.path());
    QImage picture(130, 80, QImage::Format_RGB32);
    for (int i = 0; i < kRoomCount * kDevicesPerRoom; ++i) {
        picture.fill(qRgb(i % 256, 90, 30));
        store->CustomAppImageList.Add(picture);
    }
    for (int r = 0; r < kRoomCount; ++r)
        store->CustomRuimteImageList.Add(picture);
    HouseAutoSave autoSave([&store] { return store.get(); });
    autoSave.DelayMs = 0;
    autoSave.Adopt();
    FrameProbe probe;
    qint64 worst = 0;
    int round = 0;
    for (auto _ : state) {
        store->Rooms[0].Name = QStringLiteral("Saved %1").arg(++round);
        QEventLoop loop;
        QObject::connect(&autoSave, &HouseAutoSave::Saved, &loop, &QEventLoop::quit);
        QObject::connect(&autoSave, &HouseAutoSave::SaveFailed, &loop, &QEventLoop::quit);
        probe.begin();
        autoSave.Touch();
        loop.exec();
        worst = std::max(worst, probe.end());
    }
    state.counters["max_frame_gap_ms"] = static_cast<double>(worst);
}

BENCHMARK(SendConfiguration300FrameGap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchIterations(3));
BENCHMARK(VerifyController300FrameGap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchIterations(3));
BENCHMARK(HungControllerFrameGap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(FirmwareUpdateFrameGap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchIterations(2));
BENCHMARK(AutoSaveFullHouseFrameGap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchIterations(5));

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
