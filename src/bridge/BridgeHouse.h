#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <map>
#include <optional>

class TLoadSave;

// Where the bridge publishes and listens.
struct BridgeTopics {
    QString TopicPrefix = QStringLiteral("omnivel");
    QString DiscoveryPrefix = QStringLiteral("homeassistant");

    QString status() const { return TopicPrefix + QStringLiteral("/status"); }
    QString error() const { return TopicPrefix + QStringLiteral("/error"); }
    QString lightBase(const QString& id) const { return TopicPrefix + QStringLiteral("/light/") + id; }
    QString sceneBase(const QString& id) const { return TopicPrefix + QStringLiteral("/scene/") + id; }
    QString config(const QString& component, const QString& objectId) const
    {
        return DiscoveryPrefix + u'/' + component + u'/' + objectId + QStringLiteral("/config");
    }
};

// What a command topic acts on.
struct BridgeTarget {
    enum class Kind { Switch, Brightness, Scene };
    Kind What = Kind::Switch;
    int Room = -1;
    int Device = -1;
    int Scene = -1;
    QString Id;   // the entity's id, for its state topics
    QString Name; // "Room Device" or the scene's name, for the log
};

// Everything the bridge says about one house: the retained messages (discovery configs and
// the next-firing sensors) and the meaning of each command topic.
struct BridgeHouse {
    std::map<QString, QByteArray> Retained;
    std::map<QString, BridgeTarget> Commands;
    // Devices left out, with why (no receiver code yet: nothing could switch them).
    QStringList Skipped;
    // The earliest next firing of any device (invalid when none): the sensors change then.
    QDateTime NextChange;
    // The entity id of each announced device by room and device index, and whether it dims.
    std::map<std::pair<int, int>, std::pair<QString, bool>> Devices;
};

// The id of a house on the broker: its controller's address (the 22-bit address the
// controller keeps and the link checks at every connect), in six hex digits. It stays with the
// controller whatever happens to the folder (moved, renamed, restored, on a new PC), and two
// houses on one broker have two controllers.
QString BridgeHouseId(quint32 controllerAddress);
// The bridge's client id on the broker: one per folder on one PC (one bridge serves a folder).
QString BridgeClientId(const QString& folder);

// `firmware`: the controller's firmware version, for its device block (empty: not known).
BridgeHouse BuildBridgeHouse(const TLoadSave& store, const QString& houseId, const BridgeTopics& topics,
                             const QDateTime& now, const QTimeZone& zone, const QString& firmware = QString());

// What a hub shows for an entity of a config: "Room Device" and the entity's own name after
// it ("Kitchen Lamp Next switching"); the name alone for the controller's own entities.
QString BridgeConfigLabel(const QJsonObject& config);

// The earliest firing of the timer actions of one device at or after `now`.
std::optional<QDateTime> NextDeviceFiring(const TLoadSave& store, int room, int device, const QDateTime& now,
                                          const QTimeZone& zone);
