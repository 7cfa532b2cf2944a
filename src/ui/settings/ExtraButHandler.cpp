/*
 * Provides the column of action buttons beside the settings screen. The form builds four buttons
 * in one container, and the handler gives them their captions, hides them and moves the container
 * into its host. A button appears only after an action is bound to it and ShowButtons has shown
 * the column. Binding and showing can therefore come in either order.
 */
#include "ui/settings/ExtraButHandler.h"

#include "ui/common/KeyRouting.h"

#include "core/Language.h"
#include "ui/common/Backdrop.h"
#include "ui/common/FitText.h"
#include "ui/common/Utilities.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/GradBtn.h"
#include "core/LanguageRows.h"

namespace {

TGradBtn* makeButton(QWidget* parent, int x, int y, int w, int h, const char* name)
{
    auto* button = new TGradBtn(parent);
    DesignUnits::Place(button, x, y, w, h);
    button->SetBeginColor(TUtilities::ButtonGray);
    button->SetEndColor(Qt::white);
    button->SetShowFocus(true); // Enter presses the focused button: the user sees which
    button->SetTextStyle(TTextStyle::tsNormal);
    button->SetFontColor(Qt::black);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(DesignUnits::FontPx(23));
    button->setFont(font);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The button must have its size already, because the font is fitted to its width less 8: a button
// 160 pixels wide leaves 152 for the text. Accelerator marks are stripped for the measuring, as
// they take no room on the button.
void caption(TGradBtn* button, const QString& text)
{
    button->SetCaption(text);
    button->setFont(FitFont(button->font(), TGradBtn::StripAccelerators(text), button->width() - 8));
}

} // namespace

TfrmExtraBut::TfrmExtraBut()
    : MainBtnContainer(new QWidget)
{
    m_owned = MainBtnContainer;
    MainBtnContainer->setObjectName(QStringLiteral("MainBtnContainer"));
    MainBtnContainer->resize(DesignUnits::Size(185, 616));
    TBackdrop::AddTo(MainBtnContainer);
    ButExit = makeButton(MainBtnContainer, 15, 0, 160, 49, "ButExit");
    ButOK = makeButton(MainBtnContainer, 15, 55, 160, 50, "ButOK");
    butHuisOvernemen = makeButton(MainBtnContainer, 15, 111, 160, 50, "butHuisOvernemen");
    butNaarOmnivel = makeButton(MainBtnContainer, 5, 548, 160, 49, "butNaarOmnivel");
}

TfrmExtraBut::~TfrmExtraBut()
{
    // Null when the host has already destroyed the container, and then nothing is deleted twice.
    delete m_owned.data();
}

TExtraButHandler::TExtraButHandler(QWidget* buttonHost)
    : m_host(buttonHost)
{
    caption(m_form.ButExit, GetLangText(Text::Cancel));
    caption(m_form.ButOK, GetLangText(Text::OK));
    MarkCancelButton(m_form.ButExit);
    MarkOKButton(m_form.ButOK);
    caption(m_form.butNaarOmnivel, GetLangText(Text::SendToOmnivel));
    caption(m_form.butHuisOvernemen, GetLangText(Text::TakeHouse));
    if (m_host)
        m_form.MainBtnContainer->setParent(m_host);
    // Without a host the container has no parent, and showing it would open a window of its own.
    m_form.MainBtnContainer->hide();
    // Each button is hidden by itself as well. Qt leaves an explicitly hidden child hidden when
    // its parent is shown, so an unbound button never appears with the column.
    for (TGradBtn* button : {m_form.ButExit, m_form.ButOK, m_form.butHuisOvernemen, m_form.butNaarOmnivel})
        button->hide();
}

// Binding again replaces the earlier action. An empty handler still makes the button visible, but
// a click then does nothing.
void TExtraButHandler::bind(TGradBtn* button, Handler handler)
{
    button->OnClick = [handler = std::move(handler)](TGradBtn*) {
        if (handler)
            handler();
    };
    button->show();
}

void TExtraButHandler::BindCancel(Handler handler) { bind(m_form.ButExit, std::move(handler)); }
void TExtraButHandler::BindOK(Handler handler) { bind(m_form.ButOK, std::move(handler)); }
void TExtraButHandler::BindSend(Handler handler) { bind(m_form.butNaarOmnivel, std::move(handler)); }
void TExtraButHandler::BindTakeHouse(Handler handler) { bind(m_form.butHuisOvernemen, std::move(handler)); }

void TExtraButHandler::ShowButtons()
{
    QWidget* column = m_form.MainBtnContainer;
    if (m_host && column->parentWidget() != m_host)
        column->setParent(m_host);
    // Qt hides a widget when it gets a new parent, so the show has to come after any move into the
    // host.
    column->move(0, 0);
    column->show();
    column->raise();
    TUtilities::RoundButtons(column);
}

// Hides the container alone: the bindings stay, and the next ShowButtons brings the same buttons
// back.
void TExtraButHandler::HideButtons()
{
    m_form.MainBtnContainer->hide();
}
