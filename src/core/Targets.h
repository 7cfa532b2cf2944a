#pragma once

#include <optional>

// What a scene item or a timer action acts on, and when a timer action runs around the
// sun. The store, the files, the controller tables, the command line and the screens all
// ask here, so the coding cannot drift apart.

inline constexpr int kRoomCount = 16;
inline constexpr int kDevicesPerRoom = 16;
inline constexpr int kSceneCount = 16;

// RoomIndex 17 + n stands for scene n; 16 is never used.
inline constexpr int kFirstSceneTarget = 17;

// A RoomIndex above the rooms runs a scene (what the controller's scene bit says).
constexpr bool IsSceneTarget(int roomIndex)
{
    return roomIndex >= kFirstSceneTarget;
}

// One of the 16 scenes (17..32); anything higher names no scene.
constexpr bool IsExistingSceneTarget(int roomIndex)
{
    return roomIndex >= kFirstSceneTarget && roomIndex < kFirstSceneTarget + kSceneCount;
}

constexpr int SceneTarget(int scene)
{
    return kFirstSceneTarget + scene;
}

constexpr int SceneOfTarget(int roomIndex)
{
    return roomIndex - kFirstSceneTarget;
}

// A device slot of the store (room 0..15, device 0..15).
constexpr bool IsDeviceTarget(int roomIndex, int deviceIndex)
{
    return roomIndex >= 0 && roomIndex < kRoomCount && deviceIndex >= 0 && deviceIndex < kDevicesPerRoom;
}

// SunOffset: 60 is sunrise and 180 sunset, with up to 59 minutes before (below) or after
// (above). 0 is a clock time, and so are 120, values from 240 and negative ones.
enum class SunEvent { Sunrise, Sunset };

inline constexpr int kSunriseOffset = 60;
inline constexpr int kSunsetOffset = 180;
inline constexpr int kMaxSunMinutes = 59;

struct SunRelativeTime {
    SunEvent Event;
    int Minutes; // below 0 before the event, above 0 after it, 0 at it

    bool operator==(const SunRelativeTime&) const = default;
};

// The moment a SunOffset stands for; none for a clock time.
constexpr std::optional<SunRelativeTime> DecodeSunOffset(int sunOffset)
{
    if (sunOffset >= kSunriseOffset - kMaxSunMinutes && sunOffset <= kSunriseOffset + kMaxSunMinutes)
        return SunRelativeTime{SunEvent::Sunrise, sunOffset - kSunriseOffset};
    if (sunOffset >= kSunsetOffset - kMaxSunMinutes && sunOffset <= kSunsetOffset + kMaxSunMinutes)
        return SunRelativeTime{SunEvent::Sunset, sunOffset - kSunsetOffset};
    return std::nullopt;
}

constexpr bool IsSunRelative(int sunOffset)
{
    return DecodeSunOffset(sunOffset).has_value();
}

// The SunOffset for minutes (-59..59, clamped) around an event.
constexpr int EncodeSunOffset(SunEvent event, int minutes)
{
    const int clamped = minutes < -kMaxSunMinutes ? -kMaxSunMinutes : (minutes > kMaxSunMinutes ? kMaxSunMinutes : minutes);
    return (event == SunEvent::Sunrise ? kSunriseOffset : kSunsetOffset) + clamped;
}
