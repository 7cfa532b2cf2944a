#pragma once

#include "device/ControllerHouse.h"
#include "device/ControllerLock.h"
#include "device/HidBackend.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QThread;

inline constexpr std::uint16_t kOmnivelVendorId = 0xFEFF;
inline constexpr std::uint16_t BootLoaderProductId = 2049;
// How long ReadReport waits for a reply before the controller counts as gone.
inline constexpr int kReadTimeoutMs = 1000;

// What the user should know about the controller at a glance.
enum class LinkStatus {
    NotConnected, // no controller found
    Connected,    // the application firmware the program needs, ready
    Updating,     // a boot loader or another firmware: the update runs or is about to
    NoPermission, // a controller is there but cannot be opened (on Linux: the udev rule)
    HoldsAnotherHouse, // connected, but its tables are not this house's (or a send was cut off)
    NotAnswering, // plugged in, but it did not take a report or answer one in time (hung)
};

// Where the link makes the user interface act. Unset hooks do nothing (command line, tests).
struct LinkHooks {
    // The not-connected message (rows 29, 31, 41), modal: returns when it was closed.
    std::function<void()> showNotConnected;
    // A controller is present but cannot be opened (rows 29, 143, 144), modal.
    std::function<void()> showCannotOpen;
    // A controller is present but does not answer (rows 29, NotAnswering, 41), modal; unset:
    // showNotConnected.
    std::function<void()> showNotAnswering;
    // Whether the process-wide MessageDialog reference is set.
    std::function<bool()> isMessageDialogOpen;
    // Enables the main window's Timer1, whose tick opens the firmware update.
    std::function<void()> enableTimer1;
    // Whether the firmware update dialog exists and is visible.
    std::function<bool()> updateDialogVisible;
    // The controller came back with the required firmware after an update: the dialog
    // shows the two lines, enables its OK button and gives it the focus.
    std::function<void(const QString& line1, const QString& line2)> onControllerUpdated;
};

// What the window may read of the link while the link works on its device thread: a copy
// made each time the link's state changes.
struct LinkView {
    bool DeviceConnected = false;
    bool FirmwareUpdateActive = false;
    bool TransferActive = false;
    bool HasDevice = false; // a controller is open (CurrentHidDevice)
    LinkStatus Status = LinkStatus::NotConnected;
    ControllerHouse House;
    HidDeviceInfo Device; // CurrentDeviceInfo
    QString Identity;     // ControllerIdentity()
    QString AttachedFirmwareVersion;
    int NextRetryMs = 0;
};

// The HID link: the one controller, its report buffers and the connection state.
//
// The link does its work on one thread: the thread it lives on. In the program that is a
// device thread of its own (StartDeviceThread), so the window never waits for the
// controller: the window reads Shown(), calls the link through Post() (or a TTransferJob),
// and hears linkStateChanged and transferEnded queued; the hooks the window set run on the
// window's thread, and the link waits for them there. The hub bridge does the same; the
// command line and most tests leave it on their own thread, where every call is direct.
class THidLink : public QObject {
    Q_OBJECT
public:
    THidLink();
    ~THidLink() override;

    // Constants set by the main window before SetupHidLink.
    QString DeviceModelName = QStringLiteral("Omnivel");
    QString RequiredFirmwareVersion = QStringLiteral("2.0");
    std::uint16_t ApplicationProductId = 2050;

    std::unique_ptr<HidDevice> CurrentHidDevice;
    HidDeviceInfo CurrentDeviceInfo; // what the enumeration said of CurrentHidDevice
    bool DeviceConnected = false;
    bool FirmwareUpdateActive = false;
    QString AttachedFirmwareVersion;
    HidReport OutReport{};
    HidReport InReport{};

    LinkHooks Hooks;
    // The clock sent with 'T'; replaceable for tests.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // The language table (GetLangText); replaceable for tests and the command line.
    std::function<QString(int row)> LangText;
    // Notifications that arrive within this time are handled by one detection pass.
    int ChangeCoalesceMs = 100;
    // Reports written and read since the link was made (for benchmarks and tests).
    std::uint64_t ReportCount = 0;
    // A controller that does not answer is tried again after these pauses, each twice the
    // one before up to the longest, until it answers (a hung one blocks each write for 5 s).
    int RetryFirstMs = 1000;
    int RetryLongestMs = 60000;
    // The pause before the next try of a controller that does not answer (0: none due).
    int NextRetryMs() const { return m_retryTimer.isActive() ? m_retryMs : 0; }

    // Writes one output report. False when skipped (not connected) or when the write
    // failed, in which case the controller counts as gone (see linkLost).
    bool WriteReport(const HidReport& buffer);
    // Reads one input report, waiting at most kReadTimeoutMs. False when skipped or when no
    // report came; the buffer is then unchanged and on a failure the controller counts as gone.
    bool ReadReport(HidReport& buffer);

    // Replaces the backend (the default one: CreateHidBackend()) and runs the first
    // device-change pass at once.
    void SetupHidLink();
    void SetupHidLink(std::unique_ptr<HidBackend> backend);
    // Enumeration handler: opens `device` when it is a candidate; true asks for the next one.
    bool MatchController(const HidDeviceInfo& device, int index);
    // One detection pass. `sender` is the backend for a notification, nullptr for a repeat.
    void HandleDeviceChange(QObject* sender);
    void CheckControllerAddress();

    // Timer1's tick: when a controller that needs new firmware is open and no update runs,
    // marks the update active and the link connected and answers true (the caller stops
    // Timer1 and opens the dialog).
    bool BeginFirmwareUpdate();
    // The update dialog's OK button.
    void EndFirmwareUpdate();

