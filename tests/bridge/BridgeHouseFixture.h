#pragma once

#include "MqttTestSupport.h"

#include "bridge/Bridge.h"
#include "device/SimulatedBackend.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A house on a broker: Kitchen with Lamp (learning, code 5), Spot (learning dimmer, code 7),
// Fan (code wheels, code 0x25) and New (no code yet), Hall with Light (dimmer, code 12);
// scene 1 "Evening"; Lamp switches every day at 07:30. The bridge runs in this process on
// a simulated controller, and a client of the test's own listens to everything.
class BridgeFixture : public ::testing::Test {
public:
    static void WriteHouse(const QString& folder);

protected:
    void SetUp() override;
    void TearDown() override;

    // On `folder` (the fixture's own when empty), with `reused` as its controller when given.
    void startBridge(const QString& folder = QString(), std::shared_ptr<SimulatedController> reused = nullptr);
    // The discovery config of a component that a hub shows as `name` ("Kitchen Lamp",
    // "Kitchen Lamp next switching", "Evening"; empty object: none).
    QJsonObject config(const QString& component, const QString& name) const;
    QString configTopic(const QString& component, const QString& name) const;
    // A receiver's config: a dimmer's light or a switch's.
    QJsonObject receiver(const QString& name) const;
    // Publishes and waits until the bridge has dealt with it.
    void command(const QString& topic, const QByteArray& payload);
    bool waitForStatus(const QByteArray& status) const;
    // Runs `work` on the link's device thread, where the simulated controller is used.
    void onLink(std::function<void()> work);
    // Every light, scene and sensor config the house announces is there.
    bool houseAnnounced() const;

    QTemporaryDir dir;
    MosquittoBroker broker;
    std::unique_ptr<TestMqttClient> listener;
    std::unique_ptr<Bridge> bridge;
    std::shared_ptr<SimulatedController> controller;
};
