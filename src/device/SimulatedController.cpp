/*
 * Plays the controller's side of the report protocol in memory. A written report goes to the
 * application or the boot loader command set, depending on the current mode, and answers wait in a
 * queue that takeInput empties oldest first. Unplugging and plugging in change the presence and
 * the generation, which decide whether an open handle still works, and tell the owner through
 * callbacks. With a state path set, changes to tables, address and flash are saved to a file, and
 * a failed save makes the controller drop off.
 */
#include "device/SimulatedController.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <thread>

namespace {

// The same numbers as THidLink's ApplicationProductId and BootLoaderProductId; keep them equal.
constexpr std::uint16_t kApplicationPid = 2050;
constexpr std::uint16_t kBootLoaderPid = 2049;
constexpr quint32 kStateMagic = 0x4F4D5331; // "OMS1"
constexpr std::size_t kMaxQueuedReplies = 16;

int offsetOf(const HidReport& r)
{
    // Low byte first: r[2] = 0x40 and r[3] = 0x01 give 0x0140, or 320. The result is between 0 and
    // 65535, so callers check it against their table.
    return r[2] | (r[3] << 8);
}

} // namespace

// Starting in application mode counts as having an image although Flash is all 0xFF. Starting in
// the boot loader does not, so a restart without programming ends in the boot loader again.
SimulatedController::SimulatedController(Mode mode, std::uint16_t applicationVersion)
    : CurrentMode(mode),
      EnumeratedMode(mode),
      ApplicationVersion(applicationVersion),
      ImageProgrammed(mode == Mode::Application),
      TimerMemory(kTimerMemorySize, 0),
      SceneMemory(kSceneMemorySize, 0),
      SunMemory(kSunMemorySize, 0),
      Flash(kFlashSize, 0xFF)
{
    TimerMemory[0] = 0xF0; // an empty timer program
}

HidDeviceInfo SimulatedController::info() const
{
    // EnumeratedMode, not CurrentMode: after 'B' the boot loader already runs, but the device goes
    // on showing the application's ids until it restarts.
    const bool boot = EnumeratedMode == Mode::BootLoader;
    HidDeviceInfo d;
    d.VendorId = VendorId;
    d.ProductId = ProductIdOverride != 0 ? ProductIdOverride : boot ? kBootLoaderPid : kApplicationPid;
    d.VersionNumber = boot ? BootLoaderVersion : ApplicationVersion;
    d.ClassGuid = ClassGuid;
    d.ProductName = boot ? QStringLiteral("Omnivel Bootloader") : QStringLiteral("Omnivel");
    // With the generation in it the path changes at each plug-in: port 1 at generation 2 is
    // "sim:omnivel:1:2".
    d.Path = QStringLiteral("sim:omnivel:%1:%2").arg(Port).arg(Generation);
    return d;
}

void SimulatedController::pace()
{
    if (ReportTime.count() <= 0)
        return;
    // The wire carries one report per ReportTime on a clock of its own (as USB's frames do):
    // back to back, each report ends one ReportTime after the one before, so a sleep that
    // wakes late (some 50-100 us each) does not add up over a table. After a pause the clock
    // starts again from now; it never saves up more than one report.
    const auto now = std::chrono::steady_clock::now();
    // With a ReportTime of 1000 us and the last end at 5000, a report at 5200 ends at 6000. One at
    // 9000 finds the clock behind, restarts it and ends at 10000.
    if (m_lastReportEnd + ReportTime < now)
        m_lastReportEnd = now;
    m_lastReportEnd += ReportTime;
    std::this_thread::sleep_until(m_lastReportEnd);
}

void SimulatedController::hang()
{
    // m_hanging counts the writes blocked at this moment, m_hung those whose wait is over.
    ++m_hanging;
    {
        std::unique_lock lock(m_hangMutex);
        // The predicate guards against spurious wakeups and makes a hang that starts after
        // EndHangs return at once.
        m_hangEnded.wait_for(lock, std::chrono::milliseconds(Faults.HangWritesMs), [this] { return m_hangsEnded; });
    }
    --m_hanging;
    ++m_hung;
}

void SimulatedController::EndHangs()
{
    {
        // The flag is set under the mutex so that a waiter between its test and its sleep cannot
        // miss the wakeup. The call has to come from another thread than the blocked write's.
        std::lock_guard lock(m_hangMutex);
        m_hangsEnded = true;
    }
    m_hangEnded.notify_all();
}

