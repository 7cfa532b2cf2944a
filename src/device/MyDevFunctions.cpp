#include "device/MyDevFunctions.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "device/DeviceLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <random>
#include <type_traits>

namespace {

// Runs `work` on the thread of `window` and waits for it (at once when called there).
void runOnWindow(QObject* window, const std::function<void()>& work)
{
    if (QThread::currentThread() == window->thread())
        work();
    else
        QMetaObject::invokeMethod(window, work, Qt::BlockingQueuedConnection);
}

// A hook that runs on the window's thread. The call in flight owns its hook: the window may
// replace the hooks meanwhile. Once `closing` is set (the link stops) a hook does nothing and
// answers the default: no message opens while the program ends.
template <typename R, typename... A>
std::function<R(A...)> onWindow(QObject* window, std::shared_ptr<std::atomic<bool>> closing,
                                std::function<R(A...)> hook)
{
    if (!hook)
        return hook;
    auto shared = std::make_shared<std::function<R(A...)>>(std::move(hook));
    return [window, closing, shared](A... args) -> R {
        if constexpr (std::is_void_v<R>) {
            runOnWindow(window, [closing, shared, &args...] {
                if (!*closing)
                    (*shared)(args...);
            });
        } else {
            R result{};
            runOnWindow(window, [closing, shared, &result, &args...] {
                if (!*closing)
                    result = (*shared)(args...);
            });
            return result;
        }
    };
}

} // namespace

THidLink::THidLink()
{
    // Children, so that they move with the link to its device thread.
    m_changeTimer.setParent(this);
    m_retryTimer.setParent(this);
    LangText = [](int row) { return GetLangText(row); };
    m_changeTimer.setSingleShot(true);
    connect(&m_changeTimer, &QTimer::timeout, this, [this] { HandleDeviceChange(m_backend.get()); });
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &THidLink::retryUnresponsive);
}

THidLink::~THidLink()
{
    if (m_deviceThread && CallerIsElsewhere()) {
        // The program ends without having stopped the link (exit() from inside a message the
        // link waits for): it is not waited for longer than a moment.
        stopDeviceThread(2000);
        return;
    }
    Shutdown();
}

bool THidLink::WriteReport(const HidReport& buffer)
{
    if (!DeviceConnected || !CurrentHidDevice)
        return false;
    if (!CurrentHidDevice->write(buffer)) {
        // A write that times out is a controller that hangs, not one that went away.
        linkLost(!CurrentHidDevice->writeTimedOut());
        return false;
    }
    ++ReportCount;
    return true;
}

bool THidLink::ReadReport(HidReport& buffer)
{
    if (!DeviceConnected || !CurrentHidDevice)
        return false;
    switch (CurrentHidDevice->read(buffer, kReadTimeoutMs)) {
    case HidReadResult::Ok:
        ++ReportCount;
        return true;
    case HidReadResult::Timeout:
        linkLost(false);
        return false;
    case HidReadResult::Error:
        linkLost(true);
        return false;
    }
    return false;
}

void THidLink::linkLost(bool deviceGone)
{
    // A controller that is still there but does not answer is left alone until the next
    // notification, so that detection does not wait for it again and again.
    qCInfo(lcDevice) << "link lost:" << (deviceGone ? "the controller went away" : "it did not answer in time")
                     << CurrentDeviceInfo.Path;
    // A try after a pause that fails again was told already: only the next pause follows.
    bool toldAlready = false;
    if (!deviceGone && !CurrentDeviceInfo.Path.isEmpty()) {
        toldAlready = m_retryMs != 0;
        m_unresponsive.insert(CurrentDeviceInfo.Path);
        m_lastPassUnresponsive = true;
        scheduleRetry();
    }
    ReleaseDevice();
    DeviceConnected = false;
    ++m_lossCount;
    NotifyChanged();
    // The detection pass tells the user (once, together with the removal notification).
    if (!toldAlready)
        scheduleDeviceChange();
}

void THidLink::scheduleDeviceChange()
{
    if (!m_changeTimer.isActive())
        m_changeTimer.start(ChangeCoalesceMs);
}

void THidLink::onBackendChanged()
{
    m_unresponsive.clear();
    scheduleDeviceChange();
}

