#include "device/SimulatedBackend.h"

#include "device/DeviceLog.h"

#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

class SimulatedDevice : public HidDevice {
public:
    SimulatedDevice(std::shared_ptr<SimulatedController> controller, int generation)
        : m_controller(std::move(controller)), m_generation(generation)
    {
    }
    bool write(const HidReport& report) override { return m_controller->handleOutput(report, m_generation); }
    HidReadResult read(HidReport& report, int) override { return m_controller->takeInput(report, m_generation); }

private:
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
    QMetaObject::invokeMethod(this, &HidBackend::devicesChanged, Qt::QueuedConnection);
}

SimulatedController& SimulatedHidBackend::addController(std::shared_ptr<SimulatedController> controller, Order order)
{
    SimulatedController* c = controller.get();
    c->Port = static_cast<int>(m_controllers.size()) + 1;
    c->PresenceChanged = [this] { notifyLater(); };
    c->ScheduleReturn = [this, c](int delayMs) { QTimer::singleShot(delayMs, this, [c] { c->comeBack(); }); };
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
    std::erase_if(m_entries, [&](const Entry& e) { return !e.Controller && e.Info.Path == path; });
    notifyLater();
}

std::vector<HidDeviceInfo> SimulatedHidBackend::enumerate()
{
    ++m_enumerations;
    std::vector<HidDeviceInfo> devices;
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

std::unique_ptr<SimulatedHidBackend> CreateSimulatedBackend(const QString& mode)
{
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

    const QString statePath = qEnvironmentVariable("OMNIVEL_SIMULATOR_STATE");
    if (!statePath.isEmpty()) {
        controller->StatePath = statePath;
        QString error;
        if (!controller->loadState(&error)) {
            // Keep the damaged file beside the new one rather than overwrite it.
            const QString copy = statePath + QStringLiteral(".damaged");
            QFile::remove(copy);
            QFile::rename(statePath, copy);
            qCWarning(lcSimulator) << statePath << "could not be read:" << error << "- moved to" << copy
                                   << "and starting afresh";
        }
    }
    auto backend = std::make_unique<SimulatedHidBackend>();
    backend->addController(std::move(controller));
    return backend;
}
