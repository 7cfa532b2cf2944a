#pragma once

#include "ui/PanelsFixture.h"

#include "ui/common/ImageFetcher.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/scenes/ScenesOverzichtButHandler.h"

// The scene screens on the two host panels, shown from the start.
class ScenesFixture : public PanelsFixture {
protected:
    void SetUp() override
    {
        PanelsFixture::SetUp();
        mainPanel.show();
        buttonPanel.show();
    }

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

    static void doubleClick(QWidget* w)
    {
        QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Which of the LED pictures a strip shows ("none", "red", "green", "yellow").
    static QString leds(const TPictureBox* strip)
    {
        const TImageFetcher& p = *GetImageFetcher();
        const QImage& shown = strip->Picture();
        if (shown == p.imgLedsRed())
            return QStringLiteral("red");
        if (shown == p.imgLedsGreen())
            return QStringLiteral("green");
        if (shown == p.imgLedsYellow())
            return QStringLiteral("yellow");
        if (shown == p.imgLedsNone())
            return QStringLiteral("none");
        return shown.isNull() ? QStringLiteral("nothing") : QStringLiteral("other");
    }
};
