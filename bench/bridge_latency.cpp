// The hub bridge on a real mosquitto broker (started here on 127.0.0.1): the time from a
// command published by a hub to the simulated controller's report, over 1,000 commands
// (median and 99th percentile), a command behind a flood of 10,000, and the memory of an omnivel-cli bridge process that
// carries them. Needs /usr/sbin/mosquitto (scripts/install-deps.sh).
#include "BenchMain.h"
#include "bridge/Bridge.h"
#include "core/LoadSave.h"
#include "device/SimulatedBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <mosquitto.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

namespace {

constexpr int kCommands = 1000;

// True as soon as `done` holds, false once the limit has passed. `done` is asked before the
// deadline, so a condition that already holds succeeds at once. It is asked again after each batch
// of events, so it may run many times.
bool runUntil(const std::function<bool()>& done, int limitMs = 30000)
{
    // Sleeps in the event loop until something happens (the timer bounds each sleep):
    // spinning would take the processor from the broker and the hub.
    QDeadlineTimer deadline(limitMs);
    // Nothing is connected to this timer: its timeouts only wake WaitForMoreEvents. Without them a
    // change made on another thread, such as the hub's echo count, or the deadline itself could go
    // unnoticed while no event arrives.
    QTimer tick;
    tick.start(20);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A mosquitto process with a configuration of its own in a temporary folder. `dir` is declared
// before `process`, so the folder is removed only after the process object is gone.
struct Broker {
    QTemporaryDir dir;
    QProcess process;
    int port = 0;

    // noDelay: the broker's own set_tcp_nodelay (off by default), which keeps it from holding
    // a small packet back until the last one was acknowledged.
    bool start(bool noDelay = false)
    {
        QString program = QStandardPaths::findExecutable(QStringLiteral("mosquitto"),
                                                         {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        // Listening on port 0 makes the system choose a free port. The probe must be closed again
        // before mosquitto starts, as both cannot listen on the same port.
        QTcpServer probe;
        if (program.isEmpty() || !probe.listen(QHostAddress::LocalHost, 0))
            return false;
        port = probe.serverPort();
        probe.close();
        QFile conf(dir.filePath(QStringLiteral("mosquitto.conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        conf.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\nset_tcp_nodelay %2\n")
                       .arg(port)
                       .arg(noDelay ? QStringLiteral("true") : QStringLiteral("false"))
                       .toUtf8());
        conf.close();
        process.start(program, {QStringLiteral("-c"), conf.fileName()});
        // waitForStarted only tells that the process runs, not that it listens, so connections are
        // tried until one succeeds. Each try waits at most 200 ms, and runUntil gives up after its
        // 30 seconds.
        return process.waitForStarted() && runUntil([this] {
                   QTcpSocket socket;
                   socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
                   return socket.waitForConnected(200);
               });
    }
    ~Broker()
    {
        process.terminate();
        process.waitForFinished();
    }
};

// The hub: publishes commands and counts the state echoes it sees.
struct Hub {
    mosquitto* mosq = nullptr;
    std::atomic<int> echoes{0};
    std::atomic<int> lampOn{0}; // "ON" states seen of the lamp (receiver code 5)

    explicit Hub(int port)
    {
        mosquitto_lib_init();
        mosq = mosquitto_new(nullptr, true, this);
        // As a hub's client does (paho sets it): no command waits for Nagle's algorithm.
        mosquitto_int_option(mosq, MOSQ_OPT_TCP_NODELAY, 1);
        mosquitto_message_callback_set(mosq, [](mosquitto*, void* self, const mosquitto_message* m) {
            auto* hub = static_cast<Hub*>(self);
            const QByteArray topic(m->topic);
            if (topic.endsWith("_5/state"))
                ++hub->lampOn;
            else if (topic.endsWith("/brightness"))
                ++hub->echoes;
        });
        mosquitto_connect(mosq, "127.0.0.1", port, 30);
        mosquitto_subscribe(mosq, nullptr, "omnivel/light/+/brightness", 1);
        mosquitto_subscribe(mosq, nullptr, "omnivel/light/+/state", 1);
        mosquitto_loop_start(mosq);
    }
    ~Hub()
    {
        mosquitto_disconnect(mosq);
        mosquitto_loop_stop(mosq, true);
        mosquitto_destroy(mosq);
    }
    void publish(const QByteArray& topic, const QByteArray& payload, int qos = 1)
    {
        mosquitto_publish(mosq, nullptr, topic.constData(), static_cast<int>(payload.size()), payload.constData(), qos, false);
    }
};

void writeHouse(const QString& folder)
{
    TLoadSave store(folder);
    store.Rooms[0].Name = QStringLiteral("Hall");
    store.Rooms[0].ImageIndex = -1;
    DeviceRecord& light = store.Rooms[0].Devices[0];
    light.Name = QStringLiteral("Light");
    light.ImageIndex = -1;
    light.Code = 12;
    light.IsDimmable = 1;
    light.DimLevel = 8;
    DeviceRecord& lamp = store.Rooms[0].Devices[1];
    lamp.Name = QStringLiteral("Lamp");
    lamp.ImageIndex = -1;
    lamp.Code = 5;
    store.SaveAll();
}

// Takes the values by copy, so sorting leaves the caller's order alone. They must not be empty, as
// size() - 1 would wrap round.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // The nearest rank, rounded: of 1,000 values the median is at 0.5 * 999 + 0.5 = 500, and the
    // 99th percentile at 989.51, cut to 989.
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// kB from /proc/PID/status ("VmRSS", "VmHWM").
double procStatus(qint64 pid, const char* field)
{
    // The file exists only while the process does, so the figure has to be read before the process
    // ends; -1 stands for no figure.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Skips the field name and one character more, so the name works with or without its colon:
    // \"VmRSS:\", a tab and \"5120 kB\" gives 5120.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field)) + 1).trimmed().split(' ').first().toDouble();
    return -1;
}

// A broker of its own and a bridge on the simulated controller for the benchmarks' house,
// online on it.
struct OnlineBridge {
    Broker broker;
    QTemporaryDir house;
    std::shared_ptr<SimulatedController> controller;
    std::unique_ptr<Bridge> bridge;

    // Why it is not up; null when it is.
    const char* start(bool noDelay)
    {
        if (!broker.start(noDelay) || !house.isValid())
            return "mosquitto is not installed or did not start";
        writeHouse(house.path());
        BridgeSettings settings;
        settings.Mqtt.Host = QStringLiteral("127.0.0.1");
        settings.Mqtt.Port = broker.port;
        settings.Folder = house.path();
        auto backend = std::make_unique<SimulatedHidBackend>();
        backend->addController();
        controller = backend->controllers().front();
        bridge = std::make_unique<Bridge>(settings, std::move(backend));
        QString error;
        if (!bridge->start(&error) || !runUntil([&] { return bridge->online(); }))
            return "the bridge did not come online";
        return nullptr;
    }
};

void BM_CommandToReport(benchmark::State& state)
{
    OnlineBridge up;
    if (const char* why = up.start(state.range(0) != 0)) {
        state.SkipWithError(why);
        return;
    }
    Broker& broker = up.broker;
    Bridge& bridge = *up.bridge;
    const std::shared_ptr<SimulatedController> controller = up.controller;
    const QByteArray topic = bridge.published().Commands.begin()->first.toUtf8();
    Hub hub(broker.port);
    runUntil([&] { return false; }, 300); // the hub's subscription settles
    std::vector<double> micros;
    micros.reserve(kCommands);
    for (auto _ : state) {
        for (int i = 0; i < kCommands; ++i) {
            const int before = controller->SwitchCount;
            const auto start = std::chrono::steady_clock::now();
            hub.publish(topic.endsWith("/brightness/set") ? topic : topic.chopped(4) + "/brightness/set",
                        QByteArray::number(i % 16 + 1));
            if (!runUntil([&] { return controller->SwitchCount > before; })) {
                state.SkipWithError("a command never reached the controller");
                return;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["commands"] = static_cast<double>(micros.size());
    bridge.stop();
}
// 0: the broker as installed; 1: with set_tcp_nodelay true.
BENCHMARK(BM_CommandToReport)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 levels for one dimmer at QoS 0 and then one command for another receiver: how long
// that one waits, and how many reports the flood cost (waiting commands for one receiver
// are merged, the newest wins).
void BM_CommandBehindAFlood(benchmark::State& state)
{
    constexpr int kFlood = 10000;
    OnlineBridge up;
    if (const char* why = up.start(true)) {
        state.SkipWithError(why);
        return;
    }
    Broker& broker = up.broker;
    Bridge& bridge = *up.bridge;
    const std::shared_ptr<SimulatedController> controller = up.controller;
    QByteArray level;
    QByteArray lamp;
    for (const auto& [topic, target] : bridge.published().Commands) {
        if (target.What == BridgeTarget::Kind::Brightness)
            level = topic.toUtf8();
        else if (target.Device == 1)
            lamp = topic.toUtf8();
    }
    Hub hub(broker.port);
    runUntil([&] { return false; }, 300); // the hub's subscription settles
    for (auto _ : state) {
        const int before = controller->SwitchCount;
        for (int i = 0; i < kFlood; ++i)
            hub.publish(level, QByteArray::number(i % 16 + 1), 0);
        const auto start = std::chrono::steady_clock::now();
        hub.publish(lamp, "ON", 0);
        if (!runUntil([&] { return controller->LastSwitch[0] == 5; }, 120000)) {
            state.SkipWithError("the command behind the flood never reached the controller");
            return;
        }
        state.counters["behind_flood_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["reports_for_flood"] = controller->SwitchCount - before;
    }
    bridge.stop();
}
BENCHMARK(BM_CommandBehindAFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bridge as the service runs it: its resident memory once up, and its peak after 1,000
// commands.
void BM_BridgeProcessMemory(benchmark::State& state)
{
    Broker broker;
    QTemporaryDir house;
    if (!broker.start() || !house.isValid()) {
        state.SkipWithError("mosquitto is not installed or did not start");
        return;
    }
    writeHouse(house.path());
    Hub hub(broker.port);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMNIVEL_SIMULATOR"), QStringLiteral("1"));
    env.remove(QStringLiteral("OMNIVEL_SIMULATOR_STATE"));
    process.setProcessEnvironment(env);
    for (auto _ : state) {
        process.start(QStringLiteral(OMNIVEL_CLI), {QStringLiteral("bridge"), QStringLiteral("--broker"),
                                                    QStringLiteral("127.0.0.1:%1").arg(broker.port),
                                                    QStringLiteral("--dir"), house.path()});
        // The simulated controller's address, as the link reads it.
        const QByteArray topic = "omnivel/light/" + BridgeHouseId(0x123456).toUtf8() + "_12/brightness/set";
        // Up once the first command echoes.
        const int start = hub.echoes;
        hub.publish(topic, "8");
        if (!process.waitForStarted() || !runUntil([&] {
                if (hub.echoes == start)
                    hub.publish(topic, "8");
                return hub.echoes > start;
            })) {
            state.SkipWithError("the bridge process did not answer");
            return;
        }
        state.counters["rss_up_kB"] = procStatus(process.processId(), "VmRSS:");
        for (int i = 0; i < kCommands; ++i)
            hub.publish(topic, QByteArray::number(i % 16 + 1));
        // Levels still waiting are merged: the lamp's command behind them says all are done.
        const int lampBefore = hub.lampOn;
        hub.publish("omnivel/light/" + BridgeHouseId(0x123456).toUtf8() + "_5/set", "ON");
        runUntil([&] { return hub.lampOn > lampBefore; }, 120000);
        state.counters["rss_after_kB"] = procStatus(process.processId(), "VmRSS:");
        state.counters["peak_kB"] = procStatus(process.processId(), "VmHWM:");
        process.terminate();
        process.waitForFinished();
    }
}
BENCHMARK(BM_BridgeProcessMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunCoreBenchmarks(argc, argv);
}
