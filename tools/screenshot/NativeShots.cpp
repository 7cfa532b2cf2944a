// Screenshots of the window's own state: the controller's status mark in each state and a
// transfer in progress. Called from main.cpp's shots after the overview's pictures.
#include "NativeShots.h"

#include "app/BaseForm.h"
#include "core/LoadSave.h"
#include "device/Communicatie.h"
#include "device/HouseCheck.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"
#include "ui/controls/GradBtn.h"
#include "ui/common/LinkStatusMark.h"
#include "ui/common/Melding.h"
#include "ui/common/TransferProgress.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QTest::qWait(20);
}

// The limit only ends a wait for what never comes: a sanitized build on a busy machine takes
// seconds for a compare with the controller.
bool waitUntil(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The top of the window: logo, status mark and the transfer strip, with its hint shown.
bool saveTop(TMainForm& window, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const bool ok = window.grab(QRect(0, 0, 800, 120)).save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// Closes the link's message (not connected, cannot be opened) once it shows.
class AnswerMessages {
public:
    AnswerMessages()
    {
        m_poll.setInterval(50);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (MessageDialog && MessageDialog->isVisible()) {
                ++Answered;
                QTest::mouseClick(MessageDialog->btn1, Qt::LeftButton);
            }
        });
        m_poll.start();
    }
    int Answered = 0;

private:
    QTimer m_poll;
};

bool shotOfState(TMainForm& window, const QString& folder, LinkStatus status, const char* name)
{
    if (!waitUntil([&] { return window.imgLinkStatus->Shown() == status; })) {
        std::printf("the status mark did not reach the state of %s (it shows state %d)\n", name,
                    static_cast<int>(window.imgLinkStatus->Shown()));
        return false;
    }
    wait(300);
    // The hint is a window of its own, which the picture leaves out: it is printed instead.
    std::printf("%s: %s\n", name, qPrintable(window.imgLinkStatus->toolTip().replace(QLatin1Char('\n'), QStringLiteral(" | "))));
    return saveTop(window, folder, QString::fromLatin1(name));
}

} // namespace

bool NativeShots(TMainForm& window, const QString& folder)
{
    THidLink& link = GetHidLink();
    auto* backend = qobject_cast<SimulatedHidBackend*>(link.Backend());
    if (!backend || backend->controllers().empty()) {
        std::puts("the status mark shots need the simulated controller (OMNIVEL_SIMULATOR=1)");
        return false;
    }
    SimulatedController& controller = *backend->controllers().front();
    AnswerMessages answer;
    // The demo house sent whole: the mark is green and its hint says when.
    const auto sendWhole = [&] {
        std::optional<TransferResult> sent;
        RunTransfer([](TCommunicatie& c) { return c.SendConfigurationSteps(); }, [&](TransferResult r) { sent = r; });
        return waitUntil([&] { return sent.has_value(); }) && *sent == TransferResult::Done;
    };
    bool ok = sendWhole();
    ok &= shotOfState(window, folder, LinkStatus::Connected, "status-1-connected.png");

    // Another house on the controller: a timer record changed behind the program's back.
    controller.TimerMemory[2] ^= 0x04;
    // A controller that keeps its memory in a file reads it again at every transfer.
    if (!controller.StatePath.isEmpty())
        controller.saveState();
    window.HouseCheck()->Request();
    ok &= shotOfState(window, folder, LinkStatus::HoldsAnotherHouse, "status-6-another-house.png");
    ok &= sendWhole();
    ok &= waitUntil([&] { return window.imgLinkStatus->Shown() == LinkStatus::Connected; });

    // The house edited and not sent yet (the place moved north or south): the mark names the
    // sun table, compared without a word to the controller.
    TLoadSave& house = *GetLoadSave();
    const LocationRecord place = house.Location;
    house.Location.LatDegrees = house.Location.LatDegrees > 45 ? 40 : 55;
    window.HouseCheck()->Recheck();
    ok &= shotOfState(window, folder, LinkStatus::HoldsAnotherHouse, "status-7-house-edited.png");
    house.Location = place;
    window.HouseCheck()->Recheck();
    ok &= waitUntil([&] { return window.imgLinkStatus->Shown() == LinkStatus::Connected; });

    // A transfer in progress: a slower controller so the strip is caught half-way.
    controller.ReportTime = std::chrono::milliseconds(8);
    std::optional<TransferResult> result;
    RunTransfer([](TCommunicatie& c) { return c.SendConfigurationSteps(); }, [&](TransferResult r) { result = r; });
    waitUntil([&] { return window.TransferProgress->Done() * 3 >= window.TransferProgress->Planned() && window.TransferProgress->Done() > 0; });
    const QString path = QDir(folder).filePath(QStringLiteral("status-2-transfer-in-progress.png"));
    const bool shot = window.grab().save(path);
    std::printf("%s %s\n", shot ? "wrote" : "could not write", qPrintable(path));
    ok &= shot;
    ok &= waitUntil([&] { return result.has_value(); });
    controller.ReportTime = std::chrono::milliseconds(0);

    controller.unplug();
    ok &= shotOfState(window, folder, LinkStatus::NotConnected, "status-3-not-connected.png");

    controller.Faults.OpenDenied = true;
    controller.plugIn();
    ok &= shotOfState(window, folder, LinkStatus::NoPermission, "status-4-no-permission.png");

    // The boot loader: the mark says updating; Timer1 is held so the update does not start.
    controller.unplug();
    waitUntil([&] { return window.imgLinkStatus->Shown() == LinkStatus::NotConnected; });
    controller.Faults.OpenDenied = false;
    controller.CurrentMode = SimulatedController::Mode::BootLoader;
    controller.EnumeratedMode = SimulatedController::Mode::BootLoader;
    QObject::disconnect(&window.Timer1, &QTimer::timeout, &window, &TMainForm::Timer1Timer);
    controller.plugIn();
    ok &= shotOfState(window, folder, LinkStatus::Updating, "status-5-updating.png");
    window.Timer1.stop();
    QObject::connect(&window.Timer1, &QTimer::timeout, &window, &TMainForm::Timer1Timer);

    // Back to the application firmware for whatever follows.
    controller.unplug();
    waitUntil([&] { return window.imgLinkStatus->Shown() == LinkStatus::NotConnected; });
    controller.CurrentMode = SimulatedController::Mode::Application;
    controller.EnumeratedMode = SimulatedController::Mode::Application;
    controller.plugIn();
    ok &= waitUntil([&] { return window.imgLinkStatus->Shown() == LinkStatus::Connected; });
    return ok;
}