    // A transfer job runs from the event loop: detection passes wait until it has ended, so
    // none closes the controller in the middle of a table (a lost controller still ends the
    // job through its failed report).
    void BeginTransfer();
    void EndTransfer();
    bool TransferActive() const { return m_transferActive; }

    // The name of the attached controller for its lock (empty: none attached).
    QString ControllerIdentity() const;
    // Takes the attached controller's lock for this program, waiting at most waitMs. False
    // when another program holds it or the lock is refused (LockProblem says why); true with
    // `lock` left empty when none is attached.
    bool LockController(std::unique_ptr<ControllerLock>& lock, int waitMs);
    // Why the last LockController had no lock other than a busy controller; empty if none.
    QString LockProblem() const { return m_lockProblem; }
    // How long the clock and address exchange of a connection waits for another program.
    // With KeepConnectionLock (the command line: one command is one transfer) the lock is
    // kept until the link lets go of the controller.
    int ConnectionLockWaitMs = 0;
    bool KeepConnectionLock = false;
    // The last connection found the controller busy with another program.
    bool ControllerBusy() const { return m_busy; }

    // What the status mark shows; follows linkStateChanged.
    LinkStatus Status() const;

    // The link's state: live on the link's own thread, elsewhere the copy made at its last
    // change.
    LinkView Shown() const;
    // Runs `work` on the link's thread: now when called there, queued otherwise.
    void Post(std::function<void()> work);
    // Whether the caller runs on another thread than the link's.
    bool CallerIsElsewhere() const;
    // Moves the link to a device thread of its own. Call it on the window's thread after the
    // hooks are set and before SetupHidLink; every hook (and LangText) then runs on this
    // thread while the link waits for it.
    void StartDeviceThread();
    bool HasDeviceThread() const { return m_deviceThread != nullptr; }
    // Tells the window's side (linkStateChanged) after a change the link made without it.
    void NotifyChanged();

    // What the controller holds compared with the house; follows linkStateChanged.
    const ControllerHouse& House() const { return m_house; }
    // A send was cut off after it had written something: the controller holds another house
    // until a whole send has gone (`partlyNew`: the table it left part new and part old).
    void NoteCutOffSend(std::optional<ControllerTable> partlyNew);
    // A compare read all three tables; each flag says whether that table equals the house's.
    void NoteCompared(bool sceneTable, bool sunTable, bool timerProgram);
    // The whole house went to the controller (at Now()).
    void NoteWholeSend();

    // The product name of the attached controller (for the firmware dialog's texts).
    QString AttachedProductName() const { return CurrentDeviceInfo.ProductName; }
    bool CurrentDeviceIsSimulated() const;
    HidBackend* Backend() const { return m_backend.get(); }
    // How many times the link lost its controller; a transfer sequence compares it to
    // learn that it did not complete.
    int LinkLossCount() const { return m_lossCount; }

    // Closes CurrentHidDevice (if any) without changing DeviceConnected.
    void ReleaseDevice();
    // Drops the backend (before the application object goes away).
    void Shutdown();

    // Sends the clock command with Now().
    void SendClock();

signals:
    // DeviceConnected or the attached controller changed.
    void linkStateChanged();
    // A transfer job has ended (EndTransfer): another may start.
    void transferEnded();
    // A controller that does not answer will be tried again after this pause.
    void retryScheduled(int pauseMs);

private:
    void linkLost(bool deviceGone);
    LinkView live() const;
    void publish();
    void shutdownHere();
    void stopDeviceThread(int limitMs = -1);
    // A boot loader, or an application firmware other than RequiredFirmwareVersion.
    bool needsUpdate(const HidDeviceInfo& device) const;
    // The running firmware update works on CurrentHidDevice.
    bool updateOwnsDevice() const;
    void scheduleDeviceChange();
    void onBackendChanged();
    void scheduleRetry();
    void retryUnresponsive();
    bool readReply(HidReport& buffer);

    std::unique_ptr<HidBackend> m_backend;
    QTimer m_changeTimer;        // coalesces a burst of notifications into one pass
    QSet<QString> m_unresponsive; // opened but did not answer; skipped until a notification or a retry
    QTimer m_retryTimer;
    int m_retryMs = 0; // the pause last waited before a retry (0: it answered since)
    bool m_candidateUnopenable = false;
    bool m_candidateUnresponsive = false;
    bool m_lastPassUnresponsive = false; // the last pass skipped a controller that did not answer
    bool m_lastPassUnopenable = false; // the last pass found only controllers it could not open
    bool m_inMessage = false;
    bool m_transferActive = false;
    bool m_passDeferred = false;
    int m_lossCount = 0;
    ControllerHouse m_house;
    std::unique_ptr<ControllerLock> m_connectionLock; // kept with KeepConnectionLock
    bool m_busy = false;
    QString m_lockProblem;
    mutable QMutex m_shownMutex;
    LinkView m_shown;
    QThread* m_deviceThread = nullptr;
    // Set while the device thread stops: its hooks do nothing then.
    std::shared_ptr<std::atomic<bool>> m_closing = std::make_shared<std::atomic<bool>>(false);
};

// The program's link, created on first use.
THidLink& GetHidLink();

// Free-function forms of the link operations on the program's link.
inline bool WriteReport(const HidReport& buffer) { return GetHidLink().WriteReport(buffer); }
inline bool ReadReport(HidReport& buffer) { return GetHidLink().ReadReport(buffer); }
inline void SetupHidLink() { GetHidLink().SetupHidLink(); }
