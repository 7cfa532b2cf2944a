#include "ui/scenes/ScenesOverzichtButHandler.h"

#include "ui/common/KeyRouting.h"

#include "core/Language.h"
#include "ui/common/Backdrop.h"
#include "ui/common/Utilities.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/GradBtn.h"
#include "core/LanguageRows.h"

namespace {

// The button is a child of its parent, which deletes it. Position and size are in design units,
// and so is the font size before FontPx converts it.
TGradBtn* makeButton(QWidget* parent, int y, const char* name)
{
    auto* button = new TGradBtn(parent);
    DesignUnits::Place(button, 15, y, 160, 49);
    button->setObjectName(QString::fromLatin1(name));
    button->SetBeginColor(TUtilities::ButtonGray);
    button->SetEndColor(Qt::white);
    button->SetShowFocus(false);
    button->SetTextStyle(TTextStyle::tsNormal);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(DesignUnits::FontPx(23));
    button->setFont(font);
    button->SetFontColor(Qt::black);
    return button;
}

} // namespace

TfrmScenesOverzichtBut::TfrmScenesOverzichtBut()
    : MainBtnContainer(new QWidget)
{
    MainBtnContainer->setObjectName(QStringLiteral("MainBtnContainer"));
    MainBtnContainer->resize(DesignUnits::Size(185, 615));
    // The column covers the one beneath it.
    TBackdrop::AddTo(MainBtnContainer);
    // Each button is 49 units high, so the one at 59 leaves a gap of 10 below the first. The last
    // ends at 361 + 49 = 410, well inside the 615 of the column.
    ButTerug = makeButton(MainBtnContainer, 0, "ButTerug");
    ButOK = makeButton(MainBtnContainer, 59, "ButOK");
    ButTimer = makeButton(MainBtnContainer, 265, "ButTimer");
    ButUitvoeren = makeButton(MainBtnContainer, 361, "ButUitvoeren");
}

TfrmScenesOverzichtBut::~TfrmScenesOverzichtBut()
{
    // Hosted in the button panel, the container is a child of it; when not, it is ours.
    if (!MainBtnContainer->parent())
        delete MainBtnContainer;
}

TScenesOverzichtButHandler::TScenesOverzichtButHandler(QWidget* buttonHost)
    : m_host(buttonHost)
{
    m_form.ButTerug->SetCaption(GetLangText(Text::Back));
    m_form.ButOK->SetCaption(GetLangText(Text::OK));
    MarkCancelButton(m_form.ButTerug);
    MarkOKButton(m_form.ButOK);
    m_form.ButTimer->SetCaption(GetLangText(Text::Timer));
    m_form.ButUitvoeren->SetCaption(GetLangText(Text::Execute));
    for (TGradBtn* button : {m_form.ButTerug, m_form.ButOK, m_form.ButTimer, m_form.ButUitvoeren}) {
        button->OnClick = nullptr;
        button->hide();
    }
    if (m_host) {
        m_form.MainBtnContainer->setParent(m_host);
        m_form.MainBtnContainer->hide();
    }
}

// Binding again replaces the earlier handler. An empty handler still shows the button, and its
// click then does nothing.
void TScenesOverzichtButHandler::bind(TGradBtn* button, Handler handler)
{
    button->OnClick = [handler = std::move(handler)](TGradBtn*) {
        if (handler)
            handler();
    };
    // Clears the button's own hidden state even while the column is hidden, so it appears once
    // ShowButtons runs.
    button->show();
}

void TScenesOverzichtButHandler::BindBack(Handler handler) { bind(m_form.ButTerug, std::move(handler)); }
void TScenesOverzichtButHandler::BindOK(Handler handler) { bind(m_form.ButOK, std::move(handler)); }
void TScenesOverzichtButHandler::BindTimer(Handler handler) { bind(m_form.ButTimer, std::move(handler)); }
void TScenesOverzichtButHandler::BindExecute(Handler handler) { bind(m_form.ButUitvoeren, std::move(handler)); }

void TScenesOverzichtButHandler::EnableExecute(bool enabled)
{
    // isHidden, not isVisible: a bound button counts as shown while its column is hidden.
    if (!m_form.ButUitvoeren->isHidden())
        m_form.ButUitvoeren->setEnabled(enabled);
}

void TScenesOverzichtButHandler::EnableTimer(bool enabled)
{
    if (!m_form.ButTimer->isHidden())
        m_form.ButTimer->setEnabled(enabled);
}

void TScenesOverzichtButHandler::ShowButtons()
{
    // Moves the column back if it has been given another parent. Reparenting hides it, so this
    // precedes the show.
    if (m_host && m_form.MainBtnContainer->parentWidget() != m_host)
        m_form.MainBtnContainer->setParent(m_host);
    m_form.MainBtnContainer->move(0, 0);
    m_form.MainBtnContainer->show();
    // Other columns may share the host, and this one has to lie on top of them.
    m_form.MainBtnContainer->raise();
    TUtilities::RoundButtons(m_form.MainBtnContainer);
}

void TScenesOverzichtButHandler::HideButtons()
{
    // Only the container is hidden. The buttons keep their handlers and their own shown state, so
    // the next ShowButtons brings back the same set.
    m_form.MainBtnContainer->hide();
}
