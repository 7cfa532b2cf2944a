// Reports and time of the three long transfers against the simulated controller at one
// report per millisecond: sending a full configuration (300 timer actions), verifying it,
// and a firmware update with the embedded image (2027-01-03: 70 reports in 69.9 ms and 334
// in 334 ms, the link's limit; 75 and 358 ms before the simulated wire kept its own clock);
// and what the status mark's check does after the user's input: the house as it is now
// compared with the tables read earlier, in memory.
#include "BenchMain.h"
#include "BenchRuns.h"
#include "FullStore.h"

#include "core/Language.h"
#include "core/LoadSave.h"
#include "device/Communicatie.h"
#include "device/FirmwareUpdate.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Bench gives this to its controller, so a transfer's time in milliseconds should lie close to its
// reports counter; any excess is time spent outside the simulated wire.
constexpr std::chrono::milliseconds kReportTime{1};

// Ties the link's texts to one language, so they don't depend on the language chosen in a store.
QString english(int row)
{
    return LanguageText(row, kEnglish);
}

// One link with one simulated controller in the given mode. The address is taken before the
// backend moves into the link: moving the unique_ptr leaves the backend where it is, so
// `controller` still points at the same object.
struct Bench {
    Bench(SimulatedController::Mode mode)
    {
        link.LangText = english;
        auto backend = std::make_unique<SimulatedHidBackend>();
        controller = &backend->addController(mode);
        // Set before the link gets the backend, so whatever the setup sends is paced as well.
        controller->ReportTime = kReportTime;
        link.SetupHidLink(std::move(backend));
    }
    THidLink link;
    // Not owned: it belongs to the backend handed to `link`.
    SimulatedController* controller = nullptr;
};

// Stands in for the update dialog: it drops everything meant for display and only counts errors,
// which the benchmark checks at its end.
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
    void showError(const QString&) override { errors++; }
    void repaintNow() override {}
    int errors = 0;
};

// Made on the first call and shared by the benchmarks that need a store; the directory is removed
// when the program ends.
QTemporaryDir* folder()
{
    static QTemporaryDir dir;
    return &dir;
}

void SendConfiguration300(benchmark::State& state)
{
    const auto store = fullStore(folder()->path());
    Bench b(SimulatedController::Mode::Application);
    std::uint64_t reports = 0;
    for (auto _ : state) {
        // Blanks the controller's memory, so a pass doesn't start from what the previous one left
        // there.
        std::fill(b.controller->SceneMemory.begin(), b.controller->SceneMemory.end(), std::uint8_t{0});
        // ReportCount runs on over the link's life, so a pass is the difference: from 70 to 140 is
        // 70 reports.
        const std::uint64_t before = b.link.ReportCount;
        TCommunicatie(b.link, *store).SendConfiguration();
        reports = b.link.ReportCount - before;
    }
    state.counters["reports"] = static_cast<double>(reports);
}

void VerifyController300(benchmark::State& state)
{
    const auto store = fullStore(folder()->path());
    Bench b(SimulatedController::Mode::Application);
    // Sent once before the loop, so the timing covers only the verify.
    TCommunicatie(b.link, *store).SendConfiguration();
    std::uint64_t reports = 0;
    bool equal = false;
    for (auto _ : state) {
        const std::uint64_t before = b.link.ReportCount;
        equal = TCommunicatie(b.link, *store).VerifyController() == TransferResult::Done;
        reports = b.link.ReportCount - before;
    }
    state.counters["reports"] = static_cast<double>(reports);
    if (!equal)
        state.SkipWithError("the controller does not hold what was sent");
}

void CompareWithTablesRead300(benchmark::State& state)
{
    const auto store = fullStore(folder()->path());
    Bench b(SimulatedController::Mode::Application);
    TCommunicatie(b.link, *store).SendConfiguration();
    TCommunicatie reader(b.link, *store);
    reader.VerifyEach();
    // Fills LastRead from the controller; the copy in `held` is what the timed passes compare
    // with.
    const ControllerTables held = reader.LastRead;
    std::uint64_t reports = 0;
    bool equal = false;
    for (auto _ : state) {
        const std::uint64_t before = b.link.ReportCount;
        // As the check does it: on a snapshot, so the store's own order and fields stay.
        const auto now = store->Snapshot();
        equal = TCommunicatie(b.link, *now).CompareWith(held).allEqual();
        // The comparison works in memory, so this shows whether it caused any traffic on the link.
        reports = b.link.ReportCount - before;
    }
    state.counters["reports"] = static_cast<double>(reports);
    if (!equal)
        state.SkipWithError("the house does not equal the tables read");
}

void FirmwareUpdateEmbeddedImage(benchmark::State& state)
{
    std::uint64_t reports = 0;
    int errors = 0;
    for (auto _ : state) {
        // The timer stands still while a fresh controller in boot loader mode is set up for this
        // pass.
        state.PauseTiming();
        auto b = std::make_unique<Bench>(SimulatedController::Mode::BootLoader);
        b->link.BeginFirmwareUpdate();
        NoView view;
        state.ResumeTiming();
        // Taken after BeginFirmwareUpdate, so only the reports of the update itself count.
        const std::uint64_t before = b->link.ReportCount;
        TFirmwareUpdate(b->link, view).updatefirmware();
        reports = b->link.ReportCount - before;
        errors = view.errors;
    }
    state.counters["reports"] = static_cast<double>(reports);
    if (errors != 0)
        state.SkipWithError("the update reported an error");
}

// The fixed count replaces the library's own choice of how often to repeat: 5 passes here, 1 in a
// smoke run.
BENCHMARK(SendConfiguration300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchIterations(5));
BENCHMARK(VerifyController300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchIterations(5));
BENCHMARK(CompareWithTablesRead300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchIterations(20));
BENCHMARK(FirmwareUpdateEmbeddedImage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchIterations(3));

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Done before the application and any store exist, so configuration paths lead to a temporary
    // folder instead of the user's own. `home` lives until main returns, after the benchmarks have
    // run.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    return RunCoreBenchmarks(argc, argv);
}