bool SimulatedController::handleOutput(const HidReport& report, int generation)
{
    // Cleared before the presence check, so a write refused because the controller is gone does
    // not pass for a timeout.
    LastWriteTimedOut = false;
    if (!Present || generation != Generation)
        return false;
    // Tested ahead of the unplug count: a hung write neither uses up that count nor appears in
    // Received or the trace.
    if (Faults.HangWritesMs > 0) {
        // Still plugged in, but the report is never taken.
        hang();
        LastWriteTimedOut = true;
        return false;
    }
    // The count is of reports still allowed, written and read together. With 2, two reports pass
    // and the third finds 0 and unplugs; a negative value means the fault is off.
    if (Faults.UnplugAfterReports == 0) {
        unplug();
        return false;
    }
    if (Faults.UnplugAfterReports > 0)
        --Faults.UnplugAfterReports;
    pace();
    Received.push_back(report);
    trace(report);
    if (CurrentMode == Mode::Application)
        application(report);
    else
        bootLoader(report);
    // The memory has already changed, but the sender sees a lost controller instead of a success
    // for data that was not stored.
    if (StateWriteFailed) {
        unplug();
        return false;
    }
    return true;
}

HidReadResult SimulatedController::takeInput(HidReport& report, int generation)
{
    if (!Present || generation != Generation)
        return HidReadResult::Error;
    if (Faults.UnplugAfterReports == 0) {
        unplug();
        return HidReadResult::Error;
    }
    // A timeout leaves the unplug count alone, and with NoReply the queued replies stay where they
    // are.
    if (Faults.NoReply || m_replies.empty())
        return HidReadResult::Timeout; // the wait itself is not simulated
    if (Faults.UnplugAfterReports > 0)
        --Faults.UnplugAfterReports;
    pace();
    report = m_replies.front();
    m_replies.pop_front();
    return HidReadResult::Ok;
}

void SimulatedController::reply(const HidReport& r)
{
    // When nobody reads, the oldest reply gives way: a 17th pushes out the first.
    if (m_replies.size() >= kMaxQueuedReplies)
        m_replies.pop_front();
    m_replies.push_back(r);
}

void SimulatedController::writeBlock(std::vector<std::uint8_t>& table, const HidReport& r)
{
    const int offset = offsetOf(r);
    // At most 60 bytes fit behind the five leading ones, in r[5] to r[64], so a count of 255 is
    // taken as 60. Bytes that would land past the table's end are dropped.
    const int count = std::min<int>(r[4], 60);
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(offset + i);
        if (at < table.size())
            table[at] = r[static_cast<std::size_t>(5 + i)];
    }
    persist();
}

void SimulatedController::readBlock(const std::vector<std::uint8_t>& table, const HidReport& r)
{
    HidReport out{};
    const int offset = offsetOf(r);
    // A read returns 64 bytes whatever r[4] says, against 60 for a write, so the two advance
    // through a table in different steps. Places past the end read as 0.
    for (int i = 0; i < 64; ++i) {
        const auto at = static_cast<std::size_t>(offset + i);
        out[static_cast<std::size_t>(1 + i)] = at < table.size() ? table[at] : 0;
    }
    reply(out);
}

void SimulatedController::application(const HidReport& r)
{
    // For the three tables and the address, the upper-case letter writes and saves, the lower-case
    // one queues a reply. Scene, switch and clock commands are only remembered in memory.
    switch (r[1]) {
    case 'P': writeBlock(TimerMemory, r); break;
    case 'p': readBlock(TimerMemory, r); break;
    case 'C': writeBlock(SceneMemory, r); break;
    case 'c': readBlock(SceneMemory, r); break;
    case 'E': writeBlock(SunMemory, r); break;
    case 'e': readBlock(SunMemory, r); break;
    case 'S': LastScene = r[2]; break;
    case 'Z':
        LastSwitch = {r[2], r[3], r[4]};
        ++SwitchCount;
        break;
    case 'T':
        std::copy(r.begin() + 2, r.begin() + 9, Clock.begin());
        ++ClockSetCount;
        break;
    case 'd': {
        HidReport out{};
        std::copy(AddressBytes.begin(), AddressBytes.end(), out.begin() + 1);
        reply(out);
        break;
    }
    case 'D':
        // The fourth byte brings the low byte of the sum to 0xFF: 1, 2, 3 gives 0xF9, and 0x80,
        // 0x80, 0x01 (sum 0x101) gives 0xFE.
        AddressBytes = {r[2], r[3], r[4], static_cast<std::uint8_t>(0xFF - ((r[2] + r[3] + r[4]) & 0xFF))};
        persist();
        break;
    case 'B':
        // Every application firmware jumps to the boot loader without re-enumerating, so the
        // open handle stays valid for the update that follows.
        CurrentMode = Mode::BootLoader;
        m_programPage = -1;
        break;
    default: break;
    }
}

