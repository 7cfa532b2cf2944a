/*
 * Gives the timer dialogs their common frame: a modal, frameless window with a drawn background,
 * an OK and a back button, and helpers that make panels, buttons, edits and labels in one style. A
 * derived constructor builds its controls with these helpers and then calls finishForm. Positions
 * and sizes are given in design units, which DesignUnits turns into widget geometry. The marks for
 * a wrong edit and a chosen button are kept as widget properties, which IsMarkedInvalid and
 * IsChosen read back.
 */
#include "ui/timers/TimerDialog.h"

#include "core/Language.h"
#include "ui/common/DialogPlacement.h"
#include "ui/common/FitText.h"
#include "ui/common/RoundForm.h"
#include "ui/common/Utilities.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "core/LanguageRows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QKeyEvent>
#include <QWindow>

namespace {

constexpr int kFontDesignPx = 20;
const char* const kInvalidProperty = "omnivelInvalid";
const char* const kChosenProperty = "omnivelChosen";

QFont arial(int designPx, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(DesignUnits::FontPx(designPx));
    font.setBold(bold);
    return font;
}

// The dark olive of the main window, drawn at the dialog's size.
QImage backgroundPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(size.width() * 0.2, 0), size.width() * 1.1);
    glow.setColorAt(0, QColor(66, 76, 36));
    glow.setColorAt(0.5, QColor(28, 34, 18));
    glow.setColorAt(1, QColor(12, 16, 9));
    p.fillRect(image.rect(), glow);
    p.setPen(QPen(QColor(110, 124, 70), 1));
    p.setBrush(Qt::NoBrush);
    // An inset of 1.5 puts the 1-wide pen exactly over the second pixel row and column, so
    // antialiasing doesn't blur the straight edges.
    p.drawRoundedRect(QRectF(image.rect()).adjusted(1.5, 1.5, -1.5, -1.5), 12, 12);
    return image;
}

} // namespace

TTimerDialog::TTimerDialog(QWidget* parent, int designWidth, int designHeight, int cornerSize, int buttonTop)
    : QDialog(parent ? parent : ProgramWindow(), Qt::Dialog | Qt::FramelessWindowHint)
    , m_cornerSize(cornerSize)
{
    setModal(true);
    // Must come before the background, which takes its geometry and picture size from the dialog.
    setFixedSize(DesignUnits::Size(designWidth, designHeight));
    setFont(arial(kFontDesignPx));

    // Made first, so that the controls made later lie above it.
    imgBackground = new TPictureBox(this);
    imgBackground->setGeometry(rect());
    imgBackground->SetStretch(true);
    imgBackground->SetTransparent(false);
    imgBackground->SetPicture(backgroundPicture(size()));
    // A frameless window has no title bar to drag, so the background takes that part.
    imgBackground->OnMouseDown = [this](QWidget*) {
        if (QWindow* w = windowHandle())
            w->startSystemMove();
    };

    // OK on the left, terug on the right, as in the message dialog.
    const int buttonWidth = 160;
    // The free width is split in three: 612 gives a gap of 97, with OK at 97 and back at 612 - 97
    // - 160 = 355.
    const int gap = (designWidth - 2 * buttonWidth) / 3;
    ButOK = makeButton(this, gap, buttonTop, buttonWidth, 45, GetLangText(Text::OK));
    ButOK->setObjectName(QStringLiteral("ButOK"));
    ButTerug = makeButton(this, designWidth - gap - buttonWidth, buttonTop, buttonWidth, 45, GetLangText(Text::Back));
    ButTerug->setObjectName(QStringLiteral("ButTerug"));
    // OKClick is virtual and looked up at the click, so a derived dialog's own check runs here.
    ButOK->OnClick = [this](TGradBtn*) { OKClick(); };
    ButTerug->OnClick = [this](TGradBtn*) { reject(); };
}

void TTimerDialog::OKClick()
{
    accept();
}

