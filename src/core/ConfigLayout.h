#pragma once

#include "core/LoadSave.h"

#include <QByteArray>
#include <QString>

// The byte layout of "omnivel.dat" and "environment.dat".
namespace ConfigLayout {

inline constexpr int kNameField = 32;
inline constexpr int kLocationNameField = 21;
inline constexpr int kDeviceRecordSize = 48;
inline constexpr int kRoomRecordSize = 36 + kDevicesPerRoom * kDeviceRecordSize; // 804
inline constexpr int kSceneRecordSize = 32 + kSceneItemCount * 12;              // 224
inline constexpr int kTimerRecordSize = 48;
inline constexpr int kRoomsBlock = kRoomCount * kRoomRecordSize;        // 12864
inline constexpr int kScenesBlock = kSceneCount * kSceneRecordSize;     // 3584
inline constexpr int kTimerBlock = kMaxTimerActions * kTimerRecordSize; // 14400
inline constexpr int kEnvironmentBlock = 52;
inline constexpr int kRoomsStart = 2;
inline constexpr int kScenesStart = kRoomsStart + kRoomsBlock + 2;  // 12868
inline constexpr int kTimersStart = kScenesStart + kScenesBlock + 2; // 16454
inline constexpr int kCreatedOffset = 40; // of a timer record

// Where a byte of the main file or the environment file lies, for a report
// ("room 2 device 3, padding").
QString DescribeConfigOffset(qsizetype offset);
QString DescribeEnvironmentOffset(qsizetype offset);
// The file with every byte that a reader ignores set to 0: the filler after each name,
// the padding, and the three high bytes of a timer record's Command (only its low byte is
// read). The program writes 0 there, so two files that differ only there hold one house.
QByteArray WithIgnoredBytesZeroed(QByteArray mainFile);
QByteArray WithIgnoredEnvironmentBytesZeroed(QByteArray environmentFile);

// The first offset where the two differ (the shorter one's length when one is a prefix of
// the other); -1 when they are equal.
qsizetype FirstDifference(const QByteArray& a, const QByteArray& b);

} // namespace ConfigLayout
