// The MQTT client's retries: the delay doubles from the least to the cap, and a broker that
// answers starts it again from the least.
#include "MqttTestSupport.h"
#include "Waiting.h"

#include "bridge/MqttClient.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(MqttClientRetry, TheDelayDoublesUpToItsCapAndABrokerThatAnswersResetsIt)
{
    if (MosquittoBroker::Program().isEmpty())
        GTEST_SKIP() << "the mosquitto broker is not installed (scripts/install-deps.sh installs it)";
    MosquittoBroker broker;
    MqttSettings settings;
    settings.Host = QStringLiteral("127.0.0.1");
    settings.Port = MosquittoBroker::FreePort(); // nothing listens there yet
    settings.ReconnectMinMs = 10;
    settings.ReconnectMaxMs = 80;
    MqttClient client(settings);
    std::vector<int> delays;
    QObject::connect(&client, &MqttClient::disconnected, &client, [&] { delays.push_back(client.currentReconnectDelayMs()); });
    QString error;
    ASSERT_TRUE(client.start(&error)) << error.toStdString();
    ASSERT_TRUE(WaitFor([&] { return delays.size() >= 7; }));
    // Each failure is reported before the next delay is chosen: 0 (none yet), 10, 20, 40, 80, 80 ...
    EXPECT_EQ(std::vector<int>(delays.begin(), delays.begin() + 7), (std::vector<int>{0, 10, 20, 40, 80, 80, 80}));

    // The broker comes up on that port: the client connects, and a later loss starts from the least.
    QSignalSpy connected(&client, &MqttClient::connected);
    QString why;
    ASSERT_TRUE(broker.start(&why, QStringLiteral("listener %1 127.0.0.1\n").arg(settings.Port))) << why.toStdString();
    ASSERT_TRUE(WaitFor([&] { return connected.count() > 0; }));
    delays.clear();
    broker.stop();
    ASSERT_TRUE(WaitFor([&] { return delays.size() >= 2; }));
    EXPECT_EQ(client.currentReconnectDelayMs() <= 20, true) << client.currentReconnectDelayMs();
    client.stop();
}

} // namespace
