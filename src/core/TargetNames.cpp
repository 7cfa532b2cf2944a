#include "core/TargetNames.h"

#include "core/LoadSave.h"

#include <QStringList>

namespace TargetNames {

namespace {

// names: the used slotCount' names, in slot order.
Found find(const QStringList& names, int slotCount, const QString& text, const QString& kind, const QString& where)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber) {
        if (number < 1 || number > slotCount)
            return {-1, QStringLiteral("%1 must be a number from 1 to %2 or a name, not '%3'").arg(kind).arg(slotCount).arg(text)};
        return {number - 1, {}};
    }
    int found = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(text.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // Two of one name cannot be told apart by it: the number can.
        if (found >= 0)
            return {-1, QStringLiteral("%1 %2 and %3 are both called '%4': give the number").arg(kind).arg(found + 1).arg(i + 1).arg(text)};
        found = i;
    }
    if (found < 0) {
        QStringList known;
        for (const QString& name : names)
            if (!name.isEmpty())
                known << QLatin1Char('\'') + name + QLatin1Char('\'');
        return {-1, QStringLiteral("no %1 called '%2'%3%4").arg(kind, text, where,
                                                                 known.isEmpty() ? QString() : QStringLiteral(" (there are %1)").arg(known.join(QStringLiteral(", "))))};
    }
    return {found, {}};
}

} // namespace

Found FindRoom(const TLoadSave& store, const QString& text)
{
    QStringList names;
    for (int r = 0; r < store.RoomCount(); ++r)
        names << store.Rooms[static_cast<std::size_t>(r)].Name;
    return find(names, kRoomCount, text, QStringLiteral("room"), QString());
}

Found FindDevice(const TLoadSave& store, int room, const QString& text)
{
    QStringList names;
    if (room >= 0 && room < kRoomCount) {
        const RoomRecord& r = store.Rooms[static_cast<std::size_t>(room)];
        for (int d = 0; d < r.DeviceCount(); ++d)
            names << r.Devices[static_cast<std::size_t>(d)].Name;
        return find(names, kDevicesPerRoom, text, QStringLiteral("device"),
                    QStringLiteral(" in '%1'").arg(r.Name));
    }
    return find(names, kDevicesPerRoom, text, QStringLiteral("device"), QString());
}

} // namespace TargetNames
