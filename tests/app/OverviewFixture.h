#pragma once

#include "ui/ModalHelper.h"

#include "core/Language.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"
#include "ui/common/Melding.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The overview on two host panels, over a fresh configuration folder and the program's link
// with a simulated controller (or none).
class OverviewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("OMNIVEL_CONFIG_DIR", folder.path().toLocal8Bit());
        ReloadLoadSave();
        mainPanel.resize(598, 504);
        buttonPanel.resize(150, 500);
    }

    void TearDown() override
    {
        overview.reset();
        GetHidLink().Shutdown();
        GetHidLink().Hooks = LinkHooks{};
        GetHidLink().DeviceConnected = false;
    }

    TLoadSave& store() { return *GetLoadSave(); }

    void addRooms(int count, int devicesEach = 0)
    {
        for (int r = 0; r < count; ++r) {
            RoomRecord& room = store().Rooms[static_cast<std::size_t>(r)];
            room.Name = QStringLiteral("Room %1").arg(r);
            room.ImageIndex = r;
            for (int d = 0; d < devicesEach; ++d) {
                DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
                device.Name = QStringLiteral("Device %1.%2").arg(r).arg(d);
                device.ImageIndex = d;
                device.Code = r * 16 + d;
            }
        }
    }

    // The link on a simulated controller (connected, clock set, address checked) or on none.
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

    void open()
    {
        overview = std::make_unique<TRuimteUIHandler>(&mainPanel, &buttonPanel);
        overview->OnQuit = [this] { ++quits; };
        overview->ExitSendPauseMs = 0;
        overview->ShowOverview();
        mainPanel.show();
        buttonPanel.show();
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    void clickRoom(int tile) { click(overview->Tiles[static_cast<std::size_t>(tile)]->Picture); }
    void clickDevice(int tile) { click(overview->DeviceHandler->Tiles[static_cast<std::size_t>(tile)]->Picture); }
    void clickRoomPage(int page) { click(overview->PageIndicator->Indicator(page)); }
    TfrmRuimteAppButInterface& buttons() { return overview->ButtonHandler->Form(); }

    std::vector<int> indicatorStates(const TRuimteAppUIHandler& row) const
    {
        std::vector<int> states;
        for (int i = 0; i < row.PageIndicator->IndicatorCount(); ++i)
            states.push_back(row.PageIndicator->IndicatorState(i));
        return states;
    }

    QTemporaryDir folder;
    QWidget mainPanel;
    QWidget buttonPanel;
    std::unique_ptr<TRuimteUIHandler> overview;
    int quits = 0;
};

// Presses the given button of the next message dialog and keeps its two lines.
struct MeldAnswer {
    explicit MeldAnswer(int button)
        : modal([this, button](QWidget* dialog) {
            auto* meld = qobject_cast<TfrmMeld*>(dialog);
            ASSERT_NE(meld, nullptr);
            line1 = meld->Label1->text();
            line2 = meld->Label2->text();
            QTest::mouseClick(button == 1 ? meld->btn1 : meld->btn2, Qt::LeftButton);
        }, kEventLimitMs, "TfrmMeld")
    {
    }
    NextModal modal;
    QString line1;
    QString line2;
};
