#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One report as the link frames it: byte 0 the report id, bytes 1..64 the data.
inline constexpr int kReportSize = 65;
using HidReport = std::array<std::uint8_t, kReportSize>;

// The HID device class identifier; hidraw devices on Linux all report it.
inline constexpr const char* kHidClassGuid = "{745A17A0-74D3-11D0-B6FE-00A0C90F57DA}";

// A present HID device as the enumeration reports it.
struct HidDeviceInfo {
    std::uint16_t VendorId = 0;
    std::uint16_t ProductId = 0;
    std::uint16_t VersionNumber = 0; // major in the high byte, minor in the low byte
    QString ClassGuid;
    QString ProductName;
    QString Path; // identifies the device for open(); changes when it re-enumerates

    bool operator==(const HidDeviceInfo&) const = default;
};

enum class HidReadResult { Ok, Timeout, Error };

// A device opened for our exclusive use. Closed when destroyed.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Writes one 65-byte output report (byte 0 the report id). False when the write failed
    // (on a real device: usually because it was unplugged).
    virtual bool write(const HidReport& report) = 0;
    // After a failed write: true when the device is still there but did not take the report
    // in time (usbhid's ETIMEDOUT: a hung controller), false when it is gone.
    virtual bool writeTimedOut() const { return false; }
    // Reads one input report into `report` (byte 0 the report id) waiting at most
    // timeoutMs. On Timeout or Error the buffer is left unchanged.
    virtual HidReadResult read(HidReport& report, int timeoutMs) = 0;
    // Drops the input reports that are waiting. Every process that has the controller open
    // receives every reply, also those to another program's requests: what came while this
    // one did not hold the controller's lock answers nothing it asked.
    virtual void discardPending() {}
};

enum class HidOpenError { None, NoPermission, Failed };

// Access to the HID devices of the machine: hidapi, or the simulated controller.
class HidBackend : public QObject {
    Q_OBJECT
public:
    explicit HidBackend(QObject* parent = nullptr) : QObject(parent) {}
    ~HidBackend() override = default;

    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    // Opens the device for exclusive use; nullptr and the reason when that is impossible.
    virtual std::unique_ptr<HidDevice> open(const HidDeviceInfo& device, HidOpenError* error) = 0;
    // True for the simulated controller (a demo firmware image may only go there).
    virtual bool isSimulated() const { return false; }
    // What names the device for the lock that keeps other programs off it (ControllerLock).
    virtual QString deviceIdentity(const HidDeviceInfo& device) const { return device.Path; }
    // This program now holds the device's lock: another program may have used it meanwhile.
    virtual void deviceLocked(const HidDeviceInfo& device) { Q_UNUSED(device); }

signals:
    // HID devices arrived or left. Always delivered through the event loop.
    void devicesChanged();
};

// The backend the program uses: the simulated controller when OMNIVEL_SIMULATOR is set
// (1/app, bootloader, old), hidapi otherwise.
std::unique_ptr<HidBackend> CreateHidBackend();
// The same for the simulator mode given (empty or "0": the real devices).
std::unique_ptr<HidBackend> CreateHidBackend(const QString& simulator);
