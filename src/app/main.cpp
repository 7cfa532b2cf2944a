#include "app/BaseForm.h"
#include "app/SingleInstance.h"
#include "app/TermSignal.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "ui/common/HintWindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QApplication::setApplicationName(QStringLiteral("Omnivel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Omnivel"));
    QApplication::setDesktopFileName(QStringLiteral("omnivel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/packaging/omnivel.png")));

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
        // Every way of ending saves: a logout, and SIGTERM, SIGINT or SIGHUP.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window] { window.SaveNow(); });
        TerminationSignals terminate([&window](int) { window.EndWithoutQuestions(); });
        QTimer::singleShot(0, &window, [&window] { window.ReportLoadProblems(); });
        result = QApplication::exec();
        guard.OnActivate = nullptr;
    }
    GetHidLink().Shutdown();
    return result;
}
