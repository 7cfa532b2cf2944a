#include "MqttTestSupport.h"

#include "Waiting.h"

#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <mosquitto.h>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif
#if defined(Q_OS_WIN)
#include <QDir>
#include <QFileInfo>
#include <windows.h>
#endif

namespace {

#if defined(Q_OS_WIN)
// Under wine the broker is the host's mosquitto, a Linux program that wine starts as it is
// and that reads Unix paths; wine converts them. Empty on Windows itself.
QString unixPath(const QString& path)
{
    using ToUnix = char*(CDECL*)(LPCWSTR);
    static const auto toUnix =
        reinterpret_cast<ToUnix>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return {};
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    char* converted = toUnix(native.c_str());
    if (!converted)
        return {};
    const QString result = QString::fromLocal8Bit(converted);
    ::HeapFree(::GetProcessHeap(), 0, converted);
    return result;
}
#endif

// The path the broker is given for a file of the test's.
QString brokerPath(const QString& path)
{
#if defined(Q_OS_WIN)
    const QString onHost = unixPath(path);
    if (!onHost.isEmpty() && MosquittoBroker::Program().startsWith(QLatin1String("Z:/usr/")))
        return onHost;
#endif
    return path;
}

} // namespace

MosquittoBroker::MosquittoBroker() = default;

// Ends the process while the temporary folder still exists, as members are destroyed after this
// body.
MosquittoBroker::~MosquittoBroker()
{
    stop();
}

