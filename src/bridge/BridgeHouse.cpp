#include "bridge/BridgeHouse.h"

#include "core/LoadSave.h"
#include "core/Schedule.h"
#include "core/Version.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

QString BridgeHouseId(quint32 controllerAddress)
{
    return QStringLiteral("%1").arg(controllerAddress & 0xFFFFFF, 6, 16, QChar(u'0'));
}

QString BridgeClientId(const QString& folder)
{
    const QFileInfo info(folder);
    const QString path = info.canonicalFilePath().isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                                                            : info.canonicalFilePath();
    const QByteArray key = QSysInfo::machineUniqueId() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + path.toUtf8();
    return QStringLiteral("omnivel-bridge-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(12));
}

std::optional<QDateTime> NextDeviceFiring(const TLoadSave& store, int room, int device, const QDateTime& now,
                                          const QTimeZone& zone)
{
    const Schedule schedule(store, zone);
    std::optional<QDateTime> next;
    const AktieEntries& all = store.TimerActions.All;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ProgAktie& a = *all[i].Aktie;
        if (a.RoomIndex != room || a.DeviceIndex != device)
            continue;
        for (const Firing& f : schedule.NextFirings(a, static_cast<int>(i), now, 1)) {
            const QDateTime at = QDateTime(f.Date, QTime(0, 0), zone).addSecs(static_cast<qint64>(f.Minute) * 60);
            if (!next || at < *next)
                next = at;
        }
    }
    return next;
}

namespace {

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject controllerBlock(const QString& houseId, const QString& firmware)
{
    QJsonObject block{
        {QStringLiteral("identifiers"), QJsonArray{QStringLiteral("omnivel_") + houseId}},
        {QStringLiteral("name"), QStringLiteral("Omnivel")},
        {QStringLiteral("manufacturer"), QStringLiteral("Varnholt")},
        {QStringLiteral("model"), QStringLiteral("Omnivel USB controller")},
    };
    if (!firmware.isEmpty())
        block.insert(QStringLiteral("sw_version"), firmware);
    return block;
}

// Who publishes the discovery messages, as Home Assistant asks of every publisher.
QJsonObject originBlock()
{
    return QJsonObject{{QStringLiteral("name"), QStringLiteral("omnivel-cli bridge")},
                       {QStringLiteral("sw_version"), ProgramVersion()}};
}

} // namespace

