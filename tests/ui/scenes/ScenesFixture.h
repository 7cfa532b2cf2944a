#pragma once

#include "ui/ModalHelper.h"

#include "core/Language.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/Melding.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/scenes/ScenesOverzichtButHandler.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The scene screens on two host panels, over a fresh configuration folder, with the
// program's link on a simulated controller (or none).
class ScenesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("OMNIVEL_CONFIG_DIR", folder.path().toLocal8Bit());
        ReloadLoadSave();
        hostPanel.resize(598, 504);
        buttonHost.resize(150, 500);
        hostPanel.show();
        buttonHost.show();
    }

    void TearDown() override
    {
        GetHidLink().Shutdown();
        GetHidLink().Hooks = LinkHooks{};
        GetHidLink().DeviceConnected = false;
    }

    TLoadSave& store() { return *GetLoadSave(); }

    // `rooms` rooms with `devicesEach` devices; every device has a picture, a code and is
    // dimmable when its index is odd.
    void house(int rooms, int devicesEach)
    {
        for (int r = 0; r < rooms; ++r) {
            RoomRecord& room = store().Rooms[static_cast<std::size_t>(r)];
            room.Name = QStringLiteral("Room %1").arg(r);
            room.ImageIndex = r;
            for (int d = 0; d < devicesEach; ++d) {
                DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
                device.Name = QStringLiteral("Device %1.%2").arg(r).arg(d);
                device.ImageIndex = d;
                device.IsDimmable = d % 2;
                device.Code = (r * 16 + d) & 0xFF;
            }
        }
    }

    SimulatedController* connect(bool withController = true)
    {
        auto backend = std::make_unique<SimulatedHidBackend>();
        SimulatedController* controller = withController ? &backend->addController() : nullptr;
        THidLink& link = GetHidLink();
        link.ChangeCoalesceMs = 0;
        link.LangText = [](int row) { return GetLangText(row); };
        link.SetupHidLink(std::move(backend));
        return controller;
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    static void doubleClick(QWidget* w)
    {
        QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Which of the LED pictures a strip shows ("none", "red", "green", "yellow").
    static QString leds(const TPictureBox* strip)
    {
        const TImageFetcher& p = *GetImageFetcher();
        const QImage& shown = strip->Picture();
        if (shown == p.imgLedsRed)
            return QStringLiteral("red");
        if (shown == p.imgLedsGreen)
            return QStringLiteral("green");
        if (shown == p.imgLedsYellow)
            return QStringLiteral("yellow");
        if (shown == p.imgLedsNone)
            return QStringLiteral("none");
        return shown.isNull() ? QStringLiteral("nothing") : QStringLiteral("other");
    }

    QTemporaryDir folder;
    QWidget hostPanel;
    QWidget buttonHost;
};

// Presses the first button of the next message dialog and keeps its two lines.
struct MeldAnswer {
    MeldAnswer()
        : modal([this](QWidget* dialog) {
            auto* meld = qobject_cast<TfrmMeld*>(dialog);
            ASSERT_NE(meld, nullptr);
            line1 = meld->Label1->text();
            line2 = meld->Label2->text();
            QTest::mouseClick(meld->btn1, Qt::LeftButton);
        }, 5000, "TfrmMeld")
    {
    }
    NextModal modal;
    QString line1;
    QString line2;
};
