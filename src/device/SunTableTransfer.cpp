/*
 * Moves the sun table between tsunrise and the controller in HID reports, block by block at a byte
 * offset, and compares both sides. The functions share the link's report buffers and stop at the
 * first exchange that fails.
 */
#include "device/SunTableTransfer.h"

#include "device/MyDevFunctions.h"
#include "sun/LocationTable.h"

#include <algorithm>

bool WriteSunTable(const tsunrise& sun, THidLink& link)
{
    for (int offset = 0; offset < kSunTableSize; offset += 60) {
        const int count = std::min(60, kSunTableSize - offset);
        HidReport& out = link.OutReport;
        out.fill(0);
        out[1] = 'E';
        // Low byte first: offset 120 goes out as 120, 0.
        out[2] = static_cast<std::uint8_t>(offset & 0xFF);
        out[3] = static_cast<std::uint8_t>(offset >> 8);
        out[4] = static_cast<std::uint8_t>(count);
        std::copy_n(sun.SunTable.begin() + offset, count, out.begin() + 5);
        if (!link.WriteReport(out))
            return false;
    }
    return true;
}

bool ReadSunTable(tsunrise& sun, THidLink& link)
{
    for (int offset = 0; offset < kSunTableSize; offset += 64) {
        HidReport& out = link.OutReport;
        out.fill(0);
        out[1] = 'e';
        out[2] = static_cast<std::uint8_t>(offset & 0xFF);
        out[3] = static_cast<std::uint8_t>(offset >> 8);
        if (!link.WriteReport(out) || !link.ReadReport(link.InReport))
            return false;
        const int count = std::min(64, kSunTableSize - offset);
        // A reply's data starts at byte 1, whereas a written block starts at byte 5.
        std::copy_n(link.InReport.begin() + 1, count, sun.SunTable.begin() + offset);
    }
    return true;
}

bool VerifySunTable(tsunrise& sun, THidLink& link, const LocationRecord& location)
{
    BuildSunTable(sun, location);
    // The copy is needed because the read overwrites this same buffer, which afterwards holds the
    // controller's bytes.
    const auto expected = sun.SunTable;
    if (!ReadSunTable(sun, link))
        return false;
    return sun.SunTable == expected;
}
