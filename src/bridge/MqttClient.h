#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <set>

struct mosquitto;
struct mosquitto_message;
class QSocketNotifier;

// How to reach the broker. The password is kept only in memory and never written anywhere.
struct MqttSettings {
    QString Host = QStringLiteral("localhost");
    int Port = 1883;
    QString Username;
    QByteArray Password;
    QString CaFile; // TLS with this authority when set
    QString ClientId;
    // The broker publishes this (retained) when the connection ends without a goodbye.
    QString WillTopic;
    QByteArray WillPayload;
    int KeepAliveSeconds = 30;
    // A lost or refused connection is tried again after ReconnectMinMs, doubling each time
    // up to ReconnectMaxMs; a connection that the broker accepts starts again from the least.
    int ReconnectMinMs = 1000;
    int ReconnectMaxMs = 60000;
};

// An MQTT client (libmosquitto) on the Qt event loop: the socket is watched with socket
// notifiers and everything, callbacks included, happens on the thread that made it.
class MqttClient : public QObject {
    Q_OBJECT
public:
    explicit MqttClient(MqttSettings settings, QObject* parent = nullptr);
    ~MqttClient() override;
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    // Sets the client up and starts connecting; false (and why) when the settings cannot be
    // used (an unreadable authority file). A broker that is not there is no error: it is
    // tried again and again.
    bool start(QString* error);
    // Ends the session: publishes `last` (retained, QoS 1) on lastTopic when given, waits
    // until the broker has acknowledged it and everything published before it, then says
    // goodbye. All of it within waitMs; a session still connecting is waited for within it.
    // Whatever is not acknowledged by then ends without a goodbye, so the broker's last will
    // speaks instead.
    void stop(int waitMs = 2000, const QString& lastTopic = QString(), const QByteArray& last = QByteArray());

    bool isConnected() const { return m_connected; }
    // Publishing while not connected does nothing (a connection republishes what it needs).
    bool publish(const QString& topic, const QByteArray& payload, bool retain, int qos = 1);
    bool subscribe(const QString& pattern, int qos = 1);
    // The delay before the next attempt (for the log and the tests).
    int currentReconnectDelayMs() const { return m_lastDelayMs; }
    const MqttSettings& settings() const { return m_settings; }

signals:
    // The broker accepted the connection (again): subscribe and publish from here.
    void connected();
    void disconnected(const QString& reason);
    // `retained`: kept by the broker from before and delivered at the subscription.
    void messageReceived(const QString& topic, const QByteArray& payload, bool retained);

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);
    static void onPublish(mosquitto*, void* self, int mid);

    void connectNow();
    void watchSocket();
    void unwatchSocket();
    void lost(const QString& reason);
    // `reason` with what the TLS library said of a failed handshake, once.
    QString withTlsProblem(const QString& reason);
    void scheduleReconnect();
    void readable();
    void writable();
    void housekeeping();
    void updateWriteWatch();

    MqttSettings m_settings;
    mosquitto* m_mosq = nullptr;
    std::unique_ptr<QSocketNotifier> m_read;
    std::unique_ptr<QSocketNotifier> m_write;
    QTimer m_reconnectTimer;
    QTimer m_miscTimer;
    bool m_connected = false;
    bool m_socketUp = false;
    bool m_stopping = false;
    int m_attempt = 0;
    int m_lastDelayMs = 0;
    // QoS 1 messages of this session the broker has not acknowledged yet.
    std::set<int> m_unacked;
    QString m_tlsProblem; // the library's last word on a failed TLS handshake
};
