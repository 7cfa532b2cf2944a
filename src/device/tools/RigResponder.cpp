// The controller behind a real kernel device, for the hidraw rig (scripts/hid-rig.sh): a USB
// HID gadget on dummy_hcd (configfs f_hid) with the controller's ids and report descriptor,
// answered by SimulatedController. What it is told is printed, one line each, on stdout.
//
//   omnivel-rig-responder [--mode app|bootloader] [--gadget DIR] [--udc NAME] [--hidg NODE]
//                         [--control FIFO] [--trace FILE]
//
// Lines written to the control FIFO: "unplug", "plug" (in again), "faults LIST" (the
// simulator's fault names, e.g. unplug-after=25). SIGTERM ends it (unplugged). --trace
// appends a line for each report received, as the simulator's trace does.
#include "device/SimulatedBackend.h"
#include "device/SimulatedController.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Vendor page, 64 bytes in and 64 out, no report id: as the controller describes itself.
const unsigned char kReportDescriptor[] = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00,
                                           0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01,
                                           0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0};
// HidReport keeps the payload from index 1 on, so reads and writes of the node use data() + 1 with
// this length. It must agree with the descriptor above and is also written as report_length.
constexpr int kPayload = 64;

// Carries signals into the main loop: the handler writes to [1] and poll watches [0]. It has to
// exist before the handlers are installed.
int g_signalPipe[2] = {-1, -1};

void onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // The handler can run between a failed call and the main loop's look at errno, so errno is put
    // back.
    const int saved = errno;
    // The pipe does not block: when it is full the byte is lost, but the bytes already waiting in
    // it wake the loop just as well.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

