#pragma once

#include <QString>

#if defined(_WIN32)
// The user's local application data (%LOCALAPPDATA%) as the system names it, whatever the
// environment or Qt's test mode say, so every process of the user finds the same locks.
// Empty when the system names none.
QString UserLocalAppData();
#endif
