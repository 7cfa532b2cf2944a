// Drives the real main window to take screenshots, or measures its start-up.
//   omnivel-screenshot shots OUT_DIR    the overview's states and the exit question as PNG
//   omnivel-screenshot fitted OUT_FILE  the whole screen with the window as it opens there (run it
//                                        with QT_SCALE_FACTOR=2 on a small screen to see it fitted)
//   omnivel-screenshot startup [--bare | --floor | --link-here]
//                                        milliseconds to the first shown frame and peak memory of
//                                        the main window, a bare window, or a bare window with the
//                                        background and a line of text
// Run it where a window system is available (scripts/screenshot.sh starts Xvfb).
#include "ScenesShots.h"
#include "TimerShots.h"
#include "NativeShots.h"
#include "app/BaseForm.h"
#include "app/ScreenFit.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "ui/common/Artwork.h"
#include "ui/common/DialogPlacement.h"
#include "ui/common/HintWindow.h"
#include "ui/common/Melding.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

bool EditorShots(TMainForm& window, const QString& folder); // EditorShots.cpp
bool TimerHintShots(TMainForm& window, const QString& folder); // TimerHintShots.cpp
bool SettingsShots(QWidget* window, const QString& folder);
bool DeleteQuestionShot(TMainForm& window, const QString& folder); // HouseholdShots.cpp
bool OtherHouseQuestionShot(TMainForm& window, const QString& folder); // HouseholdShots.cpp
bool FirstStartShot(const QString& folder);
bool KeyboardShot(TMainForm& window, const QString& folder); // HouseholdShots.cpp
bool FocusRingShots(TMainForm& window, const QString& folder); // HouseholdShots.cpp

#include "ShotSupport.h"

namespace {

QElapsedTimer g_clock;

// Settles pending layout, paints and the window manager.

int shots(const QString& folder)
{
    QDir().mkpath(folder);
    TMyHintWindow::Install(qApp);
    TMainForm window;
    window.HideLogoForDutch();
    window.move(40, 40);
    window.show();
    settle(800);
    bool ok = save(&window, folder, "1-overview.png");

    TRuimteUIHandler* overview = window.Overview();
    TIndicatorHandler& rooms = *overview->PageIndicator;
    if (rooms.IndicatorCount() > 1) {
        click(rooms.Indicator(1));
        settle();
        ok &= save(&window, folder, "2-rooms-page-2.png");
        click(rooms.Indicator(0));
        settle();
    }

    // A dimmable device other than the one selected at start.
    TLoadSave& store = *GetLoadSave();
    for (int r = 0; r < 4; ++r) {
        const RoomRecord& room = store.Rooms[static_cast<std::size_t>(r)];
        int d = 1;
        while (d < 4 && !(room.Devices[static_cast<std::size_t>(d)].IsUsed() && room.Devices[static_cast<std::size_t>(d)].IsDimmable))
            ++d;
        if (d == 4)
            continue;
        click(overview->Tiles[static_cast<std::size_t>(r)]->Picture);
        click(overview->DeviceHandler->Tiles[static_cast<std::size_t>(d)]->Picture);
        break;
    }
    settle();
    ok &= save(&window, folder, "3-dimmable-device.png");
    // Its tile and the first one with the last command each was sent.
    click(overview->ButtonHandler->Form().ButDimmer);
    click(overview->DeviceHandler->Tiles[0]->Picture);
    click(overview->ButtonHandler->Form().ButOn);
    settle();
    ok &= save(&window, folder, "3-device-last-command.png");
    ok &= ScenesShots(window, [&](const char* name) { return save(&window, folder, name); }, settle);
    ok &= TimerShots(&window, overview, [&](const char* name) { return save(&window, folder, name); }, [] { settle(); });

    ok &= EditorShots(window, folder);
    ok &= TimerHintShots(window, folder);
    ok &= SettingsShots(&window, folder);
    ok &= DeleteQuestionShot(window, folder);
    ok &= OtherHouseQuestionShot(window, folder);
    ok &= KeyboardShot(window, folder);
    ok &= FocusRingShots(window, folder);

    // The exit question appears when the controller holds other tables than the configuration.
    overview->OnQuit = [] {};
    bool asked = false;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!MessageDialog || !MessageDialog->isVisible())
            return;
        poll.stop();
        settle();
        ok &= save(&window, folder, "4-exit-question.png");
        asked = true;
        click(MessageDialog->btn1);
    });
    poll.start();
    overview->ExitClick();
    // The read-back runs from the event loop now; the question comes when it has ended.
    QElapsedTimer waited;
    waited.start();
    while (!asked && waited.elapsed() < 15000)
        settle(100);
    poll.stop();
    if (!asked) {
        std::puts("the exit question did not appear (no controller, or it already holds the configuration)");
        ok = false;
    }
    ok &= NativeShots(window, folder);
    ok &= FirstStartShot(folder);
    return ok ? 0 : 1;
}