void TTimerDialog::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out. The key is used up
    // even when OK is disabled, which keeps QDialog from pressing a default button.
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == 0) {
        // OK decides itself whether the dialog may close.
        if (ButOK->isVisible() && ButOK->isEnabled())
            ButOK->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

TRoundPanel* TTimerDialog::makePanel(int x, int y, int width, int height, const QString& title)
{
    auto* panel = new TRoundPanel(this);
    DesignUnits::Place(panel, x, y, width, height);
    panel->SetCornerRadius(10);
    panel->SetFill(QColor(255, 255, 255, 34), QColor(255, 255, 255, 10));
    panel->SetBorder(QColor(255, 255, 255, 50), 1);
    const QFont font = FitFont(arial(22), title, panel->width() - 16, 11);
    panel->SetCaptionFont(font);
    panel->SetCaptionColor(QColor(250, 246, 225));
    panel->SetCaption(title);
    return panel;
}

TGradBtn* TTimerDialog::makeButton(QWidget* parent, int x, int y, int width, int height, const QString& caption)
{
    auto* button = new TGradBtn(parent);
    DesignUnits::Place(button, x, y, width, height);
    button->SetShowFocus(false);
    button->SetTextStyle(TTextStyle::tsNormal);
    TUtilities::NormalButton(button);
    button->SetCaption(caption);
    // Accelerator marks are stripped for measuring because they take no width on the button.
    button->setFont(FitFont(arial(kFontDesignPx, true), TGradBtn::StripAccelerators(caption), button->width() - 10, 10));
    return button;
}

QLineEdit* TTimerDialog::makeEdit(QWidget* parent, int x, int y, int width, int height)
{
    auto* edit = new QLineEdit(parent);
    DesignUnits::Place(edit, x, y, width, height);
    // Two characters are enough for hours, minutes, offsets and dates; a dialog may raise the
    // limit itself.
    edit->setMaxLength(2);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFont(arial(24));
    markValid(edit, true);
    return edit;
}

QLabel* TTimerDialog::makeLabel(QWidget* parent, int x, int y, int width, int height, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    DesignUnits::Place(label, x, y, width, height);
    label->setAlignment(alignment);
    label->setFont(arial(kFontDesignPx));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

void TTimerDialog::setFittedText(QLabel* label, const QString& text)
{
    // One line when it fits at a readable size; otherwise two lines in the normal size.
    QFont font = arial(kFontDesignPx);
    const QFont fitted = FitFont(font, text, label->width() - 4, DesignUnits::FontPx(16));
    const bool oneLine = QFontMetrics(fitted).horizontalAdvance(text) <= label->width() - 4;
    label->setWordWrap(!oneLine);
    // Two lines get twice the width: a label 165 pixels wide offers 161 for one line and 322 for
    // two.
    label->setFont(oneLine ? fitted : FitFont(font, text, 2 * (label->width() - 4), 10));
    label->setText(text);
}

void TTimerDialog::markValid(QLineEdit* edit, bool valid)
{
    // The state is kept apart from the colours, so that IsMarkedInvalid needn't read the style
    // sheet.
    edit->setProperty(kInvalidProperty, !valid);
    edit->setStyleSheet(valid ? QStringLiteral("QLineEdit { background: white; color: black; }")
                              : QStringLiteral("QLineEdit { background: rgb(255, 0, 0); color: white; }"));
}

bool TTimerDialog::IsMarkedInvalid(const QLineEdit* edit)
{
    return edit && edit->property(kInvalidProperty).toBool();
}

bool TTimerDialog::IsChosen(const TGradBtn* button)
{
    return button && button->property(kChosenProperty).toBool();
}

void TTimerDialog::choose(TGradBtn* chosen, std::initializer_list<TGradBtn*> others)
{
    // The chosen button is passed over here, so callers may list it among the others; a null
    // choice just clears them.
    for (TGradBtn* other : others) {
        if (other && other != chosen) {
            TUtilities::NormalButton(other);
            other->setProperty(kChosenProperty, false);
        }
    }
    if (chosen) {
        TUtilities::HighlightButton(chosen);
        chosen->setProperty(kChosenProperty, true);
    }
}

void TTimerDialog::finishForm()
{
    RoundForm(this, m_cornerSize);
    TUtilities::RoundButtons(this);
}

void TTimerDialog::showEvent(QShowEvent* e)
{
    // Placed at each showing and not once in the constructor, so that a parent moved in between is
    // followed.
    CentreOverParent(this);
    QDialog::showEvent(e);
}
