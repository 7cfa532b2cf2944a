/*
 * Shows the program's modal messages and returns which of the one or two buttons was pressed.
 * ShowMeld and ShowDeleteQuestion create the dialog in the global MessageDialog, run Meld and
 * clear the pointer after the answer, so that the link can ask through its hook whether a message
 * is open. Escape and Enter are turned into clicks on the buttons, whose handlers end the dialog
 * with done; a request to close the window is ignored.
 */
#include "ui/common/Melding.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "device/MyDevFunctions.h"
#include "ui/common/Artwork.h"
#include "ui/common/DialogPlacement.h"
#include "ui/common/FitText.h"
#include "ui/common/RoundForm.h"
#include "ui/common/Utilities.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>

#include <cmath>

TfrmMeld* MessageDialog = nullptr;

// omnivel.messages: every message the user is shown (silent unless the rules ask).
Q_LOGGING_CATEGORY(lcMessages, "omnivel.messages", QtCriticalMsg)

namespace {

QFont arialPx(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

QLabel* makeLine(QWidget* parent, int top)
{
    auto* label = new QLabel(parent);
    label->setGeometry(30, top, 420, 24);
    label->setMinimumWidth(241);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(arialPx(21));
    return label;
}

// Room left free on each side of a caption, so it never runs into the rounded corners and
// the bevel (a long translation is set in a smaller font instead).
constexpr int kCaptionMargin = 12;

TGradBtn* makeButton(QWidget* parent, int left, int top)
{
    auto* button = new TGradBtn(parent);
    button->setGeometry(left, top, 130, 40);
    button->SetBeginColor(TUtilities::ButtonGray);
    button->SetEndColor(Qt::white);
    button->SetFontColor(Qt::black);
    button->setFont(arialPx(19));
    // No focus ring as a rule; showEvent switches it on for the second button of a delete
    // question.
    button->SetShowFocus(false);
    return button;
}

} // namespace

// Without a parent the program's window takes that place, and showEvent centres the dialog over
// it. The picture, labels and buttons are children and are freed with the dialog.
TfrmMeld::TfrmMeld(QWidget* parent)
    : QDialog(parent ? parent : ProgramWindow(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    setFixedSize(480, 360);
    setFont(arialPx(21));

    // Made first, the background lies under the labels and buttons, since Qt stacks later children
    // on top.
    Image1 = new TPictureBox(this);
    Image1->setGeometry(0, 0, 480, 360);
    Image1->SetStretch(true);
    Image1->SetTransparent(false);
    Image1->SetPicture(Artwork::DialogBackground());

    Label1 = makeLine(this, 80);
    Label2 = makeLine(this, 128);
    // Both on one line: a step of 2 pixels between them reads as a mistake.
    btn1 = makeButton(this, 50, 250);
    // The buttons are 130 wide, so this one ends at 430 and leaves 50 pixels on the right, as the
    // first does on the left.
    btn2 = makeButton(this, 300, 250);
    btn1->OnClick = [this](TGradBtn*) { btn1Click(); };
    btn2->OnClick = [this](TGradBtn*) { btn2Click(); };

    // FormCreate
    RoundForm(this, 20);
    TUtilities::RoundButtons(this);
}

// Calls done directly, because reject is overridden to do nothing; exec in Meld then returns this
// value.
void TfrmMeld::btn1Click() { done(kResultOK); }

void TfrmMeld::btn2Click() { done(kResultCancel); }

int TfrmMeld::Meld(const QString& line1, const QString& line2, const QString& caption1, const QString& caption2)
{
    // A message with one button moves both to the middle, so their places are kept here and put
    // back after exec; the same dialog can then show a message with two.
    const int left1 = btn1->x();
    const int left2 = btn2->x();
    // Both buttons may share one place because the one without a caption is hidden below.
    if (caption1.isEmpty() || caption2.isEmpty()) {
        // Halves rounded to whole pixels: 240 - 65 = 175 for this dialog.
        const int centre = static_cast<int>(std::lround(width() / 2.0)) - static_cast<int>(std::lround(btn1->width() / 2.0));
        btn1->move(centre, btn1->y());
        btn2->move(centre, btn2->y());
    }
    const struct {
        QLabel* label;
        const QString& text;
    } lines[] = {{Label1, line1}, {Label2, line2}};
    for (const auto& line : lines) {
        line.label->setText(line.text);
        // Each fit starts again from 21 pixels, so a short text is not left in the small font of a
        // long one before it.
        line.label->setFont(FitFont(arialPx(21), line.text, line.label->width()));
        line.label->setVisible(!line.text.isEmpty());
    }
    const struct {
        TGradBtn* button;
        const QString& caption;
    } buttons[] = {{btn1, caption1}, {btn2, caption2}};
    for (const auto& b : buttons) {
        b.button->SetCaption(b.caption);
        // Measured without the accelerator marks, in 130 - 2 x 12 = 106 pixels.
        b.button->setFont(FitFont(arialPx(19), TGradBtn::StripAccelerators(b.caption), b.button->width() - 2 * kCaptionMargin));
        b.button->setVisible(!b.caption.isEmpty());
    }

    // Any result other than the first button's counts as the second answer.
    const int result = exec() == kResultOK ? kResultOK : kResultCancel;

    btn1->move(left1, btn1->y());
    btn2->move(left2, btn2->y());
    return result;
}

TGradBtn* TfrmMeld::EscapeButton() const
{
    // isHidden reads the button's own flag, as set in Meld, so it does not depend on the dialog
    // being on screen yet; isVisible would.
    const bool first = !btn1->isHidden();
    const bool second = !btn2->isHidden();
    if (second) {
        // Callers pass texts only, so a way back is recognised by its caption in the current
        // language. With two buttons and no such caption the result is null, and Escape presses
        // nothing.
        const QString caption = btn2->Caption();
        // annuleren, nee, terug
        for (int row : {Text::Cancel, Text::No, Text::Back})
            if (caption == GetLangText(row))
                return btn2;
        return first ? nullptr : btn2;
    }
    return first ? btn1 : nullptr;
}

void TfrmMeld::keyPressEvent(QKeyEvent* e)
{
    // Enter on the number pad carries KeypadModifier, which must not count as a modifier here.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == 0;
    if (plain && e->key() == Qt::Key_Escape) {
        if (TGradBtn* button = EscapeButton())
            button->click();
        // Accepted even when no button was pressed, so Escape ends here and does not go on to
        // QDialog.
        e->accept();
        return;
    }
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // A focused button has taken Enter already; otherwise it is the first answer, or
        // the way back where the first one deletes.
        TGradBtn* answer = SecondIsSafe && !btn2->isHidden() ? btn2 : btn1;
        if (!answer->isHidden())
            answer->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmMeld::closeEvent(QCloseEvent* e)
{
    // Keeps the dialog open when the window system asks it to close; Meld has to return with an
    // answer from a button.
    e->ignore();
}

void TfrmMeld::showEvent(QShowEvent* e)
{
    qCInfo(lcMessages).noquote() << "shown:" << Label1->text() << "/" << Label2->text();
    // Comes before the base handler, since QDialog places a dialog itself when it has not been
    // moved yet.
    CentreOverParent(this);
    QDialog::showEvent(e);
    if (SecondIsSafe && !btn2->isHidden()) {
        // The focus ring tells where Enter goes.
        btn2->SetShowFocus(true);
        btn2->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmMeld::paintEvent(QPaintEvent*)
{
    // Image1 covers the whole dialog; nothing else to paint.
}

int ShowMeld(const QString& line1, const QString& line2, const QString& caption1, const QString& caption2)
{
    MessageDialog = new TfrmMeld();
    const int result = MessageDialog->Meld(line1, line2, caption1, caption2);
    delete MessageDialog;
    // Cleared so that isMessageDialogOpen answers no again and no pointer to the freed dialog
    // remains.
    MessageDialog = nullptr;
    return result;
}

int ShowDeleteQuestion(const QString& line1, const QString& line2, const QString& yes, const QString& back)
{
    MessageDialog = new TfrmMeld();
    // Has to be set before Meld, because showEvent and keyPressEvent read it while exec runs.
    MessageDialog->SecondIsSafe = true;
    const int result = MessageDialog->Meld(line1, line2, yes, back);
    delete MessageDialog;
    MessageDialog = nullptr;
    return result;
}

void ConnectMessageDialogHooks(THidLink& link)
{
    link.Hooks.isMessageDialogOpen = [] { return MessageDialog != nullptr; };
    // The hooks are stored in the link and refer back to it. Those that show a message pass an
    // empty second caption, which leaves a single OK button in the middle.
    link.Hooks.showNotConnected = [&link] {
        ShowMeld(link.LangText(Text::Attention), link.LangText(Text::NotConnected), link.LangText(Text::OK), QString());
    };
    link.Hooks.showNotAnswering = [&link] {
        ShowMeld(link.LangText(Text::Attention), link.LangText(Text::ConnectedButNotAnswering), link.LangText(Text::OK),
                 QString());
    };
    link.Hooks.showCannotOpen = [&link] {
        ShowMeld(link.LangText(Text::FoundButCannotOpen), link.LangText(Text::InstallUdevRule), link.LangText(Text::OK), QString());
    };
}
