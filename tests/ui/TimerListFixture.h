/*
 * Gives the timer list tests a window, a filled store and short helpers for acting on the list and
 * reading it. SetUp points the configuration at a temporary folder, loads the store anew and fills
 * it. A test then adds actions, calls open() and works through buttons() and line(), which need
 * the handler to exist.
 */
#pragma once

#include "ModalHelper.h"

#include "core/Language.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "ui/common/ArrowKeys.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/timers/TimerHandler.h"
#include "support/TimerActions.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A window with the two host areas that, like the main window, hands on navigation keys.
class TimerHostWindow : public QWidget, public TArrowKeyHost {
public:
    TimerHostWindow()
    {
        resize(800, 600);
        mainPanel = new QWidget(this);
        mainPanel->setGeometry(24, 84, 598, 504);
        buttonPanel = new QWidget(this);
        buttonPanel->setGeometry(632, 84, 150, 500);
    }
    QWidget* mainPanel;
    QWidget* buttonPanel;
};

// The timer list over a fresh configuration folder: two rooms of three devices (the first
// dimmable) and four named scenes.
class TimerListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The variable must be set before the reload, which then reads from the temporary folder
        // instead of the user's configuration.
        qputenv("OMNIVEL_CONFIG_DIR", folder.path().toLocal8Bit());
        TLoadSave& s = *ReloadLoadSave();
        s.LanguageIndex = kEnglish;
        for (int r = 0; r < 2; ++r) {
            RoomRecord& room = s.Rooms[static_cast<std::size_t>(r)];
            room.Name = QStringLiteral("Room %1").arg(r);
            room.ImageIndex = r;
            for (int d = 0; d < 3; ++d) {
                DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
                device.Name = QStringLiteral("Device %1.%2").arg(r).arg(d);
                device.ImageIndex = d;
                device.Code = r * 16 + d;
                device.IsDimmable = d == 0 ? 1 : 0;
            }
        }
        for (int i = 0; i < 4; ++i)
            s.Scenes[static_cast<std::size_t>(i)].Name = QStringLiteral("Scene %1").arg(i + 1);
    }

    void TearDown() override { timers.reset(); }

    TLoadSave& store() { return *GetLoadSave(); }

    // A complete action; `order` sets its creation time, which orders equal keys.
    ProgAktiePtr add(int room, int device, int month, int day, int hour, int minute, int command = 17,
                     double order = 0)
    {
        const ProgAktiePtr a = TimerAction(room, device, month, day, hour, minute, command).Created(46000 + order);
        store().TimerActions.AddIfAbsent(a);
        return a;
    }

    // An existing handler is kept, so a clock or hook that a test has set on it beforehand
    // survives the call.
    void open(int room, int device)
    {
        if (!timers)
            timers = std::make_unique<TTimerHandler>(window.mainPanel, window.buttonPanel);
        window.show();
        timers->OpenTimerList(room, device);
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    static void doubleClick(QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center()); }

    TfrmTimerInterface& buttons() { return timers->Buttons->Form(); }
    // The argument counts screen lines from the top of the view, not actions in the list.
    const TfrmTimer::Line& line(int i) { return timers->Form->Lines[static_cast<std::size_t>(i)]; }
    int selectedIndex() { return timers->List->IndexOfCurrent(); }
    int selectedLine() { return selectedIndex() - timers->TopIndex(); }
    static bool isRed(const QLabel* label) { return label->palette().color(QPalette::WindowText) == QColor(Qt::red); }

    QTemporaryDir folder;
    TimerHostWindow window;
    // Declared after the window, so it is destroyed before the panels it works on.
    std::unique_ptr<TTimerHandler> timers;
};
