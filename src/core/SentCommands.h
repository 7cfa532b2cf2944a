#pragma once

#include <QString>

#include <array>

// What the program last sent to each receiver code in this run (direct switching and scene
// runs), so a tile can show it. Kept by code: devices that share a code got it as well.
class SentCommands {
public:
    static constexpr int kNone = -1;

    // command: 0 off, 1..16 dim level, 17 on; other values and codes are ignored.
    void Sent(int code, int command);
    // kNone when nothing was sent to code in this run.
    int Last(int code) const;

    // The mark of a command as the tile shows it: "on", "off", or "dim value" and the level.
    static QString MarkText(int command);

private:
    std::array<int, 256> m_last = filled();
    static std::array<int, 256> filled();
};
