#include "app/StartingConsole.h"

#include <QByteArray>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

bool usable(DWORD which)
{
    const HANDLE handle = ::GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void UseStartingConsole()
{
    if (!usable(STD_OUTPUT_HANDLE) && !usable(STD_ERROR_HANDLE) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::FILE* ignored = nullptr;
        freopen_s(&ignored, "CONOUT$", "w", stdout);
        freopen_s(&ignored, "CONOUT$", "w", stderr);
    }
    // What scripts read (--version, --help) is the same bytes as on Linux: no CR before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Qt sends a window program's log to the debugger; where there is somewhere to write, there.
    if (usable(STD_ERROR_HANDLE))
        qputenv("QT_FORCE_STDERR_LOGGING", QByteArrayLiteral("1"));
}

#else

void UseStartingConsole() {}

#endif