QString MosquittoBroker::Program()
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("mosquitto"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("mosquitto"),
                                                 {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
#if defined(Q_OS_WIN)
    // Under wine: the host's broker, as Debian installs it.
    if (program.isEmpty() && !unixPath(QStringLiteral("C:/")).isEmpty()) {
        for (const char* host : {"Z:/usr/sbin/mosquitto", "Z:/usr/bin/mosquitto"}) {
            if (QFileInfo(QString::fromLatin1(host)).isFile())
                return QString::fromLatin1(host);
        }
    }
#endif
    return program;
}

// Listening on port 0 lets the system pick a free port. The probe closes on return, which leaves
// the port to the caller; 0 means that none was found.
int MosquittoBroker::FreePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

bool MosquittoBroker::start(QString* why, const QString& extra)
{
    if (m_port == 0)
        m_port = FreePort();
    if (m_port == 0) {
        *why = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    const QString config = m_dir.filePath(QStringLiteral("mosquitto.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        *why = QStringLiteral("cannot write %1").arg(config);
        return false;
    }
    // Started by root it would drop to the mosquitto user, which cannot read the test's files.
#if defined(Q_OS_UNIX)
    const QByteArray user = ::geteuid() == 0 ? QByteArrayLiteral("user root\n") : QByteArray();
#else
    // Under wine the broker is the host's, and its user is not to be seen from here; started by
    // anyone but root, mosquitto ignores the line.
    const QByteArray user = QByteArrayLiteral("user root\n");
#endif
    file.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\n").arg(m_port).toUtf8()
               + user + extra.toUtf8());
#if defined(Q_OS_WIN)
    // The host's broker cannot be ended through its wine process: its own process id for that.
    if (brokerPath(config) != config)
        file.write(QStringLiteral("pid_file %1\n").arg(brokerPath(m_dir.filePath(QStringLiteral("mosquitto.pid")))).toUtf8());
#endif
    file.close();
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(Program(), {QStringLiteral("-c"), brokerPath(config)});
    if (!m_process.waitForStarted(10000)) {
        *why = QStringLiteral("mosquitto did not start: %1").arg(m_process.errorString());
        return false;
    }
    const bool up = WaitFor([this] {
        if (m_process.state() != QProcess::Running)
            return true;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
        return socket.waitForConnected(200);
    });
    if (!up || m_process.state() != QProcess::Running) {
        *why = QStringLiteral("mosquitto did not listen on port %1: %2").arg(m_port).arg(QString::fromUtf8(m_process.readAll()));
        return false;
    }
    return true;
}

void MosquittoBroker::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
#if defined(Q_OS_WIN)
    // Under wine: the host's kill ends the host's broker (a clean end removes its pid file).
    QFile pidFile(m_dir.filePath(QStringLiteral("mosquitto.pid")));
    if (pidFile.open(QIODevice::ReadOnly)) {
        const QString pid = QString::fromLatin1(pidFile.readAll().trimmed());
        pidFile.close();
        for (const char* signal : {"-TERM", "-KILL"}) {
            QProcess::execute(QStringLiteral("Z:/usr/bin/kill"), {QString::fromLatin1(signal), pid});
            if (m_process.waitForFinished(10000))
                return;
        }
    }
#endif
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

// No client id is given, so the library makes one up, which requires the clean session asked for
// here. The object itself is handed over as user data, because the callbacks are static.
TestMqttClient::TestMqttClient(int port) : m_port(port)
{
    mosquitto_lib_init();
    m_mosq = mosquitto_new(nullptr, true, this);
    mosquitto_connect_callback_set(m_mosq, &TestMqttClient::onConnect);
    mosquitto_message_callback_set(m_mosq, &TestMqttClient::onMessage);
}

TestMqttClient::~TestMqttClient()
{
    // The network thread ends on its own once the disconnect is out. Cancelling it instead
    // can stop it inside a message it is reading, and that message is never freed.
    mosquitto_disconnect(m_mosq);
    mosquitto_loop_stop(m_mosq, false);
    mosquitto_destroy(m_mosq);
}

// Runs on the library's thread. A refused connection leaves m_connected false, so connectAndListen
// runs into its time limit. The subscription is sent before the flag is set, so whatever the test
// publishes afterwards follows it on the same connection.
void TestMqttClient::onConnect(mosquitto* mosq, void* self, int rc)
{
    auto* client = static_cast<TestMqttClient*>(self);
    if (rc != 0)
        return;
    mosquitto_subscribe(mosq, nullptr, "#", 1);
    std::lock_guard<std::mutex> lock(client->m_mutex);
    client->m_connected = true;
}

void TestMqttClient::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto* client = static_cast<TestMqttClient*>(self);
    // Topic and payload are copied, because the library frees the message after the callback.
    Message m{QString::fromUtf8(message->topic),
              QByteArray(static_cast<const char*>(message->payload), message->payloadlen), message->retain};
    std::lock_guard<std::mutex> lock(client->m_mutex);
    // The map is filled before the message is moved into the list, which would leave m empty.
    client->m_last[m.Topic] = m.Payload;
    client->m_messages.push_back(std::move(m));
}

bool TestMqttClient::connectAndListen()
{
    if (mosquitto_connect(m_mosq, "127.0.0.1", m_port, 30) != MOSQ_ERR_SUCCESS)
        return false;
    if (mosquitto_loop_start(m_mosq) != MOSQ_ERR_SUCCESS)
        return false;
    return WaitFor([this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_connected;
    });
}

// Sent with quality of service 1. The UTF-8 copy of the topic has a name of its own so that its
// pointer stays valid during the call.
void TestMqttClient::publish(const QString& topic, const QByteArray& payload, bool retain)
{
    const QByteArray t = topic.toUtf8();
    mosquitto_publish(m_mosq, nullptr, t.constData(), static_cast<int>(payload.size()), payload.constData(), 1, retain);
}

// An empty payload and no message at all are different answers: the first is a value, the second
// nullopt.
std::optional<QByteArray> TestMqttClient::last(const QString& topic) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_last.find(topic);
    if (it == m_last.end())
        return std::nullopt;
    return it->second;
}

std::vector<TestMqttClient::Message> TestMqttClient::on(const QString& topic) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Message> out;
    for (const Message& m : m_messages)
        if (m.Topic == topic)
            out.push_back(m);
    return out;
}

// A topic whose last payload is empty counts as removed. The result is sorted by topic, as the map
// is.
std::vector<QString> TestMqttClient::liveTopics(const QString& prefix) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<QString> out;
    for (const auto& [topic, payload] : m_last)
        if (topic.startsWith(prefix) && !payload.isEmpty())
            out.push_back(topic);
    return out;
}

std::size_t TestMqttClient::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages.size();
}
