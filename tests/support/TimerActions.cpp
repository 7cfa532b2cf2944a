/*
 * Builds a ProgAktie for tests through chained calls. Conversions and copies share the one object,
 * so a later Sun, Random or Created call also changes an action that was already handed out.
 */
#include "TimerActions.h"

TimerAction::TimerAction(int room, int device, int month, int day, int hour, int minute, int command)
    : m_aktie(std::make_shared<ProgAktie>())
{
    m_aktie->RoomIndex = room;
    m_aktie->DeviceIndex = device;
    m_aktie->Month = month;
    m_aktie->Day = day;
    m_aktie->Hour = hour;
    m_aktie->Minute = minute;
    m_aktie->Command = static_cast<std::uint8_t>(command);
}

TimerAction& TimerAction::Sun(int sunOffset)
{
    m_aktie->SunOffset = sunOffset;
    return *this;
}

TimerAction& TimerAction::Random()
{
    m_aktie->IsRandom = 1;
    return *this;
}

TimerAction& TimerAction::Created(double created)
{
    m_aktie->Created = created;
    return *this;
}
