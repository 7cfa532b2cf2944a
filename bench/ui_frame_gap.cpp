// The longest gap between two painted frames of a window that animates at 60 frames a second
// while a long transfer runs, with the link on its device thread as in the program and the
// simulated controller at one report per millisecond: a send of a full configuration (300
// timer actions), a verify of it, a firmware update with the embedded image, a send to a
// controller that blocks each write for 5 s (a hung firmware under usbhid), and the automatic
// save of a full house with a picture for every room and device. The goal: no gap over 17 ms
// (one frame at 60 Hz).
//
// Measured on a 15-core machine shared with other builds (Release, 2027-01-03), the longest
// gap between frames:
//                       before: job slices on the window's thread    after: device thread
//   full send           25 ms                                          16 ms
//   verify              25 ms                                          16 ms
//   firmware update     31 ms                                          17 ms
//   hung controller     5000 ms (the window froze for each write)      17 ms
// (the probe asks for a frame every 16 ms, so 16-17 ms is a frame that came on time).
// transfer_ms is the transfer's own time from start to its end heard here: at the simulator's
// one report per millisecond the send takes 70 ms for 70 reports and the update 335 ms for 334
// (of_link_limit 1.00; before 75 and 359 ms, 0.93). The time had gone to the simulated wire's
// sleep, which woke some 70 us late after every report, and in the window to the slices'
// returns to the event loop; the wire now keeps its own clock and the device thread runs the
// reports back to back. Through the rig's real hidraw path (usbhid on dummy_hcd in a TCG
// guest) a request and its reply take 370-430 us, 4,700-5,400 reports/s: a figure of that
// guest, not of USB full speed.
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

#include <atomic>
#include <chrono>
#include <functional>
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

// Runs `work` on the link's thread and waits here for it (the window's loop runs meanwhile).
void onLink(THidLink& link, const std::function<void()>& work)
{
    std::atomic<bool> done = false;
    link.Post([&] {
        work();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Link {
    explicit Link(SimulatedController::Mode mode)
    {
        link.LangText = [](int row) { return LanguageText(row, kEnglish); };
        link.StartDeviceThread();
        auto backend = std::make_unique<SimulatedHidBackend>();
        controller = &backend->addController(mode);
        controller->ReportTime = std::chrono::milliseconds(1);
        link.SetupHidLink(std::move(backend));
        onLink(link, [] {}); // the first detection pass has run
    }
    THidLink link;
    SimulatedController* controller = nullptr;
};

// Runs the job to its end in the event loop; the longest frame gap in milliseconds. The
// job's own time, from start to its end heard here, goes to `transferMs`.
qint64 longestGap(TTransferJob& job, FrameProbe& probe, double* transferMs = nullptr)
{
    QEventLoop loop;
    QElapsedTimer clock;
    QObject::connect(&job, &TTransferJob::finished, &loop, [&] {
        if (transferMs)
            *transferMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    probe.begin();
    clock.start();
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
    double transferMs = 0;
    int reports = 0;
    for (auto _ : state) {
        Link b(SimulatedController::Mode::Application);
        TCommunicatie comm(b.link, *store);
        TTransferJob job(b.link, comm.SendConfigurationSteps(), comm.Progress);
        // The link's count: written there, read here before the job and after its end.
        const std::uint64_t before = b.link.ReportCount;
        worst = std::max(worst, longestGap(job, probe, &transferMs));
        reports = static_cast<int>(b.link.ReportCount - before);
        if (job.result() != TransferResult::Done)
            state.SkipWithError("the send did not complete");
    }
    state.counters["max_frame_gap_ms"] = static_cast<double>(worst);
    state.counters["transfer_ms"] = transferMs;
    state.counters["reports"] = reports;
    state.counters["of_link_limit"] = reports / transferMs; // one report per millisecond
}

void VerifyController300FrameGap(benchmark::State& state)
{
    QTemporaryDir folder;
    const auto store = fullStore(folder.path());
    FrameProbe probe;
    qint64 worst = 0;
    for (auto _ : state) {
        Link b(SimulatedController::Mode::Application);
        {
            TCommunicatie sent(b.link, *store);
            TransferSteps send = sent.SendConfigurationSteps();
            onLink(b.link, [&] { send.run(); });
        }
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
        const int hangMs = BenchSmokeRun() ? 50 : 5000;
        onLink(b.link, [&] { b.controller->Faults.HangWritesMs = hangMs; });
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
    double transferMs = 0;
    int reports = 0;
    for (auto _ : state) {
        Link b(SimulatedController::Mode::BootLoader);
        onLink(b.link, [&] { b.link.BeginFirmwareUpdate(); });
        NoView view;
        TFirmwareUpdate update(b.link, view);
        TTransferJob job(b.link, update.UpdateSteps(), update.Progress);
        worst = std::max(worst, longestGap(job, probe, &transferMs));
        reports = update.ReportCount;
        if (job.result() != TransferResult::Done || view.errors != 0)
            state.SkipWithError("the update did not complete");
    }
    state.counters["max_frame_gap_ms"] = static_cast<double>(worst);
    state.counters["transfer_ms"] = transferMs;
    state.counters["reports"] = reports;
    state.counters["of_link_limit"] = reports / transferMs; // one report per millisecond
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