// The values go through printf's variable arguments, so pass only plain numbers, characters and C
// strings that match the format. The flush lets a reader behind a pipe see each line at once.
void event(const char* format, auto... values)
{
    std::printf("responder: ");
    std::printf(format, values...);
    std::printf("\n");
    std::fflush(stdout);
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        std::fprintf(stderr, "omnivel-rig-responder: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

QByteArray hex16(std::uint16_t value)
{
    // Pads the digits before the prefix goes on: 0x0102 gives "102", then "0102", then "0x0102".
    return "0x" + QByteArray::number(value, 16).rightJustified(4, '0');
}

// Drives the gadget through its configfs directory and owns the open node. The order is create,
// then bind; unbind, identify and bind again when the controller returns with other ids. The
// destructor closes only the node, so main does the unbinding.
class Gadget {
public:
    Gadget(QString dir, QByteArray udc, QString hidg) : m_dir(std::move(dir)), m_udc(std::move(udc)), m_hidg(std::move(hidg)) {}
    ~Gadget() { closeNode(); }

    bool create(const HidDeviceInfo& info)
    {
        const QString function = m_dir + QStringLiteral("/functions/hid.usb0");
        const QString config = m_dir + QStringLiteral("/configs/c.1");
        // In configfs the kernel fills a new directory with its attribute files, so the
        // directories must be made before anything is written. mkpath also succeeds for
        // directories that are already there.
        if (!QDir().mkpath(m_dir + QStringLiteral("/strings/0x409")) || !QDir().mkpath(function)
            || !QDir().mkpath(config + QStringLiteral("/strings/0x409"))) {
            std::fprintf(stderr, "omnivel-rig-responder: cannot make the gadget in %s\n", qPrintable(m_dir));
            return false;
        }
        // The length is given because the descriptor contains zero bytes, at which a C string
        // would end.
        const QByteArray descriptor(reinterpret_cast<const char*>(kReportDescriptor), sizeof kReportDescriptor);
        // The chain stops at the first write that fails; writeFile has then already named the
        // path.
        const bool written = writeFile(m_dir + QStringLiteral("/idVendor"), hex16(info.VendorId))
            && identify(info) && writeFile(m_dir + QStringLiteral("/strings/0x409/manufacturer"), "Varnholt")
            && writeFile(m_dir + QStringLiteral("/strings/0x409/serialnumber"), "rig")
            && writeFile(function + QStringLiteral("/protocol"), "0")
            && writeFile(function + QStringLiteral("/subclass"), "0")
            && writeFile(function + QStringLiteral("/report_length"), QByteArray::number(kPayload))
            && writeFile(function + QStringLiteral("/report_desc"), descriptor)
            && writeFile(config + QStringLiteral("/strings/0x409/configuration"), "Omnivel")
            && writeFile(config + QStringLiteral("/MaxPower"), "100");
        if (!written)
            return false;
        // The link is what makes the function part of the configuration. One that is already there
        // is kept.
        const QString link = config + QStringLiteral("/hid.usb0");
        if (!QFileInfo::exists(link) && !QFile::link(function, link)) {
            std::fprintf(stderr, "omnivel-rig-responder: cannot link the function into %s\n", qPrintable(config));
            return false;
        }
        return true;
    }

    // The ids can change only while the gadget is unbound.
    bool identify(const HidDeviceInfo& info)
    {
        // Kept apart from create because a restart can change between application and boot loader,
        // which enumerate with different product ids. The vendor id is written once, in create.
        return writeFile(m_dir + QStringLiteral("/idProduct"), hex16(info.ProductId))
            && writeFile(m_dir + QStringLiteral("/bcdDevice"), hex16(info.VersionNumber))
            && writeFile(m_dir + QStringLiteral("/strings/0x409/product"), info.ProductName.toUtf8());
    }

    bool bind()
    {
        // Writing the name of the USB device controller attaches the gadget, which the host sees
        // as plugging in. The node is opened only after that.
        if (!writeFile(m_dir + QStringLiteral("/UDC"), m_udc))
            return false;
        return openNode();
    }

    void unbind()
    {
        closeNode();
        // A lone newline stands for an empty name and detaches the gadget; writing an empty array
        // would send the kernel nothing.
        writeFile(m_dir + QStringLiteral("/UDC"), "\n");
    }

    int fd() const { return m_fd; }

    // The node may be made anew when the function binds: waits for it a bounded time.
    bool openNode()
    {
        closeNode();
        const QByteArray path = m_hidg.toLocal8Bit();
        const auto until = Clock::now() + std::chrono::seconds(10);
        // Tries at least once, then every 20 ms for up to 10 seconds. O_NONBLOCK lets the main
        // loop get EAGAIN from a read instead of getting stuck in it.
        while ((m_fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) < 0 && Clock::now() < until)
            ::usleep(20000);
        if (m_fd < 0)
            std::fprintf(stderr, "omnivel-rig-responder: cannot open %s: %s\n", path.constData(), std::strerror(errno));
        return m_fd >= 0;
    }

    void closeNode()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // -1 marks the node as closed, so closing twice does nothing, and poll skips a negative
        // descriptor.
        m_fd = -1;
    }

    // One input report to the host; dropped when the host takes none for a second (nobody
    // has the hidraw node open, so usbhid does not poll).
    void send(const HidReport& report)
    {
        pollfd p{m_fd, POLLOUT, 0};
        // Poll answers 0 after the second has passed, and the write is then not tried. The main
        // loop handles nothing else during this wait, so several dropped replies add up.
        if (::poll(&p, 1, 1000) <= 0 || ::write(m_fd, report.data() + 1, kPayload) != kPayload)
            event("reply dropped ('%c')", report[1] >= 0x20 && report[1] < 0x7F ? report[1] : '?');
    }

private:
    QString m_dir;
    QByteArray m_udc;
    QString m_hidg;
    int m_fd = -1;
};

QString argument(int argc, char** argv, const char* name, const char* fallback)
{
    // Stops one short of the end, so a name given last without a value is ignored and the fallback
    // holds. When a name is given twice, the first one counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    return QString::fromLatin1(fallback);
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argument(argc, argv, "--mode", "app");
    if (mode != QLatin1String("app") && mode != QLatin1String("bootloader")) {
        std::fputs("usage: omnivel-rig-responder [--mode app|bootloader] [--gadget DIR] [--udc NAME] [--hidg NODE]\n", stderr);
        return 2;
    }
    SimulatedController controller(mode == QLatin1String("app") ? SimulatedController::Mode::Application
                                                                 : SimulatedController::Mode::BootLoader);
    Gadget gadget(argument(argc, argv, "--gadget", "/sys/kernel/config/usb_gadget/omnivel"),
                  argument(argc, argv, "--udc", "dummy_udc.0").toLocal8Bit(),
                  argument(argc, argv, "--hidg", "/dev/hidg0"));

    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    for (int number : {SIGTERM, SIGINT}) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(number, &action, nullptr);
    }

    controller.TracePath = argument(argc, argv, "--trace", "");
    const QByteArray controlPath = argument(argc, argv, "--control", "").toLocal8Bit();
    // Opened for writing too, so that a writer that closes never ends the stream.
    const int control = controlPath.isEmpty() ? -1 : ::open(controlPath.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (!controlPath.isEmpty() && control < 0) {
        std::fprintf(stderr, "omnivel-rig-responder: cannot open %s: %s\n", controlPath.constData(), std::strerror(errno));
        return 1;
    }
    // Holds the start of a command whose newline has not come yet.
    QByteArray pending;

    // When the restarted controller is due back; empty when no return is pending. The main loop
    // turns it into its poll timeout, so nothing sleeps through the absence.
    std::optional<Clock::time_point> returnAt;
    bool ok = true;
    controller.ScheduleReturn = [&returnAt](int delayMs) { returnAt = Clock::now() + std::chrono::milliseconds(delayMs); };
    // Runs inside the controller's own calls, such as unplug and comeBack, so the node can be
    // closed or replaced in the middle of a loop round. Code after such a call has to check
    // Present and ask for gadget.fd() again.
    controller.PresenceChanged = [&] {
        const HidDeviceInfo info = controller.info();
        if (!controller.Present) {
            gadget.unbind();
            event("unplugged");
            return;
        }
        // The ids are written before bind, while the gadget is still unbound. A failure clears ok
        // and ends the main loop.
        ok = gadget.identify(info) && gadget.bind();
        event("plugged in as 0x%04x version 0x%04x", info.ProductId, info.VersionNumber);
    };

    // The controller starts out present without calling PresenceChanged, so the first plugging in
    // is done here.
    if (!gadget.create(controller.info()) || !gadget.bind())
        return 1;
    event("plugged in as 0x%04x version 0x%04x", controller.info().ProductId, controller.info().VersionNumber);

    while (ok) {
        int timeoutMs = -1;
        // Without a pending return, -1 waits with no limit. The remaining time is held at 0 or
        // above because a negative timeout would also wait forever. It is cut to whole
        // milliseconds: 120.7 ms left waits 120, and the last 0.7 ms are passed with timeouts of
        // 0.
        if (returnAt)
            timeoutMs = static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(*returnAt - Clock::now()).count()));
        pollfd fds[3] = {{g_signalPipe[0], POLLIN, 0}, {control, POLLIN, 0}, {gadget.fd(), POLLIN, 0}};
        // While the controller is away the node is closed, so only the first two entries are
        // polled and the third keeps revents 0. Without a control FIFO, its -1 entry is skipped.
        const int ready = ::poll(fds, controller.Present ? 3 : 2, timeoutMs);
        if (ready < 0 && errno != EINTR)
            break;
        // Goes by the clock and not by a poll timeout, since a command can wake the loop just as
        // the return falls due. The time is cleared first, so that comeBack could schedule
        // another.
        if (returnAt && Clock::now() >= *returnAt) {
            returnAt.reset();
            controller.comeBack();
        }
        if (fds[0].revents & POLLIN) {
            unsigned char number = 0;
            while (::read(g_signalPipe[0], &number, 1) == 1)
                ok = false;
        }
        if (fds[1].revents & POLLIN) {
            char buffer[256];
            ssize_t n;
            while ((n = ::read(control, buffer, sizeof buffer)) > 0)
                pending.append(buffer, static_cast<int>(n));
            qsizetype end;
            // One read may bring several commands or part of one: "unp" stays in pending until
            // "lug" and a newline arrive.
            while ((end = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(end).trimmed();
                pending.remove(0, end + 1);
                QString error;
                if (line == "unplug")
                    controller.unplug();
                else if (line == "plug")
                    controller.plugIn();
                else if (line.startsWith("faults ") && ApplySimulatorFaults(controller, QString::fromUtf8(line.mid(7)), &error))
                    event("faults %s", line.mid(7).constData());
                else
                    event("cannot do '%s' %s", line.constData(), qPrintable(error));
            }
        }
        // Errors and hang-ups go on to the read as well, whose result decides whether the node is
        // opened again. Present is checked anew because a command above may have unplugged the
        // controller.
        if (!controller.Present || !(fds[2].revents & (POLLIN | POLLERR | POLLHUP)))
            continue;
        // Zeroed, so the byte before the payload is 0 and a short read leaves zeros behind it.
        HidReport report{};
        const ssize_t n = ::read(gadget.fd(), report.data() + 1, kPayload);
        // Also met when "unplug" and "plug" came in one round: revents then belongs to the old
        // node and the new one has nothing to read yet.
        if (n < 0 && errno == EAGAIN)
            continue;
        if (n <= 0) {
            // The host went away under the node: open it again.
            ok = gadget.openNode();
            continue;
        }
        // Taken before the report is handled; comparing them afterwards shows what the report did.
        const int clocks = controller.ClockSetCount;
        const int switches = controller.SwitchCount;
        const SimulatedController::Mode before = controller.CurrentMode;
        controller.handleOutput(report, controller.Generation);
        if (controller.ClockSetCount != clocks)
            event("clock set (0x%04x)", controller.info().ProductId);
        if (controller.SwitchCount != switches)
            event("switch %02x %02x %02x", controller.LastSwitch[0], controller.LastSwitch[1], controller.LastSwitch[2]);
        // Uses the mode from before the report, because the boot loader answers 'S' with a
        // checksum and no scene is meant there.
        if (report[1] == 'S' && before == SimulatedController::Mode::Application)
            event("scene %d", controller.LastScene);
        if (before != controller.CurrentMode && controller.CurrentMode == SimulatedController::Mode::BootLoader)
            event("boot loader entered");
        // The report may have restarted or unplugged the controller, and the node is closed then.
        if (!controller.Present)
            continue;
        HidReport reply{};
        // Sends replies until none is left, so a report may bring none, one or several.
        while (controller.takeInput(reply, controller.Generation) == HidReadResult::Ok)
            gadget.send(reply);
    }
    // A controller that is away was already unbound by PresenceChanged.
    if (controller.Present)
        gadget.unbind();
    return ok ? 0 : 1;
}
