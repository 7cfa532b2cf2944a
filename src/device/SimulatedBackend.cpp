/*
 * Presents in-process controllers and inert HID devices through the HidBackend interface, so the
 * link can enumerate, open, write and read without hardware. The entry list decides the
 * enumeration order, while a second list keeps the controllers in the order they were added, for
 * port numbers and lookups by path. An opened handle forwards reports to its controller together
 * with the generation it was opened at. CreateSimulatedBackend configures one controller from a
 * mode name and the environment, and adds it to a new backend only when its faults and state file
 * were accepted.
 */
#include "device/SimulatedBackend.h"

#include "device/DeviceLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

// A handle belongs to one plug-in of the controller. plugIn raises Generation, so a handle opened
// at generation 3 fails its writes and reads once the controller has come back as generation 4.
class SimulatedDevice : public HidDevice {
public:
    SimulatedDevice(std::shared_ptr<SimulatedController> controller, int generation)
        : m_controller(std::move(controller)), m_generation(generation)
    {
    }
    bool write(const HidReport& report) override { return m_controller->handleOutput(report, m_generation); }
    // The flag lives in the controller and the next write clears it, so ask right after the write
    // that failed.
    bool writeTimedOut() const override { return m_controller->LastWriteTimedOut; }
    // The wait time is ignored: with no reply queued the controller answers Timeout at once.
    HidReadResult read(HidReport& report, int) override { return m_controller->takeInput(report, m_generation); }

private:
    // Shared with the backend's lists, so the controller object exists at least as long as an open
    // handle.
    std::shared_ptr<SimulatedController> m_controller;
    int m_generation;
};

// An unrelated HID device: takes reports, never answers.
class OtherDevice : public HidDevice {
public:
    bool write(const HidReport&) override { return true; }
    HidReadResult read(HidReport&, int) override { return HidReadResult::Timeout; }
};

} // namespace

SimulatedHidBackend::SimulatedHidBackend(QObject* parent) : HidBackend(parent) {}

void SimulatedHidBackend::notifyLater()
{
    // Queued, so listeners run from the event loop. A controller that unplugs inside a write thus
    // finishes that write before a detection pass can close its handle.
    QMetaObject::invokeMethod(this, &HidBackend::devicesChanged, Qt::QueuedConnection);
}

SimulatedController& SimulatedHidBackend::addController(std::shared_ptr<SimulatedController> controller, Order order)
{
    SimulatedController* c = controller.get();
    // Ports count additions, not places in the enumeration: a second controller added with
    // Order::First enumerates first but has port 2. The port is part of the path and keeps the
    // paths of two controllers apart.
    c->Port = static_cast<int>(m_controllers.size()) + 1;
    c->PresenceChanged = [this] { notifyLater(); };
    // With the backend as the timer's context, a pending return is dropped when the backend is
    // destroyed. The raw pointer stays valid until then because m_controllers holds the
    // controller.
    c->ScheduleReturn = [this, c](int delayMs) { QTimer::singleShot(delayMs, this, [c] { c->comeBack(); }); };
    // The entry takes its own reference here, before the next line moves the pointer away. Its
    // Info stays empty, since enumerate asks the controller itself.
    m_entries.insert(order == Order::First ? m_entries.begin() : m_entries.end(), Entry{{}, controller});
    m_controllers.push_back(std::move(controller));
    return *c;
}

SimulatedController& SimulatedHidBackend::addController(SimulatedController::Mode mode, std::uint16_t version,
                                                        Order order)
{
    return addController(std::make_shared<SimulatedController>(mode, version), order);
}

void SimulatedHidBackend::addOtherDevice(const HidDeviceInfo& device)
{
    m_entries.push_back({device, nullptr});
    notifyLater();
}

void SimulatedHidBackend::removeOtherDevice(const QString& path)
{
    // Entries with a controller are skipped, so a controller's path removes nothing. The
    // notification goes out even when no entry matched.
    std::erase_if(m_entries, [&](const Entry& e) { return !e.Controller && e.Info.Path == path; });
    notifyLater();
}

std::vector<HidDeviceInfo> SimulatedHidBackend::enumerate()
{
    ++m_enumerations;
    std::vector<HidDeviceInfo> devices;
    // A controller's info is built anew on each pass because its path and product id change over a
    // restart. An absent one is left out but keeps its place in the order.
    for (const Entry& e : m_entries) {
        if (!e.Controller)
            devices.push_back(e.Info);
        else if (e.Controller->Present)
            devices.push_back(e.Controller->info());
    }
    return devices;
}

