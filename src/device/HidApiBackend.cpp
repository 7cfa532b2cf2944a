/*
 * Connects the program to real HID hardware through hidapi and tells its listeners when the set of
 * devices may have changed. The constructor tries a udev monitor first; if that cannot start, a
 * timer compares successive enumerations and retries the monitor on each tick. Either way the
 * result is a bare devicesChanged, so a listener has to call enumerate() to learn what is present.
 * The path found there is what open() needs, and open() hands back a device object that owns its
 * hidapi handle. A count shared by the backends decides when hidapi is started and shut down.
 */
#include "device/HidApiBackend.h"

#include "device/DeviceLog.h"

#include <hidapi.h>
#ifdef OMNIVEL_HAVE_UDEV
#include <libudev.h>
#endif

#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {

QString fromWide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// Owns the handle from construction to destruction; copying is deleted because two copies would
// close the same handle twice.
class HidApiDevice : public HidDevice {
public:
    explicit HidApiDevice(hid_device* device) : m_device(device) {}
    ~HidApiDevice() override { hid_close(m_device); }
    HidApiDevice(const HidApiDevice&) = delete;
    HidApiDevice& operator=(const HidApiDevice&) = delete;

    bool write(const HidReport& report) override
    {
        // Cleared first so that an ETIMEDOUT left by an earlier call cannot make this failure look
        // like a timeout.
        errno = 0;
        const int n = hid_write(m_device, report.data(), report.size());
        // Saved at once, because hid_error() and the logging below may change errno.
        const int writeErrno = errno;
        m_timedOut = n < 0 && writeErrno == ETIMEDOUT;
        // A short write counts as a failure too, but leaves m_timedOut false since n is not
        // negative.
        if (n != static_cast<int>(report.size()))
            qCWarning(lcDevice) << "write failed:" << fromWide(hid_error(m_device)) << (m_timedOut ? "(timed out)" : "");
        return n == static_cast<int>(report.size());
    }
    bool writeTimedOut() const override { return m_timedOut; }

    HidReadResult read(HidReport& report, int timeoutMs) override
    {
        // hidraw delivers the report without its id (the controller uses report id 0).
        std::array<unsigned char, kReportSize - 1> data{};
        const int n = hid_read_timeout(m_device, data.data(), data.size(), timeoutMs);
        if (n < 0) {
            qCWarning(lcDevice) << "read failed:" << fromWide(hid_error(m_device));
            return HidReadResult::Error;
        }
        if (n == 0)
            return HidReadResult::Timeout;
        // Reached only when data came, which keeps the caller's buffer unchanged on Timeout and
        // Error. A report of 8 bytes fills bytes 1..8; byte 0 and bytes 9..64 are zero.
        report.fill(0);
        std::memcpy(report.data() + 1, data.data(), static_cast<std::size_t>(n));
        return HidReadResult::Ok;
    }
    void discardPending() override
    {
        // Zero timeout means the loop never waits: it ends at the first empty read or error, and
        // the bound of 256 ends it even if the device keeps sending.
        std::array<unsigned char, kReportSize - 1> data{};
        // hidraw keeps at most 64 reports per open file.
        for (int i = 0; i < 256 && hid_read_timeout(m_device, data.data(), data.size(), 0) > 0; ++i) {
        }
    }

private:
    hid_device* m_device;
    bool m_timedOut = false;
};

// hidapi is initialised once for all backends alive at a time.
int g_hidapiUsers = 0;

} // namespace

// systemd-udevd keeps this socket while it runs; without it a monitor never hears anything.
HidApiBackend::HidApiBackend(QObject* parent)
    : HidApiBackend(QStringLiteral("/run/udev/control"), 1000, parent)
{
}

HidApiBackend::HidApiBackend(const QString& udevControlPath, int pollIntervalMs, QObject* parent)
    : HidBackend(parent), m_udevControlPath(udevControlPath)
{
    // Only a backend that got hidapi running is counted, so the destructor gives back exactly what
    // was taken here.
    m_initialised = g_hidapiUsers > 0 || hid_init() == 0;
    if (m_initialised)
        ++g_hidapiUsers;
    m_pollTimer.setInterval(pollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &HidApiBackend::pollEnumeration);
    if (startUdevMonitor()) {
        qCInfo(lcDevice) << "notifications come from the udev monitor";
    } else {
        qCInfo(lcDevice) << "no udev daemon: the enumeration is compared every" << pollIntervalMs << "ms";
        // The starting point for the comparison; without it the first tick would report devices
        // that were already present as a change.
        m_lastEnumeration = enumerate();
        m_pollTimer.start();
    }
}

