#include "bridge/Bridge.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"
#include "device/DeviceLog.h"
#include "device/DirectCommands.h"
#include "device/MyDevFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <future>
#include <utility>

namespace {

constexpr qint64 kSensorRefreshMaxMs = 3600 * 1000;
// How long a way out waits for the broker to acknowledge "offline" (and what went before it).
constexpr int kGoodbyeWaitMs = 3000;

QString english(int row)
{
    return LanguageText(row, kEnglish);
}

QString problemText(DeviceCommandProblem problem)
{
    switch (problem) {
    case DeviceCommandProblem::None:
        break;
    case DeviceCommandProblem::NoDevice:
        return QStringLiteral("there is no such device");
    case DeviceCommandProblem::NotDimmable:
        return QStringLiteral("the device is not a dimmer");
    case DeviceCommandProblem::NoCode:
        return english(Text::DeviceHasNoCode);
    case DeviceCommandProblem::BadCommand:
        return QStringLiteral("not a command");
    }
    return {};
}

// "ON", "OFF", or a level 1..16 written as a plain number; nullopt for anything else.
std::optional<int> parseCommand(BridgeTarget::Kind kind, const QByteArray& payload)
{
    switch (kind) {
    case BridgeTarget::Kind::Switch:
        // Switch and scene payloads must match to the letter, so "on" is refused; brightness alone
        // is trimmed first.
        if (payload == "ON")
            return kCommandOn;
        if (payload == "OFF")
            return kCommandOff;
        return std::nullopt;
    case BridgeTarget::Kind::Brightness: {
        const QByteArray text = payload.trimmed();
        if (text.isEmpty() || text.size() > 2)
            return std::nullopt;
        // toInt would accept a sign, so "+5" has to be stopped here. "07" passes and gives 7,
        // while "0" and "17" pass this loop but fail the range check below.
        for (char ch : text)
            if (ch < '0' || ch > '9')
                return std::nullopt;
        const int level = text.toInt();
        if (level < 1 || level > 16)
            return std::nullopt;
        return level;
    }
    case BridgeTarget::Kind::Scene:
        // The 0 only says that the payload was valid; command does not use the value for a scene.
        if (payload == "ON")
            return 0;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// What a command came to on the link's thread, for the answer on the bridge's.
struct Bridge::CommandOutcome {
    bool Connected = false;
    bool Locked = false;
    QString LockProblem;
    TransferResult Result = TransferResult::Done;
    DeviceCommandProblem Problem = DeviceCommandProblem::None;
    bool HasDevice = false;
    LinkStatus Status = LinkStatus::NotConnected;
    std::shared_ptr<const TLoadSave> Store; // the house it was sent from
};

Bridge::Bridge(BridgeSettings settings, std::unique_ptr<HidBackend> backend, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_backend(std::move(backend))
{
    m_reloadTimer.setSingleShot(true);
    connect(&m_reloadTimer, &QTimer::timeout, this, &Bridge::reload);
    m_sensorTimer.setSingleShot(true);
    connect(&m_sensorTimer, &QTimer::timeout, this, &Bridge::refreshSensors);
    // Each change restarts the single-shot timer, so a burst of writes leads to one reload. With a
    // debounce of 500 ms, changes at 0 and 200 ms give one reload at 700 ms.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_reloadTimer.start(m_settings.ReloadDebounceMs); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_reloadTimer.start(m_settings.ReloadDebounceMs); });
}

Bridge::~Bridge()
{
    // What the link's thread still answers while it stops is dropped.
    m_stopped = true;
    if (m_link)
        m_link->Shutdown();
}

void Bridge::say(const QString& message)
{
    qCWarning(lcBridge).noquote() << message;
    if (Report)
        Report(message);
}

BridgeHouse Bridge::build() const
{
    // Nothing is announced before the ids are known: announced under others, it would stay.
    if (m_houseId.isEmpty())
        return {};
    return BuildBridgeHouse(*m_store, m_houseId, m_settings.Topics, Now(), Zone,
                            m_link ? m_link->Shown().AttachedFirmwareVersion : QString());
}

bool Bridge::start(QString* error)
{
    const QFileInfo folder(m_settings.Folder);
    if (!folder.isDir()) {
        *error = QStringLiteral("%1: there is no configuration folder").arg(m_settings.Folder);
        return false;
    }
    // The folder as the system names it, so that two spellings of one folder are one house.
    const QString canonical = folder.canonicalFilePath();
    m_houseLock = std::make_unique<BridgeLock>(QStringLiteral("house:") + canonical);
    if (!m_houseLock->tryAcquire()) {
        *error = m_houseLock->problem().isEmpty()
            ? QStringLiteral("another bridge (process %1) serves the house in %2 already")
                  .arg(m_houseLock->holderPid())
                  .arg(canonical)
            : m_houseLock->problem();
        return false;
    }
    m_store = std::make_shared<TLoadSave>(m_settings.Folder, TLoadSave::DamagedFiles::LeaveAlone);
    for (const FileProblem& p : m_store->LoadProblems)
        say(QStringLiteral("%1: %2 (what could be read is published; scenes are not run)").arg(p.File, p.Problem));
    m_link = std::make_unique<THidLink>();
    // The clock and address exchange never waits: the next connection does it.
    m_link->ConnectionLockWaitMs = 0;
    m_link->KeepConnectionLock = false;
    // Queued: the link tells from its device thread.
    connect(m_link.get(), &THidLink::linkStateChanged, this, [this] {
        QString why;
        if (!lockController(m_link->Shown().Identity, &why)) {
            say(why);
            emit refused(why);
            return;
        }
        updateAvailability();
        learnHouseId();
    });
    m_link->StartDeviceThread();
    // No window here: the texts need not wait for this thread.
    THidLink* link = m_link.get();
    link->Post([link] { link->LangText = english; });
    link->SetupHidLink(std::move(m_backend));
    // Whether the controller found is another bridge's decides whether this one starts: the
    // first detection pass is waited for once, before any broker traffic.
    auto firstPass = std::make_shared<std::promise<QString>>();
    std::future<QString> identity = firstPass->get_future();
    link->Post([link, firstPass] { firstPass->set_value(link->ControllerIdentity()); });
    if (!lockController(identity.get(), error))
        return false;
    learnHouseId();
    if (m_houseId.isEmpty())
        say(QStringLiteral("no controller is attached: the house is announced once one is, under its address"));

    MqttSettings mqtt = m_settings.Mqtt;
    mqtt.WillTopic = m_settings.Topics.status();
    mqtt.WillPayload = QByteArrayLiteral("offline");
    if (mqtt.ClientId.isEmpty())
        mqtt.ClientId = BridgeClientId(m_settings.Folder);
    m_client = std::make_unique<MqttClient>(mqtt);
    connect(m_client.get(), &MqttClient::connected, this, &Bridge::onConnected);
    connect(m_client.get(), &MqttClient::disconnected, this, [this] { updateAvailability(); });
    connect(m_client.get(), &MqttClient::messageReceived, this, &Bridge::onMessage);
    if (!m_client->start(error))
        return false;
    watchFolder();
    m_firingsSeen = Now();
    refreshSensors();
    return true;
}

bool Bridge::lockController(const QString& identity, QString* error)
{
    const QString key = QStringLiteral("controller:") + identity;
    if (identity.isEmpty() || (m_controllerLock && m_controllerLock->key() == key))
        return true;
    // Kept while another controller is attached: a bridge serves one controller at a time.
    auto lock = std::make_unique<BridgeLock>(key);
    if (!lock->tryAcquire()) {
        *error = lock->problem().isEmpty()
            ? QStringLiteral("another bridge (process %1) serves the controller %2 already").arg(lock->holderPid()).arg(identity)
            : lock->problem();
        return false;
    }
    m_controllerLock = std::move(lock);
    return true;
}

void Bridge::stop()
{
    m_stopped = true;
    m_pending.clear();
    m_pendingOrder.clear();
    m_reloadTimer.stop();
    m_sensorTimer.stop();
    if (!m_client)
        return;
    m_online = false;
    m_client->stop(kGoodbyeWaitMs, m_settings.Topics.status(), QByteArrayLiteral("offline"));
    qCInfo(lcBridge) << "stopped";
}

void Bridge::watchFolder()
{
    // Called again at each reload because QFileSystemWatcher forgets a file that was removed or
    // replaced by renaming. The checks against its lists keep a path from being added twice.
    const QString folder = QDir(m_settings.Folder).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    // A file replaced in place changes no folder entry; one the store renames into place does.
    for (const QString& name : HouseFileNames()) {
        const QString path = QDir(folder).filePath(name);
        const QFileInfo info(path);
        if (info.isFile() && !info.isSymLink() && !m_watcher.files().contains(path))
            m_watcher.addPath(path);
    }
}

void Bridge::subscribeDiscovery()
{
    // What an earlier run announced and this house no longer has; subscribing again hands the
    // retained configs over again, for an id learnt after the connection.
    const BridgeTopics& t = m_settings.Topics;
    for (const char* component : {"light", "switch", "scene", "sensor", "binary_sensor"})
        m_client->subscribe(t.DiscoveryPrefix + u'/' + QLatin1String(component) + QStringLiteral("/+/config"));
}

void Bridge::onConnected()
{
    const BridgeTopics& t = m_settings.Topics;
    for (const QString& pattern : {t.TopicPrefix + QStringLiteral("/light/+/set"),
                                   t.TopicPrefix + QStringLiteral("/light/+/brightness/set"),
                                   t.TopicPrefix + QStringLiteral("/scene/+/set")})
        m_client->subscribe(pattern);
    subscribeDiscovery();
    // Home Assistant's birth message: a hub that started again announces itself there.
    m_client->subscribe(t.DiscoveryPrefix + QStringLiteral("/status"));
    announce();
}

void Bridge::announce()
{
    updateAvailability(true);
    publishHouse(m_house, true);
    // A broker without persistence has forgotten them.
    for (const auto& [topic, payload] : m_states)
        m_client->publish(topic, payload, true, 0);
}

void Bridge::learnHouseId()
{
    if (!m_link || m_stopped)
        return;
    const LinkView view = m_link->Shown();
    if (!view.DeviceConnected || view.Identity.isEmpty() || (view.Identity == m_idController && !m_houseId.isEmpty()))
        return;
    // On the link's thread: the controller may hang. The answer comes back here, or is dropped
    // with the bridge.
    THidLink* link = m_link.get();
    const int busyWaitMs = m_settings.BusyWaitMs;
    link->Post([this, link, busyWaitMs] {
        const QString identity = link->ControllerIdentity();
        if (!link->DeviceConnected || identity.isEmpty())
            return;
        std::unique_ptr<ControllerLock> lock;
        if (!link->LockController(lock, busyWaitMs)) {
            // Read at the next connection or command; until then the house stays as announced.
            qCInfo(lcBridge) << "the controller's address is not read now: it is busy";
            return;
        }
        link->OutReport.fill(0);
        link->OutReport[1] = 'd';
        if (!link->WriteReport(link->OutReport) || !link->ReadReport(link->InReport))
            return;
        const HidReport& in = link->InReport;
        // The same check as the connection's: a controller without a valid address gets one then.
        if (in[4] != static_cast<std::uint8_t>(255 - ((in[1] + in[2] + in[3]) & 0xFF)))
            return;
        const QString id = BridgeHouseId((quint32(in[1]) << 16) | (quint32(in[2]) << 8) | in[3]);
        QMetaObject::invokeMethod(this, [this, identity, id] { applyHouseId(identity, id); }, Qt::QueuedConnection);
    });
}

void Bridge::applyHouseId(const QString& identity, const QString& id)
{
    if (m_stopped)
        return;
    m_idController = identity;
    if (id == m_houseId)
        return;
    qCInfo(lcBridge).noquote() << "house id" << id << (m_houseId.isEmpty() ? QString() : QStringLiteral("(was %1)").arg(m_houseId));
    m_houseId = id;
    publishHouse(build(), true);
    for (const QString& skipped : m_house.Skipped)
        qCInfo(lcBridge).noquote() << "left out:" << skipped;
    if (m_client && m_client->isConnected())
        subscribeDiscovery();
}

void Bridge::updateAvailability(bool force)
{
    const bool connected = m_client && m_client->isConnected();
    const bool online = connected && m_link && m_link->Shown().DeviceConnected;
    if (!connected) {
        m_online = false;
        m_statusKnown = false;
        return;
    }
    if (!force && m_statusKnown && online == m_online)
        return;
    m_online = online;
    m_statusKnown = true;
    qCInfo(lcBridge) << "status" << (online ? "online" : "offline");
    m_client->publish(m_settings.Topics.status(), online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"),
                      true);
}

void Bridge::publishHouse(BridgeHouse fresh, bool all)
{
    BridgeHouse old = std::exchange(m_house, std::move(fresh));
    if (m_client && m_client->isConnected()) {
        for (const auto& [topic, payload] : m_house.Retained) {
            const auto before = old.Retained.find(topic);
            if (all || before == old.Retained.end() || before->second != payload)
                m_client->publish(topic, payload, true);
        }
        // What this bridge announced before and the house has no more (another id, too).
        for (const auto& [topic, payload] : old.Retained) {
            if (m_house.Retained.count(topic) == 0 && !payload.isEmpty())
                clearRetained(topic);
        }
    }
    const QDateTime now = Now();
    qint64 wait = kSensorRefreshMaxMs;
    // A firing in the current minute still counts as next: look again once it is over.
    if (m_house.NextChange.isValid())
        wait = std::clamp<qint64>(now.msecsTo(m_house.NextChange) + 61000, 1000, kSensorRefreshMaxMs);
    m_sensorTimer.start(static_cast<int>(wait));
}

void Bridge::clearRetained(const QString& topic)
{
    qCInfo(lcBridge) << "removed:" << topic;
    m_client->publish(topic, QByteArray(), true);
    const QString objectId = topic.section(u'/', -2, -2);
    if (topic.startsWith(m_settings.Topics.DiscoveryPrefix + QStringLiteral("/light/"))
        || topic.startsWith(m_settings.Topics.DiscoveryPrefix + QStringLiteral("/switch/"))) {
        const QString base = m_settings.Topics.lightBase(objectId.mid(int(qstrlen("omnivel_"))));
        for (const char* state : {"/state", "/brightness", "/next"}) {
            m_states.erase(base + QLatin1String(state));
            m_client->publish(base + QLatin1String(state), QByteArray(), true);
        }
    }
    if (topic.startsWith(m_settings.Topics.DiscoveryPrefix + QStringLiteral("/sensor/")) && objectId.endsWith(QStringLiteral("_next")))
        m_client->publish(m_settings.Topics.lightBase(objectId.mid(int(qstrlen("omnivel_"))).chopped(5)) + QStringLiteral("/next"),
                          QByteArray(), true);
}

void Bridge::clearStale(const QString& topic, const QByteArray& payload)
{
    if (payload.isEmpty() || m_houseId.isEmpty() || !m_client || !m_client->isConnected()
        || m_house.Retained.count(topic) > 0)
        return;
    // omnivel_<house id>_<what>: <what> is the receiver code (with _next for its sensor) or
    // the scene's slot.
    const QString objectId = topic.section(u'/', -2, -2);
    const QString prefix = QStringLiteral("omnivel_");
    if (!objectId.startsWith(prefix))
        return;
    const QString house = objectId.mid(prefix.size()).section(u'_', 0, 0);
    const QString what = objectId.mid(prefix.size() + house.size() + 1);
    bool ours = house == m_houseId;
    if (!ours && !what.isEmpty()) {
        // This house under an earlier id (a folder-based one, another controller): the same
        // receiver or slot under the same name (an earlier version announced every receiver
        // as a light). Another house's configs differ in one or both.
        const QString label = BridgeConfigLabel(QJsonDocument::fromJson(payload).object());
        for (const char* component : {"light", "switch", "scene", "sensor", "binary_sensor"}) {
            const auto current = m_house.Retained.find(m_settings.Topics.config(QLatin1String(component), prefix + m_houseId + u'_' + what));
            if (current != m_house.Retained.end() && !label.isEmpty()
                && BridgeConfigLabel(QJsonDocument::fromJson(current->second).object()).compare(label, Qt::CaseInsensitive) == 0)
                ours = true;
        }
    }
    if (ours)
        clearRetained(topic);
}

void Bridge::onMessage(const QString& topic, const QByteArray& payload, bool retained)
{
    if (topic == m_settings.Topics.DiscoveryPrefix + QStringLiteral("/status")) {
        // Retained, it is the hub's state from before, not its start now.
        if (payload == "online" && !retained) {
            qCInfo(lcBridge) << "the hub started again: announcing the house";
            announce();
        }
        return;
    }
    if (topic.startsWith(m_settings.Topics.DiscoveryPrefix + u'/')) {
        clearStale(topic, payload);
        return;
    }
    // A command kept by the broker was meant for its moment: carried out at every connect it
    // would switch the receiver back to what someone asked for long ago.
    if (retained) {
        qCInfo(lcBridge) << "ignored: a retained command on" << topic;
        return;
    }
    const auto target = m_house.Commands.find(topic);
    if (target == m_house.Commands.end()) {
        qCInfo(lcBridge) << "ignored: no device or scene has the topic" << topic;
        return;
    }
    if (!parseCommand(target->second.What, payload)) {
        // Not a command at all: nothing for the sender to be told on the error topic.
        qCWarning(lcBridge).noquote() << "ignored: payload" << payload.left(64).toPercentEncoding(" ") << "on" << topic;
        return;
    }
    // Each command is a radio transmission: of the ones still waiting for one receiver only
    // the newest is sent, so a flood delays the others by one report per receiver at most.
    const BridgeTarget& t = target->second;
    const QString key = t.What == BridgeTarget::Kind::Scene ? QStringLiteral("scene %1").arg(t.Scene)
                                                            : QStringLiteral("device %1 %2").arg(t.Room).arg(t.Device);
    const auto waiting = m_pending.find(key);
    if (waiting != m_pending.end()) {
        qCInfo(lcBridge).noquote() << "merged:" << waiting->second.first << waiting->second.second << "gives way to" << payload;
        waiting->second = {topic, payload};
    } else {
        m_pending.emplace(key, std::make_pair(topic, payload));
        m_pendingOrder.push_back(key);
    }
    if (!m_drainPosted) {
        m_drainPosted = true;
        // After what has already arrived, so that it is merged first.
        QMetaObject::invokeMethod(this, &Bridge::drainCommands, Qt::QueuedConnection);
    }
}

void Bridge::drainCommands()
{
    m_drainPosted = false;
    // The next is taken once the one on the link's thread has ended: commands go in order.
    if (m_pendingOrder.empty() || m_commandRunning)
        return;
    const QString key = m_pendingOrder.front();
    m_pendingOrder.pop_front();
    const auto [topic, payload] = m_pending.at(key);
    m_pending.erase(key);
    // Looked up again: the house may have been read again meanwhile.
    const auto target = m_house.Commands.find(topic);
    if (target != m_house.Commands.end())
        command(topic, target->second, payload);
    if (!m_pendingOrder.empty() && !m_drainPosted && !m_commandRunning) {
        m_drainPosted = true;
        QMetaObject::invokeMethod(this, &Bridge::drainCommands, Qt::QueuedConnection);
    }
}

void Bridge::answerError(const QString& topic, const QByteArray& payload, const QString& message)
{
    qCWarning(lcBridge).noquote() << topic << payload << "not carried out:" << message;
    const QJsonObject answer{{QStringLiteral("topic"), topic},
                             {QStringLiteral("payload"), QString::fromUtf8(payload)},
                             {QStringLiteral("error"), message}};
    // Not retained, so a client that subscribes later is not told of an old failure.
    if (m_client)
        m_client->publish(m_settings.Topics.error(), QJsonDocument(answer).toJson(QJsonDocument::Compact), false);
    emit commandHandled(topic, false);
}

void Bridge::command(const QString& topic, const BridgeTarget& target, const QByteArray& payload)
{
    const std::optional<int> value = parseCommand(target.What, payload);
    if (!value) {
        // Not a command at all: nothing for the sender to be told on the error topic.
        qCWarning(lcBridge).noquote() << "ignored: payload" << payload.left(64).toPercentEncoding(" ") << "on" << topic;
        return;
    }
    if (target.What == BridgeTarget::Kind::Scene && !m_store->LoadProblems.empty()) {
        answerError(topic, payload, QStringLiteral("the configuration folder has problems: the scene table is not sent"));
        return;
    }
    m_commandRunning = true;
    THidLink* link = m_link.get();
    std::shared_ptr<TLoadSave> store = m_store;
    const int busyWaitMs = m_settings.BusyWaitMs;
    const int command = *value;
    link->Post([this, link, store, busyWaitMs, topic, target, payload, command] {
        CommandOutcome outcome;
        outcome.Store = store;
        outcome.Connected = link->DeviceConnected;
        if (outcome.Connected) {
            // The controller is this bridge's only for the command: another program may use it
            // between two.
            std::unique_ptr<ControllerLock> lock;
            outcome.Locked = link->LockController(lock, busyWaitMs);
            outcome.LockProblem = link->LockProblem();
            if (outcome.Locked) {
                if (target.What == BridgeTarget::Kind::Scene)
                    outcome.Result = RunScene(*link, *store, target.Scene);
                else
                    outcome.Result = SwitchDevice(*link, *store, target.Room, target.Device, command, &outcome.Problem);
            }
        }
        outcome.HasDevice = link->CurrentHidDevice != nullptr;
        outcome.Status = link->Status();
        QMetaObject::invokeMethod(this, [this, topic, target, payload, command, outcome] {
            commandDone(topic, target, payload, command, outcome);
        }, Qt::QueuedConnection);
    });
}

void Bridge::commandDone(const QString& topic, const BridgeTarget& target, const QByteArray& payload, int value,
                         const CommandOutcome& outcome)
{
    m_commandRunning = false;
    if (m_stopped)
        return;
    if (!m_pendingOrder.empty() && !m_drainPosted) {
        m_drainPosted = true;
        QMetaObject::invokeMethod(this, &Bridge::drainCommands, Qt::QueuedConnection);
    }
    if (!outcome.Connected) {
        answerError(topic, payload,
                    outcome.HasDevice ? QStringLiteral("the controller needs a firmware update")
                    : outcome.Status == LinkStatus::NotAnswering ? english(Text::ConnectedButNotAnswering)
                                                                 : english(Text::NotConnected));
        return;
    }
    if (!outcome.Locked) {
        answerError(topic, payload, outcome.LockProblem.isEmpty() ? english(Text::ControllerBusy) : outcome.LockProblem);
        return;
    }
    const TransferResult result = outcome.Result;
    if (outcome.Problem != DeviceCommandProblem::None) {
        answerError(topic, payload, problemText(outcome.Problem));
        return;
    }
    if (result != TransferResult::Done) {
        answerError(topic, payload,
                    result == TransferResult::LinkLost
                        ? (outcome.Status == LinkStatus::NotAnswering ? english(Text::ConnectedButNotAnswering)
                                                                      : QStringLiteral("the controller stopped answering"))
                        : QStringLiteral("not sent: %1").arg(TransferResultText(result)));
        return;
    }
    qCInfo(lcBridge).noquote() << target.Name << "<-" << payload;
    if (target.What == BridgeTarget::Kind::Scene) {
        // What the scene's items set, as the controller has just sent them.
        const SceneRecord& scene = outcome.Store->Scenes[static_cast<std::size_t>(target.Scene)];
        for (int item = 0; item < scene.ItemCount(); ++item) {
            const SceneItem& it = scene.Items[static_cast<std::size_t>(item)];
            setState(it.RoomIndex, it.DeviceIndex, it.Command);
        }
    } else {
        setState(target.Room, target.Device, value);
    }
    emit commandHandled(topic, true);
}

void Bridge::reload()
{
    watchFolder();
    auto fresh = std::make_shared<TLoadSave>(m_settings.Folder, TLoadSave::DamagedFiles::LeaveAlone);
    if (!fresh->LoadProblems.empty()) {
        QStringList problems;
        QStringList named; // for every subscriber: the file's name, never the folder's path (the user's name)
        const QString folder = QDir(m_settings.Folder).absolutePath();
        for (const FileProblem& p : fresh->LoadProblems) {
            problems << QStringLiteral("%1: %2").arg(p.File, p.Problem);
            QString problem = p.Problem;
            problem.replace(QDir(folder).canonicalPath() + u'/', QString()).replace(folder + u'/', QString());
            named << QStringLiteral("%1: %2").arg(QFileInfo(p.File).fileName(), problem);
        }
        say(QStringLiteral("the configuration folder could not be read again; the house as it was stays published: %1")
                .arg(problems.join(QStringLiteral("; "))));
        if (m_client)
            m_client->publish(m_settings.Topics.error(),
                              QJsonDocument(QJsonObject{{QStringLiteral("error"), QStringLiteral("configuration folder damaged")},
                                                        {QStringLiteral("problems"), QJsonArray::fromStringList(named)}})
                                  .toJson(QJsonDocument::Compact),
                              false);
        emit houseReloaded(false);
        return;
    }
    m_store = std::move(fresh);
    qCInfo(lcBridge) << "house read again";
    publishHouse(build(), false);
    emit houseReloaded(true);
}