void SimulatedController::bootLoader(const HidReport& r)
{
    // This must come before the switch: page data may begin with 0x45, which would otherwise be
    // taken as 'E' and erase the flash.
    if (m_programPage >= 0) {
        // The two data reports after 'F' carry the page; byte 1 is already data.
        std::copy(r.begin() + 1, r.end(), m_pageData.begin() + 64 * m_programPart);
        if (++m_programPart == 2) {
            // A page that is not aligned to 128 or runs past the flash is dropped without an
            // error, after both its data reports were taken. 0x80 is aligned, 0x90 is not.
            if (m_programPage % 128 == 0 && m_programPage + 128 <= kFlashSize) {
                // Programming only clears bits, as in real flash: 0xFF & 0x3C stores 0x3C, but
                // over an old 0x0F it leaves 0x0C. Skipping the erase therefore shows in the
                // read-back.
                for (int i = 0; i < 128; ++i)
                    Flash[static_cast<std::size_t>(m_programPage + i)] &= m_pageData[static_cast<std::size_t>(i)];
                ImageProgrammed = true;
            }
            m_programPage = -1;
        }
        return;
    }
    switch (r[1]) {
    case 'E':
        std::fill(Flash.begin(), Flash.end(), std::uint8_t{0xFF});
        ImageProgrammed = false;
        // Pages are not saved one by one; the next save is at 'X'. A process that ends in between
        // leaves an erased state, which loads into the boot loader.
        persist();
        break;
    case 'S': {
        std::uint32_t sum = flashSum(Flash);
        if (Faults.WrongEraseChecksum)
            sum += 0x10;
        HidReport out{};
        // High byte first, unlike the offsets: a sum of 0x012345 is sent as 01 23 45.
        out[1] = static_cast<std::uint8_t>(sum >> 16);
        out[2] = static_cast<std::uint8_t>(sum >> 8);
        out[3] = static_cast<std::uint8_t>(sum);
        reply(out);
        break;
    }
    case 'F':
        m_programPage = offsetOf(r);
        m_programPart = 0;
        break;
    case 'f':
        // Only sets the position; the data comes with the 'r' reports that follow.
        m_readPage = offsetOf(r);
        m_readPart = 0;
        break;
    case 'r': {
        HidReport out{};
        const int base = m_readPage + 64 * m_readPart;
        for (int i = 0; i < 64; ++i) {
            const int at = base + i;
            std::uint8_t b = at >= 0 && at < kFlashSize ? Flash[static_cast<std::size_t>(at)] : 0xFF;
            // Only the reply is altered, so the flash and its checksum stay right while the
            // read-back differs.
            if (at == Faults.CorruptReadBackAddress)
                b ^= 0x5A;
            out[static_cast<std::size_t>(1 + i)] = b;
        }
        // Page 0x100 gives 0x100 to 0x13F, then 0x140 to 0x17F; a third 'r' starts again at 0x100.
        m_readPart = (m_readPart + 1) % 2;
        reply(out);
        break;
    }
    case 'X': restart(); break;
    default: break; // 'B' and anything else
    }
}

std::uint32_t SimulatedController::flashSum(const std::vector<std::uint8_t>& flash)
{
    std::uint32_t sum = 0;
    for (std::uint8_t b : flash)
        sum += b;
    // Kept to 24 bits because the reply to 'S' has three bytes for it.
    return sum & 0xFFFFFF;
}

void SimulatedController::restart()
{
    ++RestartCount;
    // It starts the application when the flash holds one, else its boot loader again.
    CurrentMode = ImageProgrammed ? Mode::Application : Mode::BootLoader;
    EnumeratedMode = CurrentMode;
    // The image's content is not examined: once a page has been programmed, the controller reports
    // the required version.
    if (ImageProgrammed)
        ApplicationVersion = kRequiredVersion;
    // Saved after the mode and version are settled, so the file describes the controller that
    // comes back.
    persist();
    // It must be gone before the return is scheduled, since plugIn does nothing while it is
    // present. Without a ScheduleReturn it stays away until plugIn is called.
    unplug();
    if (!Faults.NeverComesBack && ScheduleReturn)
        ScheduleReturn(RestartDelayMs);
}

void SimulatedController::comeBack()
{
    plugIn();
}

void SimulatedController::unplug()
{
    // Makes a second call harmless: a restart whose save failed unplugs here and again in
    // handleOutput, but notifies once.
    if (!Present)
        return;
    Present = false;
    // Replies and a half-received page belong to the old connection and must not reach the next
    // one.
    m_replies.clear();
    m_programPage = -1;
    // The fault fires once; the controller works normally when it comes back. A restart also
    // disarms a count still running.
    Faults.UnplugAfterReports = -1;
    if (PresenceChanged)
        PresenceChanged();
}

