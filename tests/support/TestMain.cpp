#ifdef OMNIVEL_TEST_WIDGETS
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Waiting.h"

// The one main of every test program: nothing a test does may touch the user's own
// configuration, settings or controller.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    // The test mode keeps settings under $HOME/.qttest: a home of its own, so that test
    // programs running side by side never read each other's language setting.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("OMNIVEL_CONFIG_DIR", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("xdg")).toLocal8Bit());
    qunsetenv("OMNIVEL_SIMULATOR");
    qunsetenv("OMNIVEL_SIMULATOR_STATE");
    QStandardPaths::setTestModeEnabled(true);
#ifdef OMNIVEL_TEST_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#if defined(Q_OS_WIN)
    // Qt's offscreen platform on Windows takes its fonts from one folder, QT_QPA_FONTDIR, or
    // else from one beside Qt's libraries that no install has: without it no font is known
    // and every text measures wrong. The system's fonts unless a folder is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", (qEnvironmentVariable("WINDIR") + QStringLiteral("\\Fonts")).toLocal8Bit());
#endif
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("OmnivelTests"));
    ::testing::InitGoogleTest(&argc, argv);
#ifdef OMNIVEL_TEST_WIDGETS
    // A dialog that nothing answers would hold the whole program in its event loop for ever,
    // and every later test with it: one left open twice as long as any wait of a test is closed,
    // and the test that opened it fails.
    QPointer<QWidget> seen;
    QTimer limit; // runs out once a dialog has stayed open that long
    limit.setSingleShot(true);
    limit.setInterval(2 * kEventLimitMs);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal != seen)
            return;
        ADD_FAILURE() << "a " << modal->metaObject()->className() << " (" << modal->objectName().toStdString()
                      << ") stayed open with nothing to answer it; closed";
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        seen = nullptr;
    });
    // Each dialog that comes up starts the limit anew.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == seen)
            return;
        seen = modal;
        if (modal)
            limit.start();
        else
            limit.stop();
    });
    look.start(1000);
#endif
    return RUN_ALL_TESTS();
}
