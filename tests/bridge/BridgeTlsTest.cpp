// The bridge reaches a broker over TLS with the certificate authority given (--cafile).
#include "BridgeHouseFixture.h"
#include "MqttTestSupport.h"
#include "Waiting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// True only if the program ends by itself within 60 seconds with exit code 0; one that cannot be
// started also gives false, because the wait fails. Relative file names in the arguments resolve
// against the folder.
bool run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The wait comes first because the exit status and code mean something only once the process
    // has finished.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A certificate authority of the test's own and a server certificate for 127.0.0.1 signed by it.
bool makeCertificates(const QString& folder)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    QFile ext(folder + QStringLiteral("/ext.cnf"));
    if (openssl.isEmpty() || !ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=IP:127.0.0.1\n");
    ext.close();
    // The order matters: the authority's key and certificate first, then the server's key and
    // request, then the signing that needs all of them. The first failure stops the chain.
    // Arguments are split at each space, so none may contain one; the folder is passed separately
    // and may.
    return run(openssl, QStringLiteral("req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 2 -subj /CN=OmnivelTestCA").split(u' '), folder)
        && run(openssl, QStringLiteral("req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1").split(u' '), folder)
        && run(openssl, QStringLiteral("x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt -days 2 -extfile ext.cnf").split(u' '), folder);
}

TEST(BridgeTls, TheBridgeConnectsOverTlsWithTheGivenAuthority)
{
    if (MosquittoBroker::Program().isEmpty())
        GTEST_SKIP() << "the mosquitto broker is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    if (!makeCertificates(scratch.path()))
        GTEST_SKIP() << "openssl cannot make the test's certificates";
    const QString house = scratch.filePath(QStringLiteral("house"));
    ASSERT_TRUE(QDir().mkpath(house));
    BridgeFixture::WriteHouse(house);

    // The test listens in plain text; the bridge comes in over TLS.
    const int tlsPort = MosquittoBroker::FreePort();
    MosquittoBroker broker;
    QString why;
    // The extra lines add a second listener on tlsPort beside the plain one. The first arg fills
    // %1, and the second replaces all three %2 with the folder.
    ASSERT_TRUE(broker.start(&why, QStringLiteral("listener %1 127.0.0.1\ncafile %2/ca.crt\ncertfile %2/server.crt\nkeyfile %2/server.key\n")
                                      .arg(tlsPort)
                                      .arg(scratch.path())))
        << why.toStdString();
    TestMqttClient listener(broker.port());
    ASSERT_TRUE(listener.connectAndListen());

    BridgeSettings settings;
    settings.Mqtt.Host = QStringLiteral("127.0.0.1");
    settings.Mqtt.Port = tlsPort;
    settings.Mqtt.CaFile = scratch.filePath(QStringLiteral("ca.crt"));
    settings.Folder = house;
    auto backend = std::make_unique<SimulatedHidBackend>();
    backend->addController();
    // Taken before the backend is moved into the bridge, since the local pointer is null
    // afterwards.
    const std::shared_ptr<SimulatedController> controller = backend->controllers().front();
    Bridge bridge(settings, std::move(backend));
    ASSERT_TRUE(bridge.start(&why)) << why.toStdString();
    // The status arrives on the plain listener although the bridge sent it over TLS, which shows
    // the encrypted session is up before a command is sent.
    ASSERT_TRUE(WaitFor([&] { return listener.last(QStringLiteral("omnivel/status")) == "online"; }));
    listener.publish(QStringLiteral("omnivel/light/%1_5/set").arg(bridge.houseId()), "ON");
    ASSERT_TRUE(WaitFor([&] { return controller->SwitchCount == 1; }));
    // The 5 that ends the light's topic comes back as the first byte of the switch command.
    EXPECT_EQ(controller->LastSwitch[0], 0x05);
    bridge.stop();
}

struct RefusedCase {
    const char* Name;
    const char* Host;
    // A file name inside the scratch folder, not a full path.
    const char* CaFile;
    // Text the reported reason has to contain, upper or lower case alike.
    const char* Says;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// a failure then shows the case name instead of raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BridgeTlsRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(BridgeTlsRefused, AConnectionRefusedOverTlsSaysWhy)
{
    if (MosquittoBroker::Program().isEmpty())
        GTEST_SKIP() << "the mosquitto broker is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // The extra self-signed certificate, other.crt, has no part in signing server.crt.
    if (!makeCertificates(scratch.path())
        || !run(QStandardPaths::findExecutable(QStringLiteral("openssl")),
                QStringLiteral("req -x509 -newkey rsa:2048 -nodes -keyout other.key -out other.crt -days 2 -subj /CN=SomeoneElse").split(u' '),
                scratch.path()))
        GTEST_SKIP() << "openssl cannot make the test's certificates";
    const int tlsPort = MosquittoBroker::FreePort();
    MosquittoBroker broker;
    QString why;
    ASSERT_TRUE(broker.start(&why, QStringLiteral("listener %1 127.0.0.1\ncafile %2/ca.crt\ncertfile %2/server.crt\nkeyfile %2/server.key\n")
                                      .arg(tlsPort)
                                      .arg(scratch.path())))
        << why.toStdString();
    MqttSettings settings;
    settings.Host = QLatin1String(GetParam().Host);
    settings.Port = tlsPort;
    settings.CaFile = scratch.filePath(QLatin1String(GetParam().CaFile));
    MqttClient client(settings);
    // The spy is attached before the start so that an early disconnect is not missed.
    QSignalSpy lost(&client, &MqttClient::disconnected);
    // A successful start does not mean a connection: the refusal arrives later, through the
    // disconnected signal.
    ASSERT_TRUE(client.start(&why)) << why.toStdString();
    ASSERT_TRUE(WaitFor([&] { return !lost.isEmpty(); }));
    const QString reason = lost.front().at(0).toString();
    EXPECT_TRUE(reason.contains(QStringLiteral("certificate verify failed"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QLatin1String(GetParam().Says), Qt::CaseInsensitive)) << reason.toStdString();
    client.stop(0);
}

// Each case breaks one check only. With other.crt the host matches but the signer is unknown; with
// localhost the signer is known but the name is not in the certificate. The lambda's names become
// test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Bridge, BridgeTlsRefused,
    // The broker's certificate is for 127.0.0.1 and signed by ca.crt.
    ::testing::Values(RefusedCase{"UnknownAuthority", "127.0.0.1", "other.crt", "self-signed certificate"},
                      RefusedCase{"AnotherHostName", "localhost", "ca.crt", "not for localhost"}),
    [](const auto& test) { return std::string(test.param.Name); });

} // namespace