void THidLink::scheduleRetry()
{
    // Each try of a hung controller costs a blocked write: the pauses grow.
    m_retryMs = m_retryMs == 0 ? RetryFirstMs : std::min(2 * m_retryMs, RetryLongestMs);
    m_retryMs = std::max(m_retryMs, 1);
    qCInfo(lcDevice) << "trying the controller that does not answer again in" << m_retryMs << "ms";
    m_retryTimer.start(m_retryMs);
    emit retryScheduled(m_retryMs);
}

void THidLink::retryUnresponsive()
{
    if (m_unresponsive.isEmpty())
        return;
    if (m_transferActive || m_inMessage) {
        m_retryTimer.start(m_retryMs);
        return;
    }
    m_unresponsive.clear();
    HandleDeviceChange(nullptr); // quiet: the user was told when it stopped answering
}

void THidLink::ReleaseDevice()
{
    m_connectionLock.reset();
    CurrentHidDevice.reset();
    CurrentDeviceInfo = HidDeviceInfo{};
}

void THidLink::Shutdown()
{
    if (m_deviceThread && CallerIsElsewhere()) {
        stopDeviceThread();
        return;
    }
    shutdownHere();
}

void THidLink::shutdownHere()
{
    m_changeTimer.stop();
    m_retryTimer.stop();
    ReleaseDevice();
    m_backend.reset();
    publish();
}

void THidLink::StartDeviceThread()
{
    if (m_deviceThread || CallerIsElsewhere())
        return;
    // What the link asks of the window runs on the window's thread; the link waits for it,
    // as it waited for a modal message before.
    QObject* window = QCoreApplication::instance();
    Hooks.showNotConnected = onWindow(window, m_closing, Hooks.showNotConnected);
    Hooks.showCannotOpen = onWindow(window, m_closing, Hooks.showCannotOpen);
    Hooks.showNotAnswering = onWindow(window, m_closing, Hooks.showNotAnswering);
    Hooks.isMessageDialogOpen = onWindow(window, m_closing, Hooks.isMessageDialogOpen);
    Hooks.enableTimer1 = onWindow(window, m_closing, Hooks.enableTimer1);
    Hooks.updateDialogVisible = onWindow(window, m_closing, Hooks.updateDialogVisible);
    Hooks.onControllerUpdated = onWindow(window, m_closing, Hooks.onControllerUpdated);
    LangText = onWindow(window, m_closing, LangText); // the language lives in the window's store
    publish();
    m_deviceThread = new QThread;
    m_deviceThread->setObjectName(QStringLiteral("omnivel-device"));
    m_deviceThread->start();
    moveToThread(m_deviceThread);
}

