/*
 * Runs the button bar of a timer screen: it captions the buttons, ties them to handlers and places
 * the bar on the host. A button stays hidden until its Bind call, so a screen shows just the
 * buttons it has bound. ShowButtons and HideButtons then switch the whole bar.
 */
#include "ui/timers/TimerButHandler.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "ui/common/FitText.h"
#include "ui/common/KeyRouting.h"
#include "ui/common/Utilities.h"
#include "ui/controls/GradBtn.h"

TTimerButHandler::TTimerButHandler(QWidget* buttonHost)
    : m_host(buttonHost)
{
    const struct {
        TGradBtn* button;
        int row;
    } captions[] = {{m_form.ButOK, Text::OK}, {m_form.ButExit, Text::Back}, {m_form.ButKopie, Text::Copy},
                    {m_form.ButWissen, Text::Delete}, {m_form.butToevoegen, Text::Add}};
    for (const auto& c : captions) {
        const QString caption = GetLangText(c.row);
        c.button->SetCaption(caption);
        c.button->setFont(FitFont(c.button->font(), caption, c.button->width() - 10, 10));
        c.button->hide();
    }
    MarkCancelButton(m_form.ButExit);
    MarkOKButton(m_form.ButOK);
    m_form.MainBtnContainer->hide();
}

void TTimerButHandler::bind(TGradBtn* button, Handler handler)
{
    // A later Bind replaces the earlier handler. An empty one still shows the button, and its
    // click does nothing.
    button->OnClick = [handler = std::move(handler)](TGradBtn*) {
        if (handler)
            handler();
    };
    button->show();
}

void TTimerButHandler::enable(TGradBtn* button, bool enabled)
{
    // isHidden looks at the button's own state, not at the bar's, so a bound button can be
    // switched while the bar is hidden.
    if (!button->isHidden())
        button->setEnabled(enabled);
}

void TTimerButHandler::BindOK(Handler handler) { bind(m_form.ButOK, std::move(handler)); }
void TTimerButHandler::BindExit(Handler handler) { bind(m_form.ButExit, std::move(handler)); }
void TTimerButHandler::BindKopie(Handler handler) { bind(m_form.ButKopie, std::move(handler)); }
void TTimerButHandler::BindToevoegen(Handler handler) { bind(m_form.butToevoegen, std::move(handler)); }
void TTimerButHandler::BindWissen(Handler handler) { bind(m_form.ButWissen, std::move(handler)); }

void TTimerButHandler::EnableOK(bool enabled) { enable(m_form.ButOK, enabled); }
void TTimerButHandler::EnableKopie(bool enabled) { enable(m_form.ButKopie, enabled); }
void TTimerButHandler::EnableToevoegen(bool enabled) { enable(m_form.butToevoegen, enabled); }
void TTimerButHandler::EnableWissen(bool enabled) { enable(m_form.ButWissen, enabled); }

void TTimerButHandler::ShowButtons()
{
    QWidget* container = m_form.MainBtnContainer;
    if (container->parentWidget() != m_host)
        container->setParent(m_host);
    container->move(0, 0);
    TUtilities::RoundButtons(container);
    // setParent hides a widget, so showing has to come after it; raise then puts the bar above the
    // host's other children.
    container->show();
    container->raise();
}

void TTimerButHandler::HideButtons()
{
    m_form.MainBtnContainer->hide();
}
