/*
 * Builds the room and device overview on the two panels of PanelsFixture and gives tests helpers
 * to fill the store, click tiles and read page indicators. Tests normally call addRooms before
 * open, so that the first drawing already has its data. The click helpers need open first, as
 * overview is null until then.
 */
#pragma once

#include "ui/PanelsFixture.h"

#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"

#include <memory>

// The overview on the two host panels.
class OverviewFixture : public PanelsFixture {
protected:
    void TearDown() override
    {
        overview.reset();
        PanelsFixture::TearDown();
    }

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
                // Room 2, device 3 gets 2 * 16 + 3 = 35; codes stay distinct up to 16 devices a
                // room.
                device.Code = r * 16 + d;
            }
        }
    }

    // To open twice, reset overview first: the assignment would build the new one while the old
    // one still sits on the panels.
    void open()
    {
        overview = std::make_unique<TRuimteUIHandler>(&mainPanel, &buttonPanel);
        overview->OnQuit = [this] { ++quits; };
        overview->ExitSendPauseMs = 0;
        overview->ShowOverview();
        mainPanel.show();
        buttonPanel.show();
    }

    // The tile counts from 0 within the shown page, so on page 2 tile 0 is room 8.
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

    std::unique_ptr<TRuimteUIHandler> overview;
    int quits = 0;
};
