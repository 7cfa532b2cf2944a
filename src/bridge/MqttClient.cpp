#include "bridge/MqttClient.h"

#include "device/DeviceLog.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <mosquitto.h>

#if defined(OMNIVEL_BRIDGE_OPENSSL)
#include <openssl/ssl.h>
#include <openssl/x509.h>
#endif

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#if defined(_WIN32)
#include <winsock2.h>
#else
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif

namespace {

constexpr int kMaxPayload = 64 * 1024;
// Enough for a flood to arrive at once, few enough that a timer or a signal still gets a turn.
constexpr int kMaxPacketsPerRead = 1000;

// What has arrived on the socket and not been read yet.
bool bytesWaiting(int fd, int* waiting)
{
#if defined(_WIN32)
    u_long count = 0;
    if (::ioctlsocket(static_cast<SOCKET>(fd), FIONREAD, &count) != 0)
        return false;
    *waiting = static_cast<int>(std::min<u_long>(count, INT_MAX));
    return true;
#else
    return ::ioctl(fd, FIONREAD, waiting) == 0;
#endif
}

void shutdownSocket(int fd)
{
#if defined(_WIN32)
    ::shutdown(static_cast<SOCKET>(fd), SD_BOTH);
#else
    ::shutdown(fd, SHUT_RDWR);
#endif
}

void initLibrary()
{
    // The library's initialisation is global, so several clients in one process share a single
    // call.
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString errorText(int rc)
{
    // With this code the cause is in errno, so call this before anything else can overwrite it.
    if (rc == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

} // namespace

MqttClient::MqttClient(MqttSettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
    // Each failure arms one attempt; only another failure arms the next.
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &MqttClient::connectNow);
    // Keep-alive pings and retries of unacknowledged messages.
    m_miscTimer.setInterval(1000);
    connect(&m_miscTimer, &QTimer::timeout, this, &MqttClient::housekeeping);
}

MqttClient::~MqttClient()
{
    // The notifiers go before mosquitto_destroy closes the socket they watch.
    unwatchSocket();
    if (m_mosq)
        mosquitto_destroy(m_mosq);
}

bool MqttClient::start(QString* error)
{
    initLibrary();
    const QByteArray clientId = m_settings.ClientId.toUtf8();
    m_mosq = mosquitto_new(clientId.isEmpty() ? nullptr : clientId.constData(), true, this);
    if (!m_mosq) {
        *error = QStringLiteral("the MQTT client cannot be made: %1").arg(errorText(MOSQ_ERR_ERRNO));
        return false;
    }
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // Small packets go at once: an acknowledgement held back by Nagle's algorithm is a
    // command that waits for the broker's delayed ACK.
    mosquitto_int_option(m_mosq, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_connect_callback_set(m_mosq, &MqttClient::onConnect);
    mosquitto_disconnect_callback_set(m_mosq, &MqttClient::onDisconnect);
    mosquitto_message_callback_set(m_mosq, &MqttClient::onMessage);
    mosquitto_publish_callback_set(m_mosq, &MqttClient::onPublish);
    // The library says why TLS failed (unknown authority, expired, another host name) only
    // in its log.
    mosquitto_log_callback_set(m_mosq, [](mosquitto* mosq, void* self, int level, const char* text) {
        if (!(level & MOSQ_LOG_ERR) || !text || !std::strstr(text, "OpenSSL"))
            return;
        QString problem = QString::fromUtf8(text);
#if defined(OMNIVEL_BRIDGE_OPENSSL)
        // "certificate verify failed" alone does not say which check: the handshake's result does,
        // and only now, before the library closes the connection.
        auto* client = static_cast<MqttClient*>(self);
        if (auto* ssl = static_cast<SSL*>(mosquitto_ssl_get(mosq))) {
            const long verify = SSL_get_verify_result(ssl);
            QString why = verify != X509_V_OK ? QString::fromUtf8(X509_verify_cert_error_string(verify)) : QString();
            // The library checks the host name itself, once the chain is good, and leaves only
            // "unspecified" behind when it does not match.
            if (verify == X509_V_ERR_UNSPECIFIED)
                why = QStringLiteral("the broker's certificate is not for %1").arg(client->m_settings.Host);
            if (!why.isEmpty())
                problem = QStringLiteral("%1: %2").arg(why, problem);
        }
#else
        Q_UNUSED(mosq);
        auto* client = static_cast<MqttClient*>(self);
#endif
        client->m_tlsProblem = problem;
    });
    if (!m_settings.Username.isEmpty()) {
        const QByteArray user = m_settings.Username.toUtf8();
        const int rc = mosquitto_username_pw_set(m_mosq, user.constData(),
                                                 m_settings.Password.isNull() ? nullptr : m_settings.Password.constData());
        if (rc != MOSQ_ERR_SUCCESS) {
            *error = QStringLiteral("the user name cannot be used: %1").arg(errorText(rc));
            return false;
        }
    }
    if (!m_settings.CaFile.isEmpty()) {
        const QByteArray ca = QFile::encodeName(m_settings.CaFile);
        const int rc = mosquitto_tls_set(m_mosq, ca.constData(), nullptr, nullptr, nullptr, nullptr);
        // The Windows build's libmosquitto has no TLS (there is no OpenSSL for it to use).
        if (rc == MOSQ_ERR_NOT_SUPPORTED) {
            *error = QStringLiteral("--cafile cannot be used: this build's MQTT library has no TLS (the Windows build "
                                    "has none); connect without --cafile only on a network you trust");
            return false;
        }
        if (!QFileInfo(m_settings.CaFile).isReadable()) {
            *error = QStringLiteral("cannot read the certificate authority file %1").arg(m_settings.CaFile);
            return false;
        }
        if (rc != MOSQ_ERR_SUCCESS) {
            *error = QStringLiteral("TLS cannot be set up with %1: %2").arg(m_settings.CaFile, errorText(rc));
            return false;
        }
    }
    if (!m_settings.WillTopic.isEmpty()) {
        const QByteArray topic = m_settings.WillTopic.toUtf8();
        const int rc = mosquitto_will_set(m_mosq, topic.constData(), static_cast<int>(m_settings.WillPayload.size()),
                                          m_settings.WillPayload.constData(), 1, true);
        if (rc != MOSQ_ERR_SUCCESS) {
            *error = QStringLiteral("the last will cannot be set: %1").arg(errorText(rc));
            return false;
        }
    }
    m_miscTimer.start();
    connectNow();
    return true;
}

void MqttClient::connectNow()
{
    if (m_stopping || !m_mosq || m_socketUp)
        return;
    const QByteArray host = m_settings.Host.toUtf8();
    qCInfo(lcBridge).nospace() << "connecting to " << m_settings.Host << ':' << m_settings.Port;
    const int rc = mosquitto_connect_async(m_mosq, host.constData(), m_settings.Port, m_settings.KeepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) {
        // The handshake may have run (and failed) within the call already.
        const QString reason = withTlsProblem(errorText(rc));
        qCInfo(lcBridge) << "connection failed:" << reason;
        emit disconnected(reason);
        scheduleReconnect();
        return;
    }
    watchSocket();
}

void MqttClient::watchSocket()
{
    const int fd = mosquitto_socket(m_mosq);
    if (fd < 0) {
        lost(QStringLiteral("no socket"));
        return;
    }
    m_socketUp = true;
    m_read = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_read.get(), &QSocketNotifier::activated, this, &MqttClient::readable);
    m_write = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(m_write.get(), &QSocketNotifier::activated, this, &MqttClient::writable);
    updateWriteWatch();
}

void MqttClient::unwatchSocket()
{
    // The notifiers may be the ones whose signal is running: they go once it has returned.
    for (std::unique_ptr<QSocketNotifier>* n : {&m_read, &m_write}) {
        if (*n) {
            (*n)->setEnabled(false);
            // Releasing empties the pointers at once, so updateWriteWatch() finds no notifier and
            // a new connection can fill them before the old objects are deleted.
            n->release()->deleteLater();
        }
    }
}

void MqttClient::updateWriteWatch()
{
    // A socket is writable nearly all the time, so a write notifier left on would fire without
    // pause. It is on only while the library has something to send, which is why calls that may
    // queue a packet are followed by this one.
    if (m_write && m_socketUp)
        m_write->setEnabled(mosquitto_want_write(m_mosq));
}

void MqttClient::readable()
{
    if (!m_socketUp)
        return;
    // Everything that has arrived, not one packet per wake-up: the commands of a flood then
    // reach the bridge together, and the ones for one receiver are merged before any is sent.
    int rc = MOSQ_ERR_SUCCESS;
    for (int packets = 0; rc == MOSQ_ERR_SUCCESS && packets < kMaxPacketsPerRead; ++packets) {
        rc = mosquitto_loop_read(m_mosq, 1);
        int waiting = 0;
        if (rc != MOSQ_ERR_SUCCESS || !bytesWaiting(mosquitto_socket(m_mosq), &waiting) || waiting <= 0)
            break;
    }
    if (rc != MOSQ_ERR_SUCCESS)
        lost(errorText(rc));
    else
        updateWriteWatch();
}

void MqttClient::writable()
{
    if (!m_socketUp)
        return;
    const int rc = mosquitto_loop_write(m_mosq, 1);
    if (rc != MOSQ_ERR_SUCCESS)
        lost(errorText(rc));
    else
        updateWriteWatch();
}

void MqttClient::housekeeping()
{
    if (!m_socketUp)
        return;
    // A broker that has gone silent is noticed here, by an unanswered ping, even when the socket
    // reports nothing.
    const int rc = mosquitto_loop_misc(m_mosq);
    if (rc != MOSQ_ERR_SUCCESS)
        lost(errorText(rc));
    else
        updateWriteWatch();
}

void MqttClient::lost(const QString& given)
{
    if (!m_socketUp && !m_connected)
        return;
    const QString reason = withTlsProblem(given);
    const bool wasConnected = m_connected;
    m_socketUp = false;
    m_connected = false;
    m_unacked.clear();
    unwatchSocket();
    // Closes the socket if libmosquitto has not; harmless when it has.
    mosquitto_disconnect(m_mosq);
    qCInfo(lcBridge) << "connection to the broker lost:" << reason;
    if (wasConnected || !m_stopping)
        emit disconnected(reason);
    scheduleReconnect();
}

QString MqttClient::withTlsProblem(const QString& reason)
{
    if (m_tlsProblem.isEmpty())
        return reason;
    const QString said = QStringLiteral("%1 (%2)").arg(reason, std::exchange(m_tlsProblem, QString()));
    qCWarning(lcBridge).noquote() << "TLS:" << said;
    return said;
}

void MqttClient::scheduleReconnect()
{
    if (m_stopping)
        return;
    // Doubles the delay per failed attempt: with a minimum of 1000 and a maximum of 60000,
    // attempts 0, 1 and 2 wait 1000, 2000 and 4000 ms, and attempt 6 gives 64000, cut to 60000.
    // The cap of 20 keeps the shift within 64 bits however long the broker is away.
    const qint64 grown = static_cast<qint64>(m_settings.ReconnectMinMs) << std::min(m_attempt, 20);
    m_lastDelayMs = static_cast<int>(std::min<qint64>(grown, m_settings.ReconnectMaxMs));
    ++m_attempt;
    qCInfo(lcBridge) << "next attempt in" << m_lastDelayMs << "ms";
    m_reconnectTimer.start(m_lastDelayMs);
}

void MqttClient::onConnect(mosquitto*, void* self, int rc)
{
    auto* client = static_cast<MqttClient*>(self);
    if (rc != 0) {
        // Refused (user name, password, not authorised): the broker closes the connection.
        const QString reason = QString::fromUtf8(mosquitto_connack_string(rc));
        qCWarning(lcBridge) << "the broker refused the connection:" << reason;
        // Queued because lost() calls back into the library, which is still running this callback.
        // m_attempt is not reset, so repeated refusals wait longer each time.
        QMetaObject::invokeMethod(client, [client, reason] { client->lost(reason); }, Qt::QueuedConnection);
        return;
    }
    client->m_connected = true;
    client->m_attempt = 0;
    qCInfo(lcBridge) << "connected to the broker";
    // Out of libmosquitto's callback, so that the receivers may publish and subscribe freely.
    QMetaObject::invokeMethod(client, [client] {
        // The connection may have gone again before this queued call runs.
        if (client->m_connected)
            emit client->connected();
    }, Qt::QueuedConnection);
}

void MqttClient::onDisconnect(mosquitto*, void* self, int rc)
{
    auto* client = static_cast<MqttClient*>(self);
    const QString reason = rc == 0 ? QStringLiteral("disconnected") : errorText(rc);
    QMetaObject::invokeMethod(client, [client, reason] { client->lost(reason); }, Qt::QueuedConnection);
}

void MqttClient::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto* client = static_cast<MqttClient*>(self);
    const QString topic = QString::fromUtf8(message->topic);
    if (message->payloadlen > kMaxPayload) {
        // No command or config of ours is this long: not copied, not looked at.
        qCInfo(lcBridge) << "ignored:" << message->payloadlen << "bytes on" << topic;
        return;
    }
    const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
    const bool retained = message->retain;
    QMetaObject::invokeMethod(client, [client, topic, payload, retained] { emit client->messageReceived(topic, payload, retained); },
                              Qt::QueuedConnection);
}

void MqttClient::onPublish(mosquitto*, void* self, int mid)
{
    static_cast<MqttClient*>(self)->m_unacked.erase(mid);
}

bool MqttClient::publish(const QString& topic, const QByteArray& payload, bool retain, int qos)
{
    if (!m_connected)
        return false;
    const QByteArray t = topic.toUtf8();
    int mid = 0;
    const int rc = mosquitto_publish(m_mosq, &mid, t.constData(), static_cast<int>(payload.size()),
                                     payload.constData(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        qCInfo(lcBridge) << "not published" << topic << errorText(rc);
        if (rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_ERRNO)
            lost(errorText(rc));
        return false;
    }
    if (qos > 0)
        m_unacked.insert(mid);
    updateWriteWatch();
    return true;
}

bool MqttClient::subscribe(const QString& pattern, int qos)
{
    if (!m_connected)
        return false;
    const QByteArray p = pattern.toUtf8();
    const int rc = mosquitto_subscribe(m_mosq, nullptr, p.constData(), qos);
    updateWriteWatch();
    // Tells only that the request was handed over; the broker's answer to it is not looked at.
    return rc == MOSQ_ERR_SUCCESS;
}

void MqttClient::stop(int waitMs, const QString& lastTopic, const QByteArray& last)
{
    m_reconnectTimer.stop();
    m_miscTimer.stop();
    if (!m_mosq || m_stopping)
        return;
    const QDeadlineTimer deadline(waitMs);
    // One turn of libmosquitto's own loop; false once the connection is gone. Its callbacks
    // run inside: the connection's, and the acknowledgements that empty m_unacked.
    auto turn = [this, &deadline] {
        const int rc = mosquitto_loop(m_mosq, static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, 50)), 1);
        return rc == MOSQ_ERR_SUCCESS;
    };
    // A session still connecting: once the broker has accepted it, it has a will to cancel.
    while (m_socketUp && !m_connected && !deadline.hasExpired())
        if (!turn())
            break;
    if (m_connected && !lastTopic.isEmpty())
        publish(lastTopic, last, true, 1);
    m_stopping = true;
    bool delivered = m_connected;
    // The client sends only so many QoS 1 messages at a time and holds the rest back until
    // the broker acknowledges earlier ones: the last one is the broker's only once every
    // acknowledgement is in, not once the socket has nothing to write.
    while (m_connected && !m_unacked.empty() && !deadline.hasExpired())
        if (!turn())
            break;
    delivered = delivered && m_connected && m_unacked.empty();
    if (delivered) {
        mosquitto_disconnect(m_mosq);
        while (mosquitto_want_write(m_mosq) && !deadline.hasExpired())
            if (!turn())
                break;
    } else if (m_socketUp) {
        qCInfo(lcBridge) << "the broker did not acknowledge everything in" << waitMs << "ms: leaving without a goodbye";
    }
    // Without a goodbye (what is left is not delivered) the broker publishes the last will.
    unwatchSocket();
    if (m_socketUp && !delivered) {
        const int fd = mosquitto_socket(m_mosq);
        if (fd >= 0)
            shutdownSocket(fd);
    }
    m_connected = false;
    m_socketUp = false;
    m_unacked.clear();
}
