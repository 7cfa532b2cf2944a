#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <mutex>
#include <optional>
#include <vector>

struct mosquitto;

// The mosquitto broker, started by the test on 127.0.0.1 with a free port.
class MosquittoBroker {
public:
    MosquittoBroker();
    ~MosquittoBroker();

    // The broker's program, or empty when it is not installed.
    static QString Program();
    // Starts it (again on the same port after stop) and waits until a client can connect.
    // `extra` is added to its configuration (another listener, say).
    bool start(QString* why, const QString& extra = QString());
    // A port on 127.0.0.1 that nothing listens on.
    static int FreePort();
    void stop();
    int port() const { return m_port; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// A client of the test's own, on libmosquitto's thread: it sees every message on the broker.
class TestMqttClient {
public:
    struct Message {
        QString Topic;
        QByteArray Payload;
        bool Retained = false;
    };

    explicit TestMqttClient(int port);
    ~TestMqttClient();
    TestMqttClient(const TestMqttClient&) = delete;
    TestMqttClient& operator=(const TestMqttClient&) = delete;

    // Connects and subscribes to everything; false when the broker did not answer in time.
    bool connectAndListen();
    void publish(const QString& topic, const QByteArray& payload, bool retain = false);

    // The last payload seen on a topic (nullopt: none yet).
    std::optional<QByteArray> last(const QString& topic) const;
    // Every message seen on a topic, in order.
    std::vector<Message> on(const QString& topic) const;
    // Topics whose last payload is not empty, under a prefix.
    std::vector<QString> liveTopics(const QString& prefix) const;
    std::size_t count() const;

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const struct mosquitto_message* message);

    mosquitto* m_mosq = nullptr;
    int m_port;
    mutable std::mutex m_mutex;
    bool m_connected = false;
    std::vector<Message> m_messages;
    std::map<QString, QByteArray> m_last;
};
