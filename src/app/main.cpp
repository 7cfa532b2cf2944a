#include "app/BaseForm.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "core/LoadSave.h"
#include "core/Version.h"
#include "device/MyDevFunctions.h"
#include "ui/common/HintWindow.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    // Help, version and a missing display are answered before Qt needs a window system.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    ProgramOptions options;
    if (const std::optional<int> exitCode = ParseCommandLine(arguments, options))
        return *exitCode;
    if (const QString missing = MissingDisplay(arguments); !missing.isEmpty()) {
        std::fprintf(stderr, "omnivel: %s\n", qPrintable(missing));
        return 1;
    }
    if (options.Verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("omnivel.*=true"));
    if (options.Demo) {
        QString error;
        if (!PrepareDemo(&error)) {
            std::fprintf(stderr, "omnivel: %s\n", qPrintable(error));
            return 1;
        }
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QApplication::setApplicationName(QStringLiteral("Omnivel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Omnivel"));
    QApplication::setApplicationVersion(ProgramVersion());
    QApplication::setDesktopFileName(QStringLiteral("omnivel"));
    QApplication::setWindowIcon(ProgramIcon());

    SingleInstanceGuard guard;
    if (!guard.TryAcquire())
        return 0;

    TMyHintWindow::Install(&app);
    int result = 0;
    {
        TMainForm window;
        guard.OnActivate = [&window] { window.BringToFront(); };
        window.HideLogoForDutch();
        window.show();
        QTimer::singleShot(0, &window, [&window] { window.ReportLoadProblems(); });
        result = QApplication::exec();
        guard.OnActivate = nullptr;
    }
    GetHidLink().Shutdown();
    return result;
}