std::unique_ptr<HidDevice> SimulatedHidBackend::open(const HidDeviceInfo& device, HidOpenError* error)
{
    // Preset for the case that the loop finds no match, such as a path from before a replug.
    if (error)
        *error = HidOpenError::Failed;
    for (const Entry& e : m_entries) {
        if (!e.Controller) {
            if (e.Info.Path == device.Path) {
                if (error)
                    *error = HidOpenError::None;
                return std::make_unique<OtherDevice>();
            }
            continue;
        }
        if (!e.Controller->Present || e.Controller->info().Path != device.Path)
            continue;
        // The controller still shows up in enumerate; only opening it is refused, with an error
        // distinct from that of a missing device.
        if (e.Controller->Faults.OpenDenied) {
            if (error)
                *error = HidOpenError::NoPermission;
            return nullptr;
        }
        if (error)
            *error = HidOpenError::None;
        return std::make_unique<SimulatedDevice>(e.Controller, e.Controller->Generation);
    }
    return nullptr;
}

namespace {

// Presence is not checked, unlike in open: an unplugged controller is still found under its last
// path until plugIn changes it.
SimulatedController* controllerAt(const std::vector<std::shared_ptr<SimulatedController>>& controllers,
                                  const QString& path)
{
    for (const auto& c : controllers)
        if (c->info().Path == path)
            return c.get();
    return nullptr;
}

} // namespace

QString SimulatedControllerIdentity(const QString& statePath)
{
    // The absolute form makes processes with different working directories agree: "a.state" used
    // in /tmp becomes "sim:/tmp/a.state".
    return QStringLiteral("sim:") + QFileInfo(statePath).absoluteFilePath();
}

QString SimulatedHidBackend::deviceIdentity(const HidDeviceInfo& device) const
{
    // The identity is built from the state file or the port, not from the path, so it stays the
    // same over a replug. Port 1 in process 4321 gives "sim:4321:1".
    const SimulatedController* c = controllerAt(m_controllers, device.Path);
    if (!c)
        return device.Path;
    if (!c->StatePath.isEmpty())
        return SimulatedControllerIdentity(c->StatePath);
    // Its memory lives in this process only: no other process can reach it.
    return QStringLiteral("sim:%1:%2").arg(QCoreApplication::applicationPid()).arg(c->Port);
}

void SimulatedHidBackend::deviceLocked(const HidDeviceInfo& device)
{
    SimulatedController* c = controllerAt(m_controllers, device.Path);
    if (!c || c->StatePath.isEmpty() || !QFileInfo::exists(c->StatePath))
        return;
    // Another process may have written the tables since this one read them.
    QString why;
    // A failed reload leaves the memory as it was, since loadState checks the whole file before it
    // assigns anything.
    if (!c->reloadMemory(&why))
        qCWarning(lcSimulator) << "the shared memory could not be read again:" << why;
}

namespace {

// A free name beside the state for its damaged copy; an older copy is never replaced.
QString freeDamagedName(const QString& path)
{
    QString copy = path + QStringLiteral(".damaged");
    // exists() is false for a link whose target is gone, so links are tested separately. With
    // "x.damaged" taken, the next name tried is "x.damaged-2".
    for (int n = 2; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++n)
        copy = path + QStringLiteral(".damaged-%1").arg(n);
    return copy;
}

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// The simulator keeps its memory only in a file of its own: a folder, a device or a file it
// did not write (a configuration file, say) is refused and left alone, and a state that
// cannot be written is an error now rather than a lost send later.
bool useStateFile(SimulatedController& controller, const QString& path, QString* error)
{
    const QFileInfo info(path);
    // A path with nothing there passes, and its file is created further down.
    if ((info.exists() || info.isSymLink()) && !info.isFile())
        return fail(error, QStringLiteral("OMNIVEL_SIMULATOR_STATE: %1 is not a file; it is left alone").arg(path));
    controller.StatePath = path;
    QString why;
    if (!controller.loadState(&why)) {
        // Only the leading magic number is tested here: a file that has it but failed to load
        // counts as a damaged state and may be moved, others may not.
        if (!SimulatedController::IsStateFile(path))
            return fail(error, QStringLiteral("OMNIVEL_SIMULATOR_STATE: %1 is no simulator state (%2); it is left alone")
                                   .arg(path, why));
        const QString copy = freeDamagedName(path);
        // After the rename the path is free, so the saveState branch below writes the controller's
        // initial memory there.
        if (!QFile::rename(path, copy))
            return fail(error, QStringLiteral("OMNIVEL_SIMULATOR_STATE: %1 is damaged and cannot be moved aside").arg(path));
        std::fprintf(stderr, "Omnivel simulator: %s could not be read (%s); moved to %s, starting afresh\n",
                     qPrintable(path), qPrintable(why), qPrintable(copy));
    }
    // A state that is there is left as it is: another process may be writing it (under the
    // controller's lock); it only has to be writable.
    if (QFileInfo::exists(path)) {
        // The folder must be writable too, because saveState writes a temporary file beside the
        // state and renames it over the old one.
        if (!QFileInfo(path).isWritable() || !QFileInfo(QFileInfo(path).absolutePath()).isWritable())
            return fail(error, QStringLiteral("OMNIVEL_SIMULATOR_STATE: cannot write %1").arg(path));
    } else if (!controller.saveState(&why)) {
        return fail(error, QStringLiteral("OMNIVEL_SIMULATOR_STATE: cannot write %1 (%2)").arg(path, why));
    }
    return true;
}

} // namespace

