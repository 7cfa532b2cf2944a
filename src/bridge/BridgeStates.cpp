// The states the bridge publishes for the receivers: what a command, a scene or a timer
// action of the controller's own has set (the receivers answer nothing).
#include "bridge/Bridge.h"

#include "core/LoadSave.h"
#include "core/Schedule.h"
#include "device/DirectCommands.h"

#include <algorithm>
#include <vector>

void Bridge::publishState(const QString& topic, const QByteArray& payload)
{
    m_states[topic] = payload;
    // QoS 0: a broker acknowledgement the bridge's system holds back (delayed ACK) would keep
    // the broker's next command waiting (Nagle) for up to 40 ms.
    if (m_client)
        m_client->publish(topic, payload, true, 0);
}

void Bridge::setState(int room, int device, int command)
{
    const auto it = m_house.Devices.find({room, device});
    if (it == m_house.Devices.end() || command < kCommandOff || command > kCommandOn)
        return;
    const auto& [id, dimmer] = it->second;
    const QString base = m_settings.Topics.lightBase(id);
    if (dimmer && command > kCommandOff && command < kCommandOn)
        publishState(base + QStringLiteral("/brightness"), QByteArray::number(command));
    publishState(base + QStringLiteral("/state"), command == kCommandOff ? QByteArrayLiteral("OFF") : QByteArrayLiteral("ON"));
}

void Bridge::refreshSensors()
{
    if (!m_store)
        return;
    const QDateTime now = Now();
    if (m_firingsSeen.isValid() && m_firingsSeen < now) {
        // What the controller switched by itself since the last look, in the order it did.
        struct Done {
            QDateTime At;
            int Action;
        };
        std::vector<Done> done;
        const Schedule schedule(*m_store, Zone);
        const AktieEntries& all = m_store->TimerActions.All;
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (const Firing& f : schedule.NextFirings(*all[i].Aktie, static_cast<int>(i), m_firingsSeen, 4)) {
                // A random action has switched for sure once its hour is over.
                const int minute = f.WindowEnd >= 0 ? f.WindowEnd : f.Minute;
                const QDateTime at = QDateTime(f.Date, QTime(0, 0), Zone).addSecs(static_cast<qint64>(minute) * 60);
                if (at > m_firingsSeen && at <= now)
                    done.push_back({at, static_cast<int>(i)});
            }
        }
        std::stable_sort(done.begin(), done.end(), [](const Done& a, const Done& b) { return a.At < b.At; });
        for (const Done& d : done) {
            const ProgAktie& a = *all[static_cast<std::size_t>(d.Action)].Aktie;
            const int scene = a.RoomIndex - 17;
            if (scene >= 0 && scene < kSceneCount) {
                const SceneRecord& record = m_store->Scenes[static_cast<std::size_t>(scene)];
                for (int item = 0; item < record.ItemCount(); ++item) {
                    const SceneItem& it = record.Items[static_cast<std::size_t>(item)];
                    setState(it.RoomIndex, it.DeviceIndex, it.Command);
                }
            } else {
                setState(a.RoomIndex, a.DeviceIndex, a.Command);
            }
        }
    }
    m_firingsSeen = std::max(m_firingsSeen, now);
    publishHouse(build(), false);
}
