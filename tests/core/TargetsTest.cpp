/*
 * Checks the mapping between room indices and scenes, and the coding of times relative to sunrise
 * or sunset as one integer. Both tests walk tables that sit on the borders of the ranges. The
 * second also encodes each decoded value back, so the two directions must stay exact inverses.
 */
#include "core/Targets.h"

#include <gtest/gtest.h>

#include <optional>

TEST(Targets, SceneTargetsAreSeventeenToThirtyTwo)
{
    struct Case {
        int roomIndex;
        bool scene;
        bool existingScene;
        bool device;
    };
    // 17 to 32 are the sixteen scenes. 33 still counts as a scene target but not as an existing
    // one, and 16 is neither scene nor device.
    const Case cases[] = {
        {-1, false, false, false}, {0, false, false, true},  {15, false, false, true}, {16, false, false, false},
        {17, true, true, false},   {32, true, true, false},  {33, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomIndex);
        EXPECT_EQ(IsSceneTarget(c.roomIndex), c.scene);
        EXPECT_EQ(IsExistingSceneTarget(c.roomIndex), c.existingScene);
        EXPECT_EQ(IsDeviceTarget(c.roomIndex, 0), c.device);
    }
    EXPECT_FALSE(IsDeviceTarget(0, -1));
    EXPECT_FALSE(IsDeviceTarget(0, 16));
    // A scene number is zero-based and sits 17 below its room index, so 20 gives scene 3.
    EXPECT_EQ(SceneTarget(0), 17);
    EXPECT_EQ(SceneTarget(15), 32);
    EXPECT_EQ(SceneOfTarget(20), 3);
}

TEST(Targets, SunOffsetsDecodeAroundSunriseAndSunset)
{
    struct Case {
        int sunOffset;
        std::optional<SunRelativeTime> expected;
    };
    const Case cases[] = {
        {0, std::nullopt},
        {-1, std::nullopt},
        {1, SunRelativeTime{SunEvent::Sunrise, -59}},
        {45, SunRelativeTime{SunEvent::Sunrise, -15}},
        {60, SunRelativeTime{SunEvent::Sunrise, 0}},
        {119, SunRelativeTime{SunEvent::Sunrise, 59}},
        {120, std::nullopt}, // between the two: a clock time
        {121, SunRelativeTime{SunEvent::Sunset, -59}},
        {165, SunRelativeTime{SunEvent::Sunset, -15}},
        {180, SunRelativeTime{SunEvent::Sunset, 0}},
        {239, SunRelativeTime{SunEvent::Sunset, 59}},
        {240, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sunOffset);
        EXPECT_EQ(DecodeSunOffset(c.sunOffset), c.expected);
        EXPECT_EQ(IsSunRelative(c.sunOffset), c.expected.has_value());
        // Offsets that decode to nothing have no event to encode. The others make the round trip:
        // 45 is sunrise - 15, and 60 - 15 gives 45.
        if (c.expected) {
            EXPECT_EQ(EncodeSunOffset(c.expected->Event, c.expected->Minutes), c.sunOffset);
        }
    }
    // Out of range minutes are held to what the controller can take.
    EXPECT_EQ(EncodeSunOffset(SunEvent::Sunrise, -75), 1);
    // 180 + 90 would be 270, so it is cut to 239, the last offset that decodes.
    EXPECT_EQ(EncodeSunOffset(SunEvent::Sunset, 90), 239);
}
