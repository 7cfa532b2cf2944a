/*
 * Builds the editor's column of four buttons and lets its owner decide which of them appear. The
 * form creates a parentless container with the buttons in it. The handler then captions them,
 * moves the container into the host and hides everything except the backdrop. Binding a handler is
 * what brings a button back, and ShowButtons then puts the whole column on screen. The hidden flag
 * of a button therefore doubles as the record of whether it is bound, which EnableDelete and
 * SetLearnState rely on.
 */
#include "ui/rooms/RuimteAppSelButHandler.h"

#include "ui/common/KeyRouting.h"

#include "core/Language.h"
#include "ui/common/Backdrop.h"
#include "ui/common/Utilities.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/GradBtn.h"
#include "core/LanguageRows.h"

namespace {

// The parent owns the button. The captions passed in here are replaced by
// TRuimteAppSelButHandler's constructor, and the gray to white gradient is the same one LearnIdle
// restores.
TGradBtn* makeButton(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& caption)
{
    auto* button = new TGradBtn(parent);
    button->setObjectName(QLatin1String(name));
    DesignUnits::Place(button, x, y, w, h);
    button->SetCaption(caption);
    button->SetBeginColor(TUtilities::ButtonGray);
    button->SetEndColor(Qt::white);
    button->SetShowFocus(true); // Enter presses the focused button: the user sees which
    button->SetTextStyle(TTextStyle::tsNormal);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(DesignUnits::FontPx(23));
    button->setFont(font);
    button->SetFontColor(Qt::black);
    return button;
}

} // namespace

TfrmRuimteAppSelButInterface::TfrmRuimteAppSelButInterface()
    : MainBtnContainer(new QWidget)
{
    // Once the container has a host as its parent, the host may delete it first. The QPointer then
    // turns null and the destructor's delete does nothing, where the plain MainBtnContainer
    // pointer would dangle.
    m_container = MainBtnContainer;
    MainBtnContainer->setObjectName(QStringLiteral("MainBtnContainer"));
    MainBtnContainer->resize(DesignUnits::Size(185, 615));
    // The column covers the one beneath it.
    m_backdrop = TBackdrop::AddTo(MainBtnContainer);
    QWidget* c = MainBtnContainer;
    ButExit = makeButton(c, "ButExit", 15, 0, 160, 49, QStringLiteral("annuleren"));
    ButOK = makeButton(c, "ButOK", 15, 55, 160, 50, QStringLiteral("OK"));
    butLeren = makeButton(c, "butLeren", 15, 469, 160, 49, QStringLiteral("code leren"));
    ButWissen = makeButton(c, "ButWissen", 15, 530, 160, 50, QStringLiteral("wissen"));
}

TfrmRuimteAppSelButInterface::~TfrmRuimteAppSelButInterface()
{
    // Ours, hosted or not: a closed screen leaves no stale buttons in the host.
    delete m_container.data();
}

TRuimteAppSelButHandler::TRuimteAppSelButHandler(QWidget* buttonHost)
    : m_host(buttonHost)
{
    m_form.ButExit->SetCaption(GetLangText(Text::Cancel));
    m_form.ButOK->SetCaption(GetLangText(Text::OK));
    MarkCancelButton(m_form.ButExit);
    MarkOKButton(m_form.ButOK);
    m_form.butLeren->SetCaption(GetLangText(Text::LearnCode));
    m_form.ButWissen->SetCaption(GetLangText(Text::Delete));
    if (m_host) {
        m_form.MainBtnContainer->setParent(m_host);
        // Hidden explicitly, because Qt shows a child that was not hidden along with its parent,
        // and the column must wait for ShowButtons.
        m_form.MainBtnContainer->hide();
    }
    ResetButtons();
}

// Qt would show these children together with the container, so each one needs its own hide(). The
// backdrop is left out because nothing would show it again. children() also returns objects that
// are no widgets, hence the cast.
void TRuimteAppSelButHandler::ResetButtons()
{
    for (QObject* child : m_form.MainBtnContainer->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != m_form.Backdrop())
            widget->hide();
    }
}

void TRuimteAppSelButHandler::ShowButtons()
{
    // setParent hides a widget, so this has to come before show(). raise() then puts the column
    // above its siblings in the same host.
    if (m_host && m_form.MainBtnContainer->parentWidget() != m_host)
        m_form.MainBtnContainer->setParent(m_host);
    m_form.MainBtnContainer->move(0, 0);
    m_form.MainBtnContainer->show();
    m_form.MainBtnContainer->raise();
    TUtilities::RoundButtons(m_form.MainBtnContainer);
}

void TRuimteAppSelButHandler::HideButtons()
{
    m_form.MainBtnContainer->hide();
}

// Tells whether the column itself was asked to show; it stays true while the host around it is
// invisible.
bool TRuimteAppSelButHandler::IsShown() const
{
    return !m_form.MainBtnContainer->isHidden();
}

// A second call replaces the earlier handler. An empty handler still shows the button, but
// pressing it does nothing; BindLearn catches that case before it gets here.
void TRuimteAppSelButHandler::bind(TGradBtn* button, Handler handler)
{
    button->OnClick = [handler = std::move(handler)](TGradBtn*) {
        if (handler)
            handler();
    };
    button->show();
}

void TRuimteAppSelButHandler::BindCancel(Handler handler) { bind(m_form.ButExit, std::move(handler)); }
void TRuimteAppSelButHandler::BindOK(Handler handler) { bind(m_form.ButOK, std::move(handler)); }
void TRuimteAppSelButHandler::BindDelete(Handler handler) { bind(m_form.ButWissen, std::move(handler)); }

void TRuimteAppSelButHandler::BindLearn(Handler handler)
{
    if (!handler) {
        m_form.butLeren->OnClick = nullptr;
        m_form.butLeren->hide();
        return;
    }
    bind(m_form.butLeren, std::move(handler));
}

void TRuimteAppSelButHandler::EnableDelete(bool enabled)
{
    // isHidden, not isVisible: a bound button counts as shown while its column is hidden.
    if (!m_form.ButWissen->isHidden())
        m_form.ButWissen->setEnabled(enabled);
}

void TRuimteAppSelButHandler::SetLearnState(int state)
{
    TGradBtn* button = m_form.butLeren;
    if (button->isHidden())
        return;
    switch (state) {
    // Enabling and the idle look go together, so the state calls itself once for the look.
    // LearnIdle alone leaves the enabled flag as it was.
    case LearnEnabled:
        button->setEnabled(true);
        SetLearnState(LearnIdle);
        break;
    case LearnDisabled:
        button->setEnabled(false);
        SetLearnState(LearnIdle);
        break;
    case LearnIdle:
        button->SetBeginColor(TUtilities::ButtonGray);
        button->SetEndColor(Qt::white);
        button->SetCaption(GetLangText(Text::LearnCode));
        break;
    case LearnActive:
        button->SetBeginColor(Qt::red);
        button->SetEndColor(Qt::white);
        button->SetCaption(GetLangText(Text::StopLearning));
        break;
    // With the caption untouched, alternating this with LearnActive blinks the color while the
    // text still says that a press stops the learning.
    case LearnBlinkOff:
        button->SetBeginColor(TUtilities::ButtonGray);
        button->SetEndColor(Qt::white);
        break;
    default:
        break;
    }
}
