#pragma once

#include "device/HidBackend.h"

#include <QTimer>

class QSocketNotifier;

// The real HID access: hidapi (hidraw) for enumeration and reports, a udev monitor on
// "hidraw" for arrivals and removals. Without a running udev (containers, a boot where udev
// comes up after the program) it compares the enumeration once a second, and moves to the
// monitor as soon as the udev daemon is there.
class HidApiBackend : public HidBackend {
    Q_OBJECT
public:
    explicit HidApiBackend(QObject* parent = nullptr);
    // The file whose presence says that the udev daemon runs, and the polling interval
    // (tests point them elsewhere).
    HidApiBackend(const QString& udevControlPath, int pollIntervalMs, QObject* parent = nullptr);
    ~HidApiBackend() override;

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& device, HidOpenError* error) override;

    // True when notifications come from udev, false when the enumeration is polled.
    bool usesUdevMonitor() const { return m_monitor != nullptr; }

signals:
    // The notifications now come from the udev monitor instead of the polling.
    void udevMonitorStarted();

private:
    bool startUdevMonitor();
    void readUdevMonitor();
    void pollEnumeration();

    struct udev* m_udev = nullptr;
    struct udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_pollTimer;
    std::vector<HidDeviceInfo> m_lastEnumeration;
    QString m_udevControlPath;
    bool m_initialised = false;
};
