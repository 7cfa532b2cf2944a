#pragma once

#include "bridge/BridgeHouse.h"
#include "bridge/BridgeLock.h"
#include "bridge/MqttClient.h"
#include "core/Schedule.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>

class HidBackend;
class THidLink;
class TLoadSave;

struct BridgeSettings {
    MqttSettings Mqtt;
    BridgeTopics Topics;
    QString Folder;             // the configuration folder
    int BusyWaitMs = 3000;      // how long a command waits for another program on the controller
    int ReloadDebounceMs = 500; // a save touches the folder several times: reload once it is quiet
};

// omnivel-cli bridge: the house's devices and scenes on an MQTT broker, announced with
// discovery messages, switched from the broker through the same code as the command line,
// republished when the program saves the house. The link works on a device thread of its
// own, so a controller that hangs never holds the broker's traffic.
class Bridge : public QObject {
    Q_OBJECT
public:
    Bridge(BridgeSettings settings, std::unique_ptr<HidBackend> backend, QObject* parent = nullptr);
    ~Bridge() override;

    // Reads the house, attaches the controller and starts connecting to the broker. False
    // (and why) when it cannot begin at all.
    bool start(QString* error);
    // Publishes offline and says goodbye to the broker.
    void stop();

    // What could not be read or used, for the user (stderr of the service): always said.
    std::function<void(const QString&)> Report;
    // The clock (replaceable for tests).
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    QTimeZone Zone = ComputerTimeZone();

    const TLoadSave* house() const { return m_store.get(); }
    const BridgeHouse& published() const { return m_house; }
    THidLink& link() { return *m_link; }
    MqttClient& client() { return *m_client; }
    bool online() const { return m_online; }
    const QString& houseId() const { return m_houseId; }
    // Publishes the next-switching sensors and the states that timer actions have set since
    // the last look. The bridge's own timer calls it after each firing; a clock that jumped
    // (tests, a resume) calls it at once.
    void refreshSensors();

signals:
    // The folder was read again: ok, or damaged (the last good house stays).
    void houseReloaded(bool ok);
    // A command was carried out or answered on the error topic.
    void commandHandled(const QString& topic, bool ok);
    // A controller attached later is another bridge's: this one cannot go on (why, for the user).
    void refused(const QString& why);

private:
    void onConnected();
    // Availability, every config and every state, as a hub that knows nothing needs them.
    void announce();
    void onMessage(const QString& topic, const QByteArray& payload, bool retained);
    void reload();
    void watchFolder();
    void publishHouse(BridgeHouse fresh, bool all);
    void updateAvailability(bool force = false);
    void drainCommands();
    void command(const QString& topic, const BridgeTarget& target, const QByteArray& payload);
    struct CommandOutcome;
    void commandDone(const QString& topic, const BridgeTarget& target, const QByteArray& payload, int value,
                     const CommandOutcome& outcome);
    // Takes this bridge's lock of the controller the link has attached.
    bool lockController(const QString& identity, QString* error);
    void applyHouseId(const QString& identity, const QString& id);
    void answerError(const QString& topic, const QByteArray& payload, const QString& message);
    void clearStale(const QString& topic, const QByteArray& payload);
    void say(const QString& message);
    BridgeHouse build() const;
    // Reads the attached controller's address, the house id; a new id announces the house anew.
    void learnHouseId();
    void subscribeDiscovery();
    void clearRetained(const QString& topic);
    // The state a command (0 off, 1..16 level, 17 on) leaves a device in, kept for every new
    // connection: the receivers answer nothing, so what was sent is the state.
    void setState(int room, int device, int command);
    void publishState(const QString& topic, const QByteArray& payload);

    BridgeSettings m_settings;
    QString m_houseId;
    std::unique_ptr<THidLink> m_link;
    std::unique_ptr<HidBackend> m_backend;
    std::unique_ptr<MqttClient> m_client;
    // Shared with a command on the link's thread: a reload meanwhile does not pull it away.
    std::shared_ptr<TLoadSave> m_store;
    BridgeHouse m_house;
    QFileSystemWatcher m_watcher;
    QTimer m_reloadTimer;
    QTimer m_sensorTimer;
    bool m_online = false;
    bool m_statusKnown = false;
    std::unique_ptr<BridgeLock> m_houseLock;
    std::unique_ptr<BridgeLock> m_controllerLock;
    QString m_idController; // the controller whose address m_houseId is
    std::map<QString, QByteArray> m_states;
    QDateTime m_firingsSeen; // timer actions up to this moment have set their states
    // Commands not sent yet: the newest (topic, payload) per receiver or scene, oldest first.
    std::map<QString, std::pair<QString, QByteArray>> m_pending;
    std::deque<QString> m_pendingOrder;
    bool m_drainPosted = false;
    bool m_commandRunning = false; // one command at a time is on the link's thread
    bool m_stopped = false;
};