HidApiBackend::~HidApiBackend()
{
    // Goes before the monitor, whose descriptor it watches; left to the QObject parent it would
    // outlive that descriptor.
    delete m_notifier;
#ifdef OMNIVEL_HAVE_UDEV
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
#endif
    if (m_initialised && --g_hidapiUsers == 0)
        hid_exit();
}

bool HidApiBackend::startUdevMonitor()
{
#ifdef OMNIVEL_HAVE_UDEV
    // Every failing path leaves m_udev and m_monitor null, so the call can be repeated on each
    // tick and usesUdevMonitor() stays false.
    if (!QFileInfo::exists(m_udevControlPath))
        return false;
    m_udev = udev_new();
    if (!m_udev)
        return false;
    // "udev" selects events sent after the daemon has processed its rules, so a new node already
    // has its permissions when the event arrives.
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        udev_unref(m_udev);
        m_udev = nullptr;
        return false;
    }
    const int fd = udev_monitor_get_fd(m_monitor);
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &HidApiBackend::readUdevMonitor);
    return true;
#else
    return false;
#endif
}

void HidApiBackend::readUdevMonitor()
{
#ifdef OMNIVEL_HAVE_UDEV
    bool any = false;
    // Empties the socket, so a burst of events, such as one device with several hidraw nodes,
    // gives a single signal.
    while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
        udev_device_unref(device);
        any = true;
    }
    if (any)
        emit devicesChanged();
#endif
}

void HidApiBackend::pollEnumeration()
{
    // A udev daemon that came up after us (early in a boot, a container that starts one)
    // takes over; the comparison below still reports what changed before the monitor listened.
    const bool switched = startUdevMonitor();
    if (switched) {
        // The timer must stop here: another tick would call startUdevMonitor() again and overwrite
        // the pointers of the running monitor.
        m_pollTimer.stop();
        qCInfo(lcDevice) << "the udev daemon is running now: notifications come from its monitor";
    }
    // Taken after the monitor began listening, so a device arriving during the switch is seen by
    // one or the other, perhaps by both.
    std::vector<HidDeviceInfo> now = enumerate();
    if (now != m_lastEnumeration) {
        m_lastEnumeration = std::move(now);
        emit devicesChanged();
    }
    if (switched)
        emit udevMonitorStarted();
}

std::vector<HidDeviceInfo> HidApiBackend::enumerate()
{
    std::vector<HidDeviceInfo> devices;
    // hid_enumerate() would initialise hidapi by itself, outside the user count.
    if (!m_initialised)
        return devices;
    // Zero for vendor and product matches every device; the strings are copied below, before the
    // list is freed.
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* d = list; d; d = d->next) {
        HidDeviceInfo info;
        info.VendorId = d->vendor_id;
        info.ProductId = d->product_id;
        info.VersionNumber = d->release_number;
        info.ClassGuid = QString::fromLatin1(kHidClassGuid);
        info.ProductName = fromWide(d->product_string);
        info.Path = QString::fromLocal8Bit(d->path);
        devices.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    return devices;
}

std::unique_ptr<HidDevice> HidApiBackend::open(const HidDeviceInfo& device, HidOpenError* error)
{
    // Reverses the fromLocal8Bit() of enumerate(), giving hidapi the path it reported.
    const QByteArray path = device.Path.toLocal8Bit();
    hid_device* handle = m_initialised ? hid_open_path(path.constData()) : nullptr;
    if (!handle) {
        const int openErrno = errno; // before access() below sets its own
        if (error) {
#if defined(Q_OS_UNIX)
            // On Linux the node exists but is not ours until the udev rule is installed.
            const bool denied = ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
#else
            const bool denied = false;
#endif
            *error = denied ? HidOpenError::NoPermission : HidOpenError::Failed;
        }
        // With no handle to ask, hid_error(nullptr) gives hidapi's global error text.
        qCWarning(lcDevice).nospace() << "cannot open " << device.Path << ": "
                                      << (m_initialised ? fromWide(hid_error(nullptr)) : QStringLiteral("hidapi not initialised"))
                                      << " (" << std::strerror(openErrno) << ")";
        return nullptr;
    }
    if (error)
        *error = HidOpenError::None;
    return std::make_unique<HidApiDevice>(handle);
}