void THidLink::stopDeviceThread(int limitMs)
{
    QThread* device = m_deviceThread;
    QThread* home = QThread::currentThread();
    *m_closing = true;
    QMetaObject::invokeMethod(this, [this, home] {
        shutdownHere();
        moveToThread(home);
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    // A hook the link waits for is answered here meanwhile (it does nothing now).
    QElapsedTimer waited;
    waited.start();
    while (!device->wait(10)) {
        if (limitMs >= 0 && waited.hasExpired(limitMs)) {
            // What it waits for is below us on this thread's stack: it is left to the exit.
            qCWarning(lcDevice) << "the device thread did not stop; left to the end of the program";
            return;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    delete device;
    m_deviceThread = nullptr;
    *m_closing = false;
}

bool THidLink::CallerIsElsewhere() const
{
    return thread() != QThread::currentThread();
}

void THidLink::Post(std::function<void()> work)
{
    if (!CallerIsElsewhere())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

LinkView THidLink::live() const
{
    LinkView view;
    view.DeviceConnected = DeviceConnected;
    view.FirmwareUpdateActive = FirmwareUpdateActive;
    view.TransferActive = m_transferActive;
    view.HasDevice = CurrentHidDevice != nullptr;
    view.Status = Status();
    view.House = m_house;
    view.Device = CurrentDeviceInfo;
    view.Identity = ControllerIdentity();
    view.AttachedFirmwareVersion = AttachedFirmwareVersion;
    view.NextRetryMs = NextRetryMs();
    return view;
}

void THidLink::publish()
{
    LinkView view = live();
    QMutexLocker lock(&m_shownMutex);
    m_shown = std::move(view);
}

LinkView THidLink::Shown() const
{
    if (CallerIsElsewhere()) {
        QMutexLocker lock(&m_shownMutex);
        return m_shown;
    }
    return live();
}

void THidLink::NotifyChanged()
{
    publish();
    emit linkStateChanged();
}

void THidLink::SetupHidLink()
{
    if (CallerIsElsewhere()) {
        // The backend's notifiers and timers belong on the link's thread: it is made there.
        Post([this] { SetupHidLink(); });
        return;
    }
    SetupHidLink(CreateHidBackend());
}

void THidLink::SetupHidLink(std::unique_ptr<HidBackend> backend)
{
    if (CallerIsElsewhere()) {
        if (backend)
            backend->moveToThread(thread());
        HidBackend* handed = backend.release();
        Post([this, handed] { SetupHidLink(std::unique_ptr<HidBackend>(handed)); });
        return;
    }
    m_changeTimer.stop();
    ReleaseDevice();
    m_backend = std::move(backend);
    m_unresponsive.clear();
    m_retryTimer.stop();
    m_retryMs = 0;
    m_lastPassUnresponsive = false;
    if (m_backend)
        connect(m_backend.get(), &HidBackend::devicesChanged, this, &THidLink::onBackendChanged);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &THidLink::Shutdown, Qt::UniqueConnection);
    HandleDeviceChange(m_backend.get());
}

bool THidLink::MatchController(const HidDeviceInfo& device, int index)
{
    Q_UNUSED(index);
    const bool candidate = device.VendorId == kOmnivelVendorId
        && device.ClassGuid.toUpper() == QLatin1String(kHidClassGuid)
        && (device.ProductId == ApplicationProductId || device.ProductId == BootLoaderProductId);
    if (candidate && m_unresponsive.contains(device.Path))
        m_candidateUnresponsive = true;
    if (candidate && !m_unresponsive.contains(device.Path) && m_backend) {
        HidOpenError error = HidOpenError::None;
        if (auto opened = m_backend->open(device, &error)) {
            CurrentHidDevice = std::move(opened);
            CurrentDeviceInfo = device;
        } else {
            qCInfo(lcDevice) << "controller found but not opened:" << device.Path
                             << (error == HidOpenError::NoPermission ? "(no permission)" : "(open failed)");
            m_candidateUnopenable = true;
        }
    }
    return CurrentHidDevice == nullptr;
}

void THidLink::HandleDeviceChange(QObject* sender)
{
    if (m_inMessage || (Hooks.isMessageDialogOpen && Hooks.isMessageDialogOpen()))
        return;
    if (m_transferActive) {
        m_passDeferred = true;
        return;
    }
    m_changeTimer.stop(); // this pass covers the notifications so far

    const std::vector<HidDeviceInfo> devices = m_backend ? m_backend->enumerate() : std::vector<HidDeviceInfo>{};
    if (updateOwnsDevice()) {
        // A pass while the update runs (one of its error boxes is open) leaves the update's
        // own handle alone: closing it and taking the first candidate again could hand the
        // rest of the pages to another controller, and the update needs no second Timer1.
        if (std::find(devices.begin(), devices.end(), CurrentDeviceInfo) != devices.end())
            return;
        // Its controller is gone: count the loss, so the update stops and says so instead
        // of sending the rest into nothing.
        DeviceConnected = false;
        ++m_lossCount;
        NotifyChanged();
    }

    ReleaseDevice();
    m_candidateUnopenable = false;
    m_candidateUnresponsive = false;
    m_lastPassUnopenable = false;
    m_lastPassUnresponsive = false;
    for (int i = 0; i < static_cast<int>(devices.size()); ++i) {
        if (!MatchController(devices[static_cast<std::size_t>(i)], i))
            break;
    }

    if (CurrentHidDevice) {
        const int version = CurrentDeviceInfo.VersionNumber;
        AttachedFirmwareVersion = QStringLiteral("%1.%2").arg(version >> 8).arg(version & 0xFF);
        qCInfo(lcDevice).nospace() << "controller " << CurrentDeviceInfo.ProductName << " (product " << CurrentDeviceInfo.ProductId
                                   << ", firmware " << AttachedFirmwareVersion << ") at " << CurrentDeviceInfo.Path;
        if (!needsUpdate(CurrentDeviceInfo)) {
            if (Hooks.updateDialogVisible && Hooks.updateDialogVisible() && Hooks.onControllerUpdated)
                Hooks.onControllerUpdated(DeviceModelName + LangText(Text::HasBeenUpdated), LangText(Text::AndIsReady));
            DeviceConnected = true;
            // Another controller may have come: what this one holds is known after a compare.
            // A cut-off send is remembered until a whole send (or a compare) says otherwise.
            if (m_house.State == ControllerHouse::Match::ThisHouse)
                m_house.State = ControllerHouse::Match::Unknown;
            NotifyChanged();
            // The clock and the address are an exchange like any other: not in the middle of
            // another program's transfer.
            std::unique_ptr<ControllerLock> lock;
            m_busy = !LockController(lock, ConnectionLockWaitMs);
            if (m_busy) {
                qCInfo(lcDevice) << "busy with another program: clock and address left for now";
            } else {
                const int losses = m_lossCount;
                SendClock();
                CheckControllerAddress();
                if (m_lossCount == losses) {
                    m_retryMs = 0; // it answers
                    m_retryTimer.stop();
                }
                if (KeepConnectionLock && CurrentHidDevice)
                    m_connectionLock = std::move(lock);
            }
        } else {
            // The application command set must never reach a boot loader ('E' erases there);
            // the update marks the link connected when it starts.
            DeviceConnected = false;
            NotifyChanged();
            if (Hooks.enableTimer1)
                Hooks.enableTimer1();
        }
        return;
    }

    qCInfo(lcDevice) << "no controller"
                     << (m_candidateUnresponsive ? "that answers" : m_candidateUnopenable ? "that can be opened" : "attached");
    m_lastPassUnopenable = m_candidateUnopenable;
    m_lastPassUnresponsive = m_candidateUnresponsive;
    NotifyChanged(); // before the message, so the mark already says why
    if (!FirmwareUpdateActive && sender != nullptr) {
        m_inMessage = true;
        const bool cannotOpen = m_candidateUnopenable;
        const bool notAnswering = m_candidateUnresponsive;
        if (notAnswering && Hooks.showNotAnswering)
            Hooks.showNotAnswering();
        else if (cannotOpen && Hooks.showCannotOpen)
            Hooks.showCannotOpen();
        else if (!cannotOpen && Hooks.showNotConnected)
            Hooks.showNotConnected();
        m_inMessage = false;
        DeviceConnected = false;
        NotifyChanged();
        HandleDeviceChange(nullptr);
    }
}

void THidLink::SendClock()
{
    const QDateTime now = Now();
    const QDate date = now.date();
    const QTime time = now.time();
    OutReport.fill(0);
    OutReport[1] = 'T';
    OutReport[2] = static_cast<std::uint8_t>((date.year() + 48) & 0xFF);
    OutReport[3] = static_cast<std::uint8_t>(date.month());
    OutReport[4] = static_cast<std::uint8_t>(date.day());
    OutReport[5] = static_cast<std::uint8_t>(time.hour());
    OutReport[6] = static_cast<std::uint8_t>(time.minute());
    OutReport[7] = static_cast<std::uint8_t>(time.second());
    OutReport[8] = static_cast<std::uint8_t>(date.dayOfWeek() % 7 + 1); // 1 = Sunday
    WriteReport(OutReport);
}

void THidLink::CheckControllerAddress()
{
    if (!DeviceConnected)
        return;
    OutReport.fill(0);
    OutReport[1] = 'd';
    if (!WriteReport(OutReport) || !ReadReport(InReport))
        return;
    const int sum = InReport[1] + InReport[2] + InReport[3];
    if (InReport[4] == 255 - (sum & 0xFF))
        return;

    std::mt19937 random(static_cast<std::mt19937::result_type>(Now().toMSecsSinceEpoch()));
    std::uniform_int_distribution<std::uint32_t> draw(0, 0x3FFFFF);
    std::uint32_t address = 0;
    while (address == 0)
        address = draw(random);
    OutReport.fill(0);
    OutReport[1] = 'D';
    OutReport[2] = static_cast<std::uint8_t>(address >> 16);
    OutReport[3] = static_cast<std::uint8_t>(address >> 8);
    OutReport[4] = static_cast<std::uint8_t>(address);
    WriteReport(OutReport);
}

bool THidLink::needsUpdate(const HidDeviceInfo& device) const
{
    const int version = device.VersionNumber;
    return device.ProductId != ApplicationProductId
        || QStringLiteral("%1.%2").arg(version >> 8).arg(version & 0xFF) != RequiredFirmwareVersion;
}

bool THidLink::updateOwnsDevice() const
{
    // From Timer1's tick to 'X' (after which the update clears DeviceConnected) the open
    // controller is the one being updated; once it is back with the required firmware the
    // passes are ordinary again.
    return FirmwareUpdateActive && DeviceConnected && CurrentHidDevice && needsUpdate(CurrentDeviceInfo);
}

bool THidLink::BeginFirmwareUpdate()
{
    // A tick left over from an earlier pass must not update a controller that is up to date.
    if (!CurrentHidDevice || FirmwareUpdateActive || !needsUpdate(CurrentDeviceInfo))
        return false;
    FirmwareUpdateActive = true;
    DeviceConnected = true;
    NotifyChanged();
    return true;
}

void THidLink::BeginTransfer()
{
    m_transferActive = true;
    publish();
}

void THidLink::EndTransfer()
{
    m_transferActive = false;
    publish();
    if (m_passDeferred) {
        m_passDeferred = false;
        scheduleDeviceChange();
    }
    emit transferEnded();
}

QString THidLink::ControllerIdentity() const
{
    if (!CurrentHidDevice || !m_backend)
        return {};
    return m_backend->deviceIdentity(CurrentDeviceInfo);
}

bool THidLink::LockController(std::unique_ptr<ControllerLock>& lock, int waitMs)
{
    lock.reset();
    m_lockProblem.clear();
    const QString identity = ControllerIdentity();
    if (identity.isEmpty())
        return true;
    // Kept from the connection (the command line): this program holds it already.
    if (m_connectionLock && m_connectionLock->identity() == identity && m_connectionLock->isHeld())
        return true;
    auto taken = std::make_unique<ControllerLock>(identity);
    const bool held = taken->tryAcquire(waitMs);
    m_lockProblem = taken->problem();
    if (!held)
        return false;
    m_backend->deviceLocked(CurrentDeviceInfo);
    if (CurrentHidDevice)
        CurrentHidDevice->discardPending();
    lock = std::move(taken);
    return true;
}

void THidLink::EndFirmwareUpdate()
{
    // A pass still pending from the update's end belongs to the update: its dialog has told
    // the user what happened, so the pass runs now, while the update's silence still holds.
    if (m_changeTimer.isActive() && !m_transferActive) {
        m_changeTimer.stop();
        HandleDeviceChange(m_backend.get());
    }
    FirmwareUpdateActive = false;
    NotifyChanged();
}

void THidLink::NoteCutOffSend(std::optional<ControllerTable> partlyNew)
{
    m_house.State = ControllerHouse::Match::AnotherHouse;
    if (partlyNew) {
        m_house.PartlyNew = partlyNew;
        if (!m_house.Differing.contains(*partlyNew))
            m_house.Differing << *partlyNew;
    }
    NotifyChanged();
}

void THidLink::NoteCompared(bool sceneTable, bool sunTable, bool timerProgram)
{
    QList<ControllerTable> differing;
    if (!sceneTable)
        differing << ControllerTable::SceneTable;
    if (!sunTable)
        differing << ControllerTable::SunTable;
    if (!timerProgram)
        differing << ControllerTable::TimerProgram;
    m_house.Differing = differing;
    m_house.State = differing.isEmpty() ? ControllerHouse::Match::ThisHouse : ControllerHouse::Match::AnotherHouse;
    if (m_house.PartlyNew && !differing.contains(*m_house.PartlyNew))
        m_house.PartlyNew.reset();
    NotifyChanged();
}

void THidLink::NoteWholeSend()
{
    m_house.State = ControllerHouse::Match::ThisHouse;
    m_house.Differing.clear();
    m_house.PartlyNew.reset();
    m_house.LastWholeSend = Now();
    NotifyChanged();
}

LinkStatus THidLink::Status() const
{
    if (FirmwareUpdateActive)
        return LinkStatus::Updating; // also while it waits for the controller to come back
    if (CurrentHidDevice) {
        if (needsUpdate(CurrentDeviceInfo))
            return LinkStatus::Updating;
        if (!DeviceConnected)
            return LinkStatus::NotConnected;
        return m_house.State == ControllerHouse::Match::AnotherHouse ? LinkStatus::HoldsAnotherHouse
                                                                      : LinkStatus::Connected;
    }
    if (m_lastPassUnresponsive)
        return LinkStatus::NotAnswering;
    return m_lastPassUnopenable ? LinkStatus::NoPermission : LinkStatus::NotConnected;
}

bool THidLink::CurrentDeviceIsSimulated() const
{
    return CurrentHidDevice && m_backend && m_backend->isSimulated();
}

THidLink& GetHidLink()
{
    static THidLink link;
    return link;
}
