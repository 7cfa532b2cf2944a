#pragma once

#include <QImage>
#include <QSize>

#include <array>

// The shared interface pictures of the room, device, scene and timer screens. They are
// drawn, not loaded: each is painted at the screens' device pixel ratio so that it stays
// crisp on high-DPI displays. Logical sizes are the bitmap sizes of the original; corners
// outside the rounded shapes are transparent (alpha 0, so the bottom-left pixel is too).
class TImageFetcher {
public:
    enum class Picture {
        Selected,          // 130x198 dark green-black tile, green bar at the bottom
        NotSelected,       // 130x198 white-to-gray tile, green bar at the bottom
        PIsel,             // 25x25 dark rounded square with a white check mark
        PINotSel,          // 25x25 dark rounded square
        PIDisabled,        // 25x25 light olive rounded square
        LedsNone,          // 64x16 three dull olive lamps
        LedsRed,           // left lamp red (off)
        LedsGreen,         // middle lamp green (on)
        LedsYellow,        // right lamp yellow (dim level)
        SceneNotSelected,  // 130x198, drawn for the 160x143 scene tiles it is stretched to
        SceneSelected,
        PlineUpU,          // 40x40 metallic arrow buttons: up/down, released/pressed
        PlineUpD,
        PlineDnU,
        PlineDnD,
    };
    static constexpr int kPictureCount = 15;

    // dpr <= 0: the highest device pixel ratio of the screens. Each picture is painted when it
    // is first asked for: a start shows only a few of them.
    explicit TImageFetcher(qreal dpr = 0);

    const QImage& imgSelected() const { return Get(Picture::Selected); }
    const QImage& imgNotSelected() const { return Get(Picture::NotSelected); }
    const QImage& imgPIsel() const { return Get(Picture::PIsel); }
    const QImage& imgPINotSel() const { return Get(Picture::PINotSel); }
    const QImage& imgPIDisabled() const { return Get(Picture::PIDisabled); }
    const QImage& imgLedsNone() const { return Get(Picture::LedsNone); }
    const QImage& imgLedsRed() const { return Get(Picture::LedsRed); }
    const QImage& imgLedsGreen() const { return Get(Picture::LedsGreen); }
    const QImage& imgLedsYellow() const { return Get(Picture::LedsYellow); }
    const QImage& imgSceneNotSelected() const { return Get(Picture::SceneNotSelected); }
    const QImage& imgSceneSelected() const { return Get(Picture::SceneSelected); }
    const QImage& imgPlineUpU() const { return Get(Picture::PlineUpU); }
    const QImage& imgPlineUpD() const { return Get(Picture::PlineUpD); }
    const QImage& imgPlineDnU() const { return Get(Picture::PlineDnU); }
    const QImage& imgPlineDnD() const { return Get(Picture::PlineDnD); }

    const QImage& Get(Picture which) const;
    qreal DevicePixelRatio() const { return m_dpr; }

    static QSize LogicalSize(Picture which);
    static const char* Name(Picture which);
    // Paints one picture at the given device pixel ratio.
    static QImage Render(Picture which, qreal dpr);

private:
    qreal m_dpr;
    mutable std::array<QImage, kPictureCount> m_pictures; // null until first asked for
};

// The shared fetcher, created on first use (needs the application object).
TImageFetcher* GetImageFetcher();