void SimulatedController::plugIn()
{
    if (Present)
        return;
    // Raised before the notification, so the pass it causes finds the new path and older handles
    // are refused.
    ++Generation;
    Present = true;
    if (PresenceChanged)
        PresenceChanged();
}

void SimulatedController::trace(const HidReport& report) const
{
    if (TracePath.isEmpty())
        return;
    QFile file(TracePath);
    // One short write in append mode: the lines of two processes never mix.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // A data report of a flash page has no command letter, so its byte 1 may be unprintable
        // and becomes '?'. A 'P' in process 4321 gives the line "4321 P".
        const char letter = report[1] >= 0x20 && report[1] < 0x7F ? static_cast<char>(report[1]) : '?';
        file.write(QByteArray::number(QCoreApplication::applicationPid()) + ' ' + letter + '\n');
    }
}

bool SimulatedController::reloadMemory(QString* error)
{
    // The file's mode and version may come from another process. They are put back so that taking
    // the lock does not change what the open handle is talking to; tables, flash and address do
    // come from the file.
    const Mode current = CurrentMode;
    const Mode enumerated = EnumeratedMode;
    const std::uint16_t version = ApplicationVersion;
    if (!loadState(error))
        return false;
    CurrentMode = current;
    EnumeratedMode = enumerated;
    ApplicationVersion = version;
    return true;
}

void SimulatedController::persist()
{
    // The command handlers return nothing, so a failure is left in the flag for handleOutput to
    // act on.
    if (!StatePath.isEmpty() && !saveState())
        StateWriteFailed = true;
}

bool SimulatedController::IsStateFile(const QString& path)
{
    QFile file(path);
    // Asked before opening, so a device or a pipe is not opened just to look at it.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    quint32 magic = 0;
    in >> magic;
    return in.status() == QDataStream::Ok && magic == kStateMagic;
}

bool SimulatedController::saveState(QString* error) const
{
    // QSaveFile replaces the old file only at commit, so a reader finds either the old state or
    // the new one, whole. Errors while writing surface at commit too.
    QSaveFile file(StatePath);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QDataStream out(&file);
    // Fixed so that files stay readable under another Qt version; loadState must use the same one.
    out.setVersion(QDataStream::Qt_6_4);
    auto bytes = [](const std::vector<std::uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
    };
    // Field order and widths must match loadState. The mode saved is the enumerated one, so a save
    // after 'B' alone would still record the application.
    out << kStateMagic << static_cast<quint8>(EnumeratedMode == Mode::BootLoader)
        << static_cast<quint16>(ApplicationVersion) << static_cast<quint8>(ImageProgrammed) << bytes(TimerMemory)
        << bytes(SceneMemory) << bytes(SunMemory) << bytes(Flash)
        << QByteArray(reinterpret_cast<const char*>(AddressBytes.data()), 4);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool SimulatedController::loadState(QString* error)
{
    QFile file(StatePath);
    if (!file.exists())
        return true; // a new controller
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint8 boot = 0, programmed = 0;
    quint16 version = 0;
    // Everything is read into locals first, so a short or foreign file leaves the controller
    // untouched.
    QByteArray timer, scenes, sun, flash, address;
    in >> magic >> boot >> version >> programmed >> timer >> scenes >> sun >> flash >> address;
    // Sizes must match exactly, because the other methods index the tables and the flash by these
    // constants.
    if (in.status() != QDataStream::Ok || magic != kStateMagic || timer.size() != kTimerMemorySize
        || scenes.size() != kSceneMemorySize || sun.size() != kSunMemorySize || flash.size() != kFlashSize
        || address.size() != 4) {
        if (error)
            *error = QStringLiteral("not a simulated controller state");
        return false;
    }
    auto assign = [](std::vector<std::uint8_t>& v, const QByteArray& b) { v.assign(b.begin(), b.end()); };
    ImageProgrammed = programmed != 0;
    // An erased controller starts in its boot loader.
    EnumeratedMode = CurrentMode = boot || !ImageProgrammed ? Mode::BootLoader : Mode::Application;
    ApplicationVersion = version;
    assign(TimerMemory, timer);
    assign(SceneMemory, scenes);
    assign(SunMemory, sun);
    assign(Flash, flash);
    for (std::size_t i = 0; i < AddressBytes.size(); ++i)
        AddressBytes[i] = static_cast<std::uint8_t>(address[static_cast<qsizetype>(i)]);
    return true;
}