// Ids. A device is known to the hub by its unique_id for as long as it exists, so the id may
// not depend on anything that changes while it does: not on its name (a rename), not on
// its position (deleting a device moves the later ones of its room down), not on where the
// folder lies (a move, a restore, a new PC). What stays is the controller's address (the
// house id) and the receiver code: the one radio address the controller sends to, kept by
// renames and by removals of other devices, and changed only when the device is taught a new
// code (it is then another receiver to the hub as well). Two devices that share a code-wheel setting
// share the receiver's address; the second and later get "_2", "_3" in house order. A
// device without a code yet cannot be switched and is left out until it has one. Scenes
// keep their slot (scene N is always slot N), so their slot is their id.
BridgeHouse BuildBridgeHouse(const TLoadSave& store, const QString& houseId, const BridgeTopics& topics,
                             const QDateTime& now, const QTimeZone& zone, const QString& firmware)
{
    BridgeHouse house;
    const QJsonObject controller = controllerBlock(houseId, firmware);
    const QJsonObject origin = originBlock();
    const QString availability = topics.status();
    const QString controllerId = QStringLiteral("omnivel_") + houseId;
    // The status is the controller's connection as well: online while the bridge reaches it.
    house.Retained[topics.config(QStringLiteral("binary_sensor"), controllerId + QStringLiteral("_connected"))] = json(QJsonObject{
        {QStringLiteral("name"), QStringLiteral("Connected")},
        {QStringLiteral("unique_id"), controllerId + QStringLiteral("_connected")},
        {QStringLiteral("device_class"), QStringLiteral("connectivity")},
        {QStringLiteral("entity_category"), QStringLiteral("diagnostic")},
        {QStringLiteral("state_topic"), availability},
        {QStringLiteral("payload_on"), QStringLiteral("online")},
        {QStringLiteral("payload_off"), QStringLiteral("offline")},
        {QStringLiteral("device"), controller},
        {QStringLiteral("origin"), origin},
    });
    std::map<int, int> codeUses;
    for (int r = 0; r < kRoomCount; ++r) {
        const RoomRecord& room = store.Rooms[static_cast<std::size_t>(r)];
        if (!room.IsUsed())
            break;
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            const DeviceRecord& dev = room.Devices[static_cast<std::size_t>(d)];
            if (!dev.IsUsed())
                break;
            const QString name = (room.Name + u' ' + dev.Name).trimmed();
            if (dev.Code < 0) {
                house.Skipped << QStringLiteral("%1: no receiver code yet").arg(name);
                continue;
            }
            const int code = dev.Code & 0xFF;
            const int use = ++codeUses[code];
            const QString id = houseId + u'_' + QString::number(code) + (use > 1 ? QStringLiteral("_%1").arg(use) : QString());
            const QString base = topics.lightBase(id);
            // A device of its own in its room, reached through the controller; the entity
            // takes the device's name.
            const QJsonObject device{
                {QStringLiteral("identifiers"), QJsonArray{QStringLiteral("omnivel_") + id}},
                {QStringLiteral("name"), dev.Name.trimmed().isEmpty() ? name : dev.Name.trimmed()},
                {QStringLiteral("manufacturer"), QStringLiteral("Varnholt")},
                {QStringLiteral("model"), dev.IsDimmable ? QStringLiteral("Dimmer")
                                          : dev.IsCodeWheel ? QStringLiteral("Code-wheel receiver")
                                                            : QStringLiteral("Self-learning receiver")},
                {QStringLiteral("suggested_area"), room.Name.trimmed()},
                {QStringLiteral("via_device"), controllerId},
            };
            QJsonObject light{
                {QStringLiteral("name"), QJsonValue(QJsonValue::Null)},
                {QStringLiteral("unique_id"), QStringLiteral("omnivel_") + id},
                {QStringLiteral("command_topic"), base + QStringLiteral("/set")},
                {QStringLiteral("state_topic"), base + QStringLiteral("/state")},
                {QStringLiteral("payload_on"), QStringLiteral("ON")},
                {QStringLiteral("payload_off"), QStringLiteral("OFF")},
                // The receivers answer nothing: what was sent is all there is to show.
                {QStringLiteral("optimistic"), true},
                {QStringLiteral("availability_topic"), availability},
                {QStringLiteral("device"), device},
                {QStringLiteral("origin"), origin},
            };
            house.Commands[base + QStringLiteral("/set")] = {BridgeTarget::Kind::Switch, r, d, -1, id, name};
            house.Devices[{r, d}] = {id, dev.IsDimmable != 0};
            if (dev.IsDimmable) {
                light.insert(QStringLiteral("brightness_command_topic"), base + QStringLiteral("/brightness/set"));
                light.insert(QStringLiteral("brightness_state_topic"), base + QStringLiteral("/brightness"));
                light.insert(QStringLiteral("brightness_scale"), 16);
                // One radio command per change: the level alone, not the level and then "on".
                light.insert(QStringLiteral("on_command_type"), QStringLiteral("brightness"));
                house.Commands[base + QStringLiteral("/brightness/set")] = {BridgeTarget::Kind::Brightness, r, d, -1, id, name};
            }
            // What only switches (a pump, an awning) is a switch to the hub, a dimmer a light.
            house.Retained[topics.config(dev.IsDimmable ? QStringLiteral("light") : QStringLiteral("switch"),
                                         QStringLiteral("omnivel_") + id)] = json(light);

            // No availability: the timer program runs in the controller, plugged in or not.
            const QJsonObject sensor{
                {QStringLiteral("name"), QStringLiteral("Next switching")},
                {QStringLiteral("unique_id"), QStringLiteral("omnivel_") + id + QStringLiteral("_next")},
                {QStringLiteral("device_class"), QStringLiteral("timestamp")},
                {QStringLiteral("state_topic"), base + QStringLiteral("/next")},
                // "None" is Home Assistant's word for no value.
                {QStringLiteral("value_template"), QStringLiteral("{{ 'None' if value == 'none' else value }}")},
                {QStringLiteral("device"), device},
                {QStringLiteral("origin"), origin},
            };
            house.Retained[topics.config(QStringLiteral("sensor"), QStringLiteral("omnivel_") + id + QStringLiteral("_next"))] =
                json(sensor);
            const std::optional<QDateTime> next = NextDeviceFiring(store, r, d, now, zone);
            house.Retained[base + QStringLiteral("/next")] =
                next ? next->toString(Qt::ISODate).toUtf8() : QByteArrayLiteral("none");
            if (next && (!house.NextChange.isValid() || *next < house.NextChange))
                house.NextChange = *next;
        }
    }
    for (int s = 0; s < kSceneCount; ++s) {
        const SceneRecord& scene = store.Scenes[static_cast<std::size_t>(s)];
        if (scene.Name.isEmpty() && scene.ItemCount() == 0)
            continue;
        const QString id = houseId + QStringLiteral("_scene") + QString::number(s + 1);
        const QString name = scene.Name.isEmpty() ? QStringLiteral("Scene %1").arg(s + 1) : scene.Name;
        const QString command = topics.sceneBase(id) + QStringLiteral("/set");
        house.Retained[topics.config(QStringLiteral("scene"), QStringLiteral("omnivel_") + id)] = json(QJsonObject{
            {QStringLiteral("name"), name},
            {QStringLiteral("unique_id"), QStringLiteral("omnivel_") + id},
            {QStringLiteral("command_topic"), command},
            {QStringLiteral("payload_on"), QStringLiteral("ON")},
            {QStringLiteral("availability_topic"), availability},
            {QStringLiteral("device"), controller},
            {QStringLiteral("origin"), origin},
        });
        house.Commands[command] = {BridgeTarget::Kind::Scene, -1, -1, s, id, name};
    }
    return house;
}

QString BridgeConfigLabel(const QJsonObject& config)
{
    const QJsonObject device = config.value(QStringLiteral("device")).toObject();
    const QString area = device.value(QStringLiteral("suggested_area")).toString();
    const QString name = config.value(QStringLiteral("name")).toString();
    if (area.isEmpty())
        return name;
    QStringList parts{area, device.value(QStringLiteral("name")).toString(), name};
    parts.removeAll(QString());
    return parts.join(u' ');
}
