#include "ui/common/Backdrop.h"

#include "ui/common/Artwork.h"

#include <QEvent>
#include <QPainter>

#include <map>
#include <utility>

namespace {

// The artwork at a window's size, made once per size: panels of windows of different sizes
// paint in turn, and scaling the artwork on every paint would cost a frame.
const QImage& backgroundAt(const QSize& size)
{
    static std::map<std::pair<int, int>, QImage> scaled;
    QImage& image = scaled[{size.width(), size.height()}];
    if (image.isNull())
        image = Artwork::MainBackground().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

TBackdrop::TBackdrop(QWidget* panel)
    : QWidget(panel)
{
    setObjectName(QStringLiteral("backdrop"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(panel->rect());
    panel->installEventFilter(this);
}

TBackdrop* TBackdrop::AddTo(QWidget* panel)
{
    auto* backdrop = new TBackdrop(panel);
    backdrop->lower();
    return backdrop;
}

bool TBackdrop::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parent() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, e);
}

void TBackdrop::paintEvent(QPaintEvent*)
{
    QWidget* window = this->window();
    if (!window || window == this)
        return;
    const QImage& background = backgroundAt(window->size());
    const QPoint at = mapTo(window, QPoint(0, 0));
    QPainter p(this);
    p.drawImage(QPoint(0, 0), background, QRect(at, size()));
}