bool ApplySimulatorFaults(SimulatedController& controller, const QString& faults, QString* error)
{
    // Faults take effect word by word: those ahead of a bad word stay set when this returns false.
    for (const QString& word : faults.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = word.section(QLatin1Char('='), 0, 0).trimmed();
        bool ok = true;
        // Base 0 accepts hexadecimal, so "corrupt-read-back=0x80" means 128. A word without "="
        // gets 0: a bare "unplug-after" unplugs at the first report.
        const int value = word.contains(QLatin1Char('=')) ? word.section(QLatin1Char('='), 1).trimmed().toInt(&ok, 0) : 0;
        if (!ok)
            return fail(error, QStringLiteral("OMNIVEL_SIMULATOR_FAULTS: '%1' needs a number").arg(word));
        if (name == QLatin1String("no-reply"))
            controller.Faults.NoReply = true;
        else if (name == QLatin1String("unplug-after"))
            controller.Faults.UnplugAfterReports = value;
        else if (name == QLatin1String("corrupt-read-back"))
            controller.Faults.CorruptReadBackAddress = value;
        else if (name == QLatin1String("wrong-erase-checksum"))
            controller.Faults.WrongEraseChecksum = true;
        else if (name == QLatin1String("never-comes-back"))
            controller.Faults.NeverComesBack = true;
        else if (name == QLatin1String("open-denied"))
            controller.Faults.OpenDenied = true;
        else if (name == QLatin1String("hang-writes")) {
            // Zero would switch the fault off, so a bare "hang-writes" is refused too.
            if (value <= 0 || value > 600000)
                return fail(error, QStringLiteral("OMNIVEL_SIMULATOR_FAULTS: '%1' needs 1 to 600000 milliseconds").arg(word));
            controller.Faults.HangWritesMs = value;
        }
        else if (name == QLatin1String("report-time") && value >= 0 && value <= 1000000)
            controller.ReportTime = std::chrono::microseconds(value);
        else
            return fail(error, QStringLiteral("OMNIVEL_SIMULATOR_FAULTS: unknown fault '%1'").arg(name));
    }
    return true;
}

std::unique_ptr<SimulatedHidBackend> CreateSimulatedBackend(const QString& mode, QString* error)
{
    // Cleared first so that the caller can tell two nullptr results apart: an unknown mode leaves
    // the error empty, an unusable fault list or state fills it.
    if (error)
        error->clear();
    const QString m = mode.trimmed().toLower();
    std::shared_ptr<SimulatedController> controller;
    if (m.isEmpty() || m == QLatin1String("1") || m == QLatin1String("app"))
        controller = std::make_shared<SimulatedController>();
    else if (m == QLatin1String("bootloader"))
        controller = std::make_shared<SimulatedController>(SimulatedController::Mode::BootLoader);
    else if (m == QLatin1String("old"))
        controller = std::make_shared<SimulatedController>(SimulatedController::Mode::Application,
                                                           SimulatedController::kOldVersion);
    else
        return nullptr;

    if (!ApplySimulatorFaults(*controller, qEnvironmentVariable("OMNIVEL_SIMULATOR_FAULTS"), error))
        return nullptr;
    controller->TracePath = qEnvironmentVariable("OMNIVEL_SIMULATOR_TRACE");
    const QString statePath = qEnvironmentVariable("OMNIVEL_SIMULATOR_STATE");
    if (!statePath.isEmpty() && !useStateFile(*controller, statePath, error))
        return nullptr;
    auto backend = std::make_unique<SimulatedHidBackend>();
    backend->addController(std::move(controller));
    return backend;
}