// The window as the program opens it: on the pointer's screen, scaled down to fit it.
int fitted(const QString& file)
{
    TMyHintWindow::Install(qApp);
    const ScreenFit::Result fit = ScreenFit::FitScreen(PointerScreen());
    TMainForm window;
    window.HideLogoForDutch();
    window.show();
    settle(800);
    QScreen* screen = window.screen();
    const QPixmap shot = screen->grabWindow(0);
    const bool ok = shot.save(file);
    std::printf("%s %s: screen %s %dx%d pixels, scale %g -> %g, window %dx%d pixels\n",
                ok ? "wrote" : "could not write", qPrintable(file), qPrintable(fit.Screen),
                shot.width(), shot.height(), fit.Before, fit.After,
                qRound(window.width() * screen->devicePixelRatio()), qRound(window.height() * screen->devicePixelRatio()));
    window.Overview()->OnQuit = [] {};
    window.hide();
    GetHidLink().Shutdown();
    return ok ? 0 : 1;
}

long peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Reports when the window's first frame has been painted.
class FirstFrame : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, [] {
                std::printf("first frame after %lld ms, peak memory %ld KiB\n",
                            static_cast<long long>(g_clock.elapsed()), peakMemoryKiB());
                std::fflush(stdout);
                // Leaves the event loop without closing the window: a close would take the
                // program's exit path, which saves and, with a controller, asks and waits.
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool m_done = false;
};

// The least any window of the program shows: its background and a line of text in its font.
// Against the bare window it tells what the artwork and the text stack cost before anything
// of the house is built.
class FloorWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, Artwork::MainBackground());
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(16);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(40, 120, QStringLiteral("Omnivel"));
    }
};

enum class StartupWindow { Bare, Floor, Program, ProgramLinkHere };

int startup(StartupWindow which)
{
    FirstFrame first;
    if (which == StartupWindow::Bare || which == StartupWindow::Floor) {
        std::unique_ptr<QWidget> window =
            which == StartupWindow::Bare ? std::make_unique<QWidget>() : std::make_unique<FloorWindow>();
        window->resize(800, 600);
        window->installEventFilter(&first);
        window->show();
        return QApplication::exec();
    }
    TMyHintWindow::Install(qApp);
    // As the program starts; --link-here keeps the link on the window's thread, to see what
    // the device thread costs.
    TMainForm::UseDeviceThread = which == StartupWindow::Program;
    TMainForm window;
    window.installEventFilter(&first);
    window.show();
    const int result = QApplication::exec();
    GetHidLink().Shutdown();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    g_clock.start();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QApplication::setApplicationName(QStringLiteral("Omnivel"));
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("shots"))
        return shots(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("fitted"))
        return fitted(args[1]);
    if (!args.isEmpty() && args[0] == QLatin1String("startup")) {
        const StartupWindow which = args.contains(QStringLiteral("--bare"))    ? StartupWindow::Bare
                                    : args.contains(QStringLiteral("--floor")) ? StartupWindow::Floor
                                    : args.contains(QStringLiteral("--link-here")) ? StartupWindow::ProgramLinkHere
                                                                                   : StartupWindow::Program;
        return startup(which);
    }
    std::fputs("usage: omnivel-screenshot shots OUT_DIR | fitted OUT_FILE | startup [--bare | --floor | --link-here]\n", stderr);
    return 2;
}
