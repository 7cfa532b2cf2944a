#pragma once

#include "device/HidBackend.h"
#include "device/SimulatedController.h"

#include <memory>
#include <vector>

// A HID backend whose devices are simulated controllers and, for tests, other HID devices.
// Notifications are delivered through the event loop, as real ones are.
class SimulatedHidBackend : public HidBackend {
    Q_OBJECT
public:
    explicit SimulatedHidBackend(QObject* parent = nullptr);

    // Where a device added later shows up in the enumeration: hidraw numbers are reused, so
    // a newcomer can come before the devices that were already there.
    enum class Order { Last, First };

    // Adds a controller (present at once, no notification) and returns it.
    SimulatedController& addController(std::shared_ptr<SimulatedController> controller, Order order = Order::Last);
    SimulatedController& addController(SimulatedController::Mode mode = SimulatedController::Mode::Application,
                                       std::uint16_t version = SimulatedController::kRequiredVersion,
                                       Order order = Order::Last);
    // Another HID device; opening it works, it never answers.
    void addOtherDevice(const HidDeviceInfo& device);
    void removeOtherDevice(const QString& path);

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& device, HidOpenError* error) override;
    bool isSimulated() const override { return true; }
    // A controller that keeps its memory in a file is one controller to every process that
    // uses the file: they share its lock, and each reads the memory afresh when it takes it.
    QString deviceIdentity(const HidDeviceInfo& device) const override;
    void deviceLocked(const HidDeviceInfo& device) override;

    const std::vector<std::shared_ptr<SimulatedController>>& controllers() const { return m_controllers; }
    int enumerationCount() const { return m_enumerations; }

    // Queues a devicesChanged notification.
    void notifyLater();

private:
    struct Entry {
        HidDeviceInfo Info;                      // for other devices
        std::shared_ptr<SimulatedController> Controller;
    };
    std::vector<Entry> m_entries;
    std::vector<std::shared_ptr<SimulatedController>> m_controllers;
    int m_enumerations = 0;
};

// The simulated controller for OMNIVEL_SIMULATOR / --simulator: "1" or "app", "bootloader",
// "old". Keeps its memory in OMNIVEL_SIMULATOR_STATE when that names a file (a kept state
// wins over the mode), shows the faults of OMNIVEL_SIMULATOR_FAULTS and, when
// OMNIVEL_SIMULATOR_TRACE names a file, appends a line for each report it receives. Unknown mode names
// give nullptr; so does a state or fault list it cannot use, with the reason in `error`.
std::unique_ptr<SimulatedHidBackend> CreateSimulatedBackend(const QString& mode, QString* error = nullptr);

// The lock identity of the simulated controller that keeps its memory in `statePath`.
QString SimulatedControllerIdentity(const QString& statePath);

// Faults by name, comma-separated: no-reply, unplug-after=N, corrupt-read-back=ADDRESS,
// wrong-erase-checksum, never-comes-back, open-denied, report-time=MICROSECONDS (each
// report takes that long, as on a slow link), hang-writes=MILLISECONDS (each write blocks
// that long and fails as timed out, as a hung controller does).
bool ApplySimulatorFaults(SimulatedController& controller, const QString& faults, QString* error);
