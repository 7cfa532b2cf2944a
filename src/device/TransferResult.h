#pragma once

#include <QString>

// What a transfer with the controller came to. The screens decide what to show for it.
enum class TransferResult {
    Done,         // every report went and every reply came (for a verify: the tables are equal)
    NotConnected, // no controller was connected: nothing was sent
    LinkLost,     // the controller went away part-way; what was sent before stays sent
    Differs,      // everything was read, and the controller holds something else
    Refused,      // nothing was sent because the program would not (a firmware image it may not use)
    Busy,         // nothing was sent: another program was using the controller
};

// A short English name for logs and the command line ("done", "link lost" ...).
QString TransferResultText(TransferResult result);

