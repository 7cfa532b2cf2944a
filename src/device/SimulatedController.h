#pragma once

#include "device/HidBackend.h"

#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// Faults the simulated controller can be told to show.
struct SimulatedFaults {
    bool NoReply = false;            // requests get no reply: reads time out
    int UnplugAfterReports = -1;     // unplugged after this many more reports (-1: never)
    int CorruptReadBackAddress = -1; // the boot loader reads this flash byte back altered
    bool WrongEraseChecksum = false; // 'S' answers a wrong checksum
    bool NeverComesBack = false;     // after 'X' the controller stays away
    bool OpenDenied = false;         // present, but opening it is refused (no permission)
    int HangWritesMs = 0;            // each write blocks this long and then fails as timed out
                                     // (a hung firmware under usbhid: ETIMEDOUT after 5 s)
};

// A model of the controller's firmware: the application command set with its three tables,
// clock and address, and the boot loader with its flash. Used from the link's thread only,
// except for the hang of HangWritesMs, which another thread may watch and end.
class SimulatedController {
public:
    enum class Mode { Application, BootLoader };

    static constexpr int kTimerMemorySize = 1600;
    static constexpr int kSceneMemorySize = 512;
    static constexpr int kSunMemorySize = 144;
    static constexpr int kFlashSize = 0x7000;
    static constexpr std::uint16_t kRequiredVersion = 0x0200;
    static constexpr std::uint16_t kOldVersion = 0x0102;
    static constexpr std::uint16_t kBootLoaderVersion = 0x0100;

    SimulatedController(Mode mode = Mode::Application, std::uint16_t applicationVersion = kRequiredVersion);

    // Memory that a real controller keeps.
    Mode CurrentMode;    // the code that runs
    Mode EnumeratedMode; // what the device said when it was plugged in ('B' does not change it)
    std::uint16_t ApplicationVersion;
    bool ImageProgrammed = true; // the flash holds an application (false after an erase)
    std::vector<std::uint8_t> TimerMemory;
    std::vector<std::uint8_t> SceneMemory;
    std::vector<std::uint8_t> SunMemory;
    std::vector<std::uint8_t> Flash;
    std::array<std::uint8_t, 4> AddressBytes{0x12, 0x34, 0x56, 0x63}; // address and check byte

    // What it was last told (for tests and the command line).
    std::array<std::uint8_t, 7> Clock{}; // year-2000, month, day, hour, minute, second, weekday
    int ClockSetCount = 0;
    int LastScene = -1;
    std::array<std::uint8_t, 3> LastSwitch{};
    int SwitchCount = 0;
    std::vector<HidReport> Received; // every output report, in order
    int RestartCount = 0;

    // How it enumerates; tests change them to look like other devices.
    std::uint16_t VendorId = 0xFEFF;
    std::uint16_t ProductIdOverride = 0; // 0: by mode, 2050 or 2049
    std::uint16_t BootLoaderVersion = kBootLoaderVersion;
    QString ClassGuid = QString::fromLatin1(kHidClassGuid);

    SimulatedFaults Faults;
    std::chrono::microseconds ReportTime{0}; // time each report takes on the wire
    int RestartDelayMs = 300;                // time away after 'X'

    bool Present = true;
    int Port = 1;       // where it is plugged in; two controllers never share a path
    int Generation = 1; // a restart makes a new device with a new path

    // Called when the controller leaves (unplug, restart) or comes back.
    std::function<void()> PresenceChanged;
    // Called to come back after RestartDelayMs.
    std::function<void(int delayMs)> ScheduleReturn;

    HidDeviceInfo info() const;

    // The HID side: false / Error when the controller is not there (or, with HangWritesMs,
    // when the write timed out: LastWriteTimedOut).
    bool handleOutput(const HidReport& report, int generation);
    bool LastWriteTimedOut = false;
    // Writes blocked in HangWritesMs right now (any thread may ask).
    int HangingWrites() const { return m_hanging.load(); }
    // Writes that hung so far.
    int HungWrites() const { return m_hung.load(); }
    // Ends the writes that hang now and those to come at once, each failing as timed out
    // (a test need not wait out the hang).
    void EndHangs();
    HidReadResult takeInput(HidReport& report, int generation);

    // Comes back after a restart: the application 2.0 when the flash holds an image.
    void comeBack();
    void unplug();
    void plugIn();

    // The memory kept between runs (OMNIVEL_SIMULATOR_STATE).
    QString StatePath;
    bool loadState(QString* error = nullptr);
    // Reads the tables, flash and address again from StatePath (another process shares it);
    // the mode it runs in stays.
    bool reloadMemory(QString* error = nullptr);
    // Where each received report is logged, one line "PID LETTER" (empty: nowhere).
    QString TracePath;
    bool saveState(QString* error = nullptr) const;
    // Whether the file starts with the header of a simulator state.
    static bool IsStateFile(const QString& path);
    // The memory could not be written: the controller went away rather than forget.
    bool StateWriteFailed = false;

    static std::uint32_t flashSum(const std::vector<std::uint8_t>& flash);

private:
    void application(const HidReport& r);
    void bootLoader(const HidReport& r);
    void reply(const HidReport& r);
    void writeBlock(std::vector<std::uint8_t>& table, const HidReport& r);
    void readBlock(const std::vector<std::uint8_t>& table, const HidReport& r);
    void restart();
    void pace();
    void persist();
    void trace(const HidReport& report) const;

    void hang();

    std::atomic<int> m_hanging{0};
    std::atomic<int> m_hung{0};
    std::mutex m_hangMutex;
    std::condition_variable m_hangEnded;
    bool m_hangsEnded = false;
    std::chrono::steady_clock::time_point m_lastReportEnd{};
    std::deque<HidReport> m_replies;
    int m_programPage = -1;   // 'F' received: the page the next data reports fill
    int m_programPart = 0;
    std::array<std::uint8_t, 128> m_pageData{};
    int m_readPage = 0;
    int m_readPart = 0;
};
