#include "app/BaseForm.h"
#include "app/CommandLine.h"
#include "app/ScreenFit.h"
#include "app/SingleInstance.h"
#include "app/StartingConsole.h"
#include "core/TermSignal.h"
#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"
#include "core/Version.h"
#include "device/MyDevFunctions.h"
#include "ui/common/DialogPlacement.h"
#include "ui/common/HintWindow.h"
#include "ui/settings/ExtraHandler.h"
#include "ui/common/Melding.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace {

void ReportUnreachableInstance(const SingleInstanceGuard& guard)
{
    // Only the language setting is read: the running instance owns the configuration.
    const int language = TLoadSave::ReadLanguageSetting();
    const QString line1 = LanguageText(Text::RunningButNotAnswering, language);
    const QString line2 = QDir::toNativeSeparators(guard.LockPath());
    std::fprintf(stderr, "%s (%s)\n", qPrintable(line1), qPrintable(line2));
    TfrmMeld dialog;
    dialog.Meld(line1, line2, LanguageText(Text::OK, language), QString());
}

// How long a later signal lets the end (its save above all) run; the tests shorten it.
int EndWaitMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("OMNIVEL_END_WAIT_MS", &ok);
    return ok && ms > 0 ? ms : TerminationSignals::kEndWaitMs;
}

} // namespace

int main(int argc, char** argv)
{
    UseStartingConsole();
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

    SingleInstanceGuard guard;
    switch (guard.TryAcquire()) {
    case SingleInstanceGuard::Start::First:
        break;
    case SingleInstanceGuard::Start::OtherActivated:
        return 0;
    case SingleInstanceGuard::Start::OtherUnreachable:
        // Never end without a word: the user would think the program did not start.
        ReportUnreachableInstance(guard);
        return 1;
    }
    // After a language change the new instance must get in while this one ends.
    GetRestartHooks().ReleaseInstanceGuard = [&guard] { guard.Release(); };
    GetRestartHooks().ReacquireInstanceGuard = [&guard] { guard.TryAcquire(); };

    TMyHintWindow::Install(&app);
    // Before the first window: the screen it opens on is scaled down when it would not fit.
    ScreenFit::FitScreen(PointerScreen());
    TMainForm::UseDeviceThread = true;
    int result = 0;
    // Every way of ending saves and ends, whatever message is open: SIGTERM, SIGINT, SIGHUP
    // and a logout. The handlers are there before the first message can appear (building
    // the window may already tell that no controller is connected); until the window
    // stands nothing can have changed, so ending is all there is to do.
    TMainForm* mainWindow = nullptr;
    bool ending = false;
    // A save that failed at a signal or a logout is no normal end: whoever sent it must know.
    bool saveFailed = false;
    const auto endProgram = [&] {
        ending = true;
        if (mainWindow)
            saveFailed = !mainWindow->EndWithoutQuestions() || saveFailed;
        else
            QCoreApplication::exit(0);
    };
    TerminationSignals terminate([&](int) { endProgram(); }, EndWaitMs());
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&] { endProgram(); });
    {
        TMainForm window;
        mainWindow = &window;
        guard.OnActivate = [&window] { window.BringToFront(); };
        window.HideLogoForDutch();
        window.show();
        // A language change has saved and started the new instance: end without the exit question.
        GetRestartHooks().EndProgram = [&window] { window.EndWithoutQuestions(); };
        QTimer::singleShot(0, &window, [&window] {
            window.ReportLoadProblems();
            window.OfferEarlierHouse();
            window.AskFirstStartQuestions();
        });
        // A signal while the window was built has ended every loop already.
        if (!ending)
            result = QApplication::exec();
        guard.OnActivate = nullptr;
        GetRestartHooks().EndProgram = [] { QCoreApplication::exit(0); };
        mainWindow = nullptr;
    }
    GetHidLink().Shutdown();
    return saveFailed ? 1 : result;
}
