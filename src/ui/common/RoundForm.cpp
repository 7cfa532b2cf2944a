/*
 * Gives a window rounded corners in one of two ways. RoundForm() removes the helper of an earlier
 * call and then lets CanComposeTranslucentWindows() choose: CornerCutter erases the corners of a
 * translucent window with soft edges, MaskKeeper sets a window mask. Both helpers carry the object
 * name by which a later call finds them, belong to the form as children and follow its size
 * through an event filter.
 */
#include "ui/common/RoundForm.h"

#include <QChildEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#ifdef OMNIVEL_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdlib>
#endif

namespace {

QPainterPath roundedShape(const QSize& size, int cornerSize)
{
    QPainterPath path;
    // addRoundedRect() takes radii, so a corner size of 20 becomes 10. For a 480 x 360 window the
    // rectangle is 479 x 359 from (1,1), which leaves out the first column and row.
    const qreal r = cornerSize / 2.0;
    path.addRoundedRect(QRectF(1, 1, size.width() - 1, size.height() - 1), r, r);
    return path;
}

#ifdef OMNIVEL_HAVE_XCB
bool xcbCompositorRunning()
{
    // The interface is null when the application does not run on X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S0");
    // The argument 1 asks for an existing atom only. No atom means that nobody has used the name;
    // otherwise a compositing manager for screen 0 shows itself by owning this selection.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    bool running = false;
    if (atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        if (owner) {
            running = owner->owner != XCB_NONE;
            // The caller owns xcb replies, which are released with free().
            std::free(owner);
        }
    }
    std::free(atom);
    return running;
}
#endif

// Cuts the window's corners out of whatever its children painted: it lies over each
// corner and keeps only what is inside the rounded shape (DestinationIn on the window's
// translucent backing store).
class CornerCutter : public QWidget {
public:
    CornerCutter(QWidget* form, int cornerSize)
        : QWidget(form)
        , m_cornerSize(cornerSize)
    {
        // The cutter covers the whole form, so without this it would catch the clicks meant for
        // the controls below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("RoundFormCorners"));
        setGeometry(form->rect());
        form->installEventFilter(this);
        for (QObject* child : form->children()) {
            // The base constructor has already made the cutter a child of the form, so it meets
            // itself in this list.
            if (child != this && child->isWidgetType())
                child->installEventFilter(this);
        }
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == parentWidget()) {
            if (e->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            if (e->type() == QEvent::ChildAdded) {
                // The child may still be under construction at this moment, so it is handled as a
                // plain QObject.
                QObject* child = static_cast<QChildEvent*>(e)->child();
                if (child != this && child->isWidgetType())
                    child->installEventFilter(this);
                stayOnTop();
            }
        } else if (e->type() == QEvent::ZOrderChange) {
            // A sibling was raised over the corners.
            stayOnTop();
        }
        return QWidget::eventFilter(watched, e);
    }

    void stayOnTop()
    {
        // Stops a call that comes back here while raise() is still running.
        if (m_raising)
            return;
        m_raising = true;
        raise();
        m_raising = false;
    }

    void paintEvent(QPaintEvent*) override
    {
        const qreal dpr = devicePixelRatioF();
        // The mask is kept until the size in device pixels changes, through a resize or a move to
        // another screen scale: 480 x 360 at 1.5 needs 720 x 540.
        if (m_mask.size() != size() * dpr) {
            m_mask = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
            m_mask.setDevicePixelRatio(dpr);
            m_mask.fill(Qt::transparent);
            QPainter mp(&m_mask);
            mp.setRenderHint(QPainter::Antialiasing);
            mp.fillPath(roundedShape(size(), m_cornerSize), Qt::black);
        }
        QPainter p(this);
        // This mode scales what is already painted by the mask's alpha: transparent erases, opaque
        // keeps, and the values between soften the edge. The mask's colour plays no part.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // Only the corner squares and the outer column and row need the cut.
        const int c = m_cornerSize + 2;
        const QRect corners[] = {QRect(0, 0, width(), 1), QRect(0, 0, 1, height()),
                                 QRect(0, 0, c, c), QRect(width() - c, 0, c, c),
                                 QRect(0, height() - c, c, c), QRect(width() - c, height() - c, c, c)};
        // The target is in logical pixels but the source rectangle is in the image's own pixels,
        // hence the scaling by dpr.
        for (const QRect& r : corners)
            p.drawImage(r, m_mask, QRectF(r.topLeft() * dpr, r.size() * dpr));
    }

private:
    int m_cornerSize;
    bool m_raising = false;
    QImage m_mask;
};

// The way without translucency: a region consists of whole pixels, so the edges are hard. A mask
// does not grow with its window, so it is set again after each resize.
class MaskKeeper : public QObject {
public:
    MaskKeeper(QWidget* form, int cornerSize)
        : QObject(form)
        , m_cornerSize(cornerSize)
    {
        setObjectName(QStringLiteral("RoundFormCorners"));
        form->installEventFilter(this);
        apply(form);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && watched == parent())
            apply(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, e);
    }

private:
    void apply(QWidget* form)
    {
        form->setMask(QRegion(roundedShape(form->size(), m_cornerSize).toFillPolygon().toPolygon()));
    }
    int m_cornerSize;
};

} // namespace

bool CanComposeTranslucentWindows()
{
    // Tested before the platform, so the variable forces the mask everywhere.
    if (qEnvironmentVariableIntValue("OMNIVEL_WINDOW_MASK") == 1)
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
#ifdef OMNIVEL_HAVE_XCB
        return xcbCompositorRunning();
#else
        // Built without xcb support there is no way to ask for a compositor, so the mask is used.
        return false;
#endif
    }
    if (platform == QLatin1String("linuxfb") || platform == QLatin1String("vnc") ||
        platform == QLatin1String("eglfs"))
        return false;
    return true;
}

void RoundForm(QWidget* form, int cornerSize)
{
    if (!form || cornerSize <= 0)
        return;
    // A copy, because deleting a child changes the form's own list during the loop.
    const QObjectList children = form->children();
    for (QObject* child : children) {
        if (child->objectName() == QLatin1String("RoundFormCorners"))
            delete child;
    }
    if (CanComposeTranslucentWindows()) {
        form->setAttribute(Qt::WA_TranslucentBackground);
        // A mask left by an earlier MaskKeeper would go on cutting hard edges.
        form->clearMask();
        new CornerCutter(form, cornerSize);
    } else {
        new MaskKeeper(form, cornerSize);
    }
    form->update();
}
