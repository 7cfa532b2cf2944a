#include "app/BaseForm.h"
#include "app/SingleInstance.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "ui/common/HintWindow.h"
#include "ui/settings/ExtraHandler.h"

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
    // After a language change the new instance must get in while this one ends.
    GetRestartHooks().ReleaseInstanceGuard = [&guard] { guard.Release(); };
    GetRestartHooks().ReacquireInstanceGuard = [&guard] { guard.TryAcquire(); };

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
