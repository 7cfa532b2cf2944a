/*
 * Builds the column of buttons beside the rooms overview and lets its user decide which of them
 * appear. The form creates the controls at fixed design positions; the handler gives them their
 * captions, places the column in its host and hides every button. A Bind call stores what a click
 * does and shows the button, and an Enable call greys or revives it. The order for a new screen is
 * therefore ResetButtons, the Bind calls, the Enable calls, with ShowButtons to bring up the
 * column. The dim level is kept nowhere but in the label between the two dim buttons.
 */
#include "ui/rooms/RuimteAppButHandler.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "ui/common/Utilities.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/GradBtn.h"

#include <QLabel>

namespace {

// Positions, sizes and font are given in design units and converted by DesignUnits. The parent
// owns the button. Most captions passed in are replaced by the handler with texts in the program's
// language; "--" and "+" stay.
TGradBtn* makeButton(QWidget* parent, int x, int y, int w, int h, const QString& caption, int fontPx, bool bold)
{
    auto* button = new TGradBtn(parent);
    DesignUnits::Place(button, x, y, w, h);
    button->SetCaption(caption);
    button->SetBeginColor(TUtilities::ButtonGray);
    button->SetEndColor(Qt::white);
    // Enter presses the focused button: the user sees which one.
    button->SetShowFocus(true);
    button->SetTextStyle(TTextStyle::tsNormal);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(DesignUnits::FontPx(fontPx));
    font.setBold(bold);
    button->setFont(font);
    button->SetFontColor(Qt::black);
    return button;
}

} // namespace

TfrmRuimteAppButInterface::TfrmRuimteAppButInterface()
    : MainBtnContainer(new QWidget)
{
    MainBtnContainer->setObjectName(QStringLiteral("MainBtnContainer"));
    MainBtnContainer->resize(DesignUnits::Size(185, 616));
    QWidget* c = MainBtnContainer;
    ButExit = makeButton(c, 15, 0, 160, 49, QStringLiteral("afsluiten"), 23, false);
    ButOK = makeButton(c, 15, 55, 160, 50, QStringLiteral("OK"), 23, false);
    ButExtra = makeButton(c, 15, 151, 160, 50, QStringLiteral("extra"), 23, false);
    ButScene = makeButton(c, 15, 208, 160, 49, QStringLiteral("scenes"), 23, false);
    ButTimer = makeButton(c, 15, 265, 160, 49, QStringLiteral("timer"), 23, false);
    ButOn = makeButton(c, 15, 361, 160, 49, QStringLiteral("aan"), 23, false);
    ButDimmer = makeButton(c, 15, 417, 159, 49, QStringLiteral("dimstand"), 23, false);
    ButDimDn = makeButton(c, 14, 474, 61, 49, QStringLiteral("--"), 27, true);
    ButDimUp = makeButton(c, 113, 474, 62, 49, QStringLiteral("+"), 27, true);
    ButOff = makeButton(c, 15, 530, 160, 50, QStringLiteral("uit"), 23, false);

    LDimmer = new QLabel(c);
    DesignUnits::Place(LDimmer, 78, 487, 28, 30);
    LDimmer->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(DesignUnits::FontPx(23));
    font.setBold(true);
    LDimmer->setFont(font);
    // The column stands on the dark main background. Disabled, the number greys like the
    // captions of the "--" and "+" beside it.
    TUtilities::SetPaletteColour(LDimmer, QPalette::WindowText, Qt::white);
    // The palette is copied after white has been set, so the copy keeps white for the other states
    // and only the disabled colour differs. ButDimDn must exist by now, as the grey is read from
    // it.
    QPalette dimmed = LDimmer->palette();
    dimmed.setColor(QPalette::Disabled, QPalette::WindowText, ButDimDn->DisabledColor());
    LDimmer->setPalette(dimmed);

    ButExit->setObjectName(QStringLiteral("ButExit"));
    ButOK->setObjectName(QStringLiteral("ButOK"));
    ButExtra->setObjectName(QStringLiteral("ButExtra"));
    ButScene->setObjectName(QStringLiteral("ButScene"));
    ButTimer->setObjectName(QStringLiteral("ButTimer"));
    ButOn->setObjectName(QStringLiteral("ButOn"));
    ButDimmer->setObjectName(QStringLiteral("ButDimmer"));
    ButDimDn->setObjectName(QStringLiteral("ButDimDn"));
    ButDimUp->setObjectName(QStringLiteral("ButDimUp"));
    ButOff->setObjectName(QStringLiteral("ButOff"));
    LDimmer->setObjectName(QStringLiteral("LDimmer"));
}

TfrmRuimteAppButInterface::~TfrmRuimteAppButInterface()
{
    // Hosted in the button panel, the container is a child of it; when not, it is ours.
    if (!MainBtnContainer->parent())
        delete MainBtnContainer;
}

TRuimteAppButHandler::TRuimteAppButHandler(QWidget* buttonHost)
    : m_host(buttonHost)
{
    m_form.ButExit->SetCaption(GetLangText(Text::Exit));
    m_form.ButOK->SetCaption(GetLangText(Text::OK));
    m_form.ButExtra->SetCaption(GetLangText(Text::Extra));
    m_form.ButScene->SetCaption(GetLangText(Text::Scenes));
    m_form.ButTimer->SetCaption(GetLangText(Text::Timer));
    m_form.ButOn->SetCaption(GetLangText(Text::On));
    m_form.ButDimmer->SetCaption(GetLangText(Text::DimValue));
    m_form.ButOff->SetCaption(GetLangText(Text::Off));
    // Without a host the container stays parentless and the form deletes it. With one it is hidden
    // explicitly, since a child that was never hidden would appear as soon as the host is shown.
    if (m_host) {
        m_form.MainBtnContainer->setParent(m_host);
        m_form.MainBtnContainer->hide();
    }
    ResetButtons();
}

// Hides the direct child widgets, the dim level's label included. Click handlers and enabled
// states are left alone, so a button that was disabled is still disabled when it is bound again.
void TRuimteAppButHandler::ResetButtons()
{
    for (QObject* child : m_form.MainBtnContainer->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            widget->hide();
    }
}

void TRuimteAppButHandler::ShowButtons()
{
    // setParent hides a widget and moves it to the new parent, so placing, showing and raising
    // come after it.
    if (m_host && m_form.MainBtnContainer->parentWidget() != m_host)
        m_form.MainBtnContainer->setParent(m_host);
    m_form.MainBtnContainer->move(0, 0);
    m_form.MainBtnContainer->show();
    m_form.MainBtnContainer->raise();
    TUtilities::RoundButtons(m_form.MainBtnContainer);
}

void TRuimteAppButHandler::HideButtons()
{
    m_form.MainBtnContainer->hide();
}

// Replaces any earlier handler of the button. An empty handler is allowed: the button appears and
// a click does nothing. Showing a button while the column is hidden only marks it, and it appears
// along with the column.
void TRuimteAppButHandler::bind(TGradBtn* button, Handler handler)
{
    button->OnClick = [handler = std::move(handler)](TGradBtn*) {
        if (handler)
            handler();
    };
    button->show();
}

void TRuimteAppButHandler::BindExit(Handler handler) { bind(m_form.ButExit, std::move(handler)); }
void TRuimteAppButHandler::BindOK(Handler handler) { bind(m_form.ButOK, std::move(handler)); }
void TRuimteAppButHandler::BindExtra(Handler handler) { bind(m_form.ButExtra, std::move(handler)); }
void TRuimteAppButHandler::BindScenes(Handler handler) { bind(m_form.ButScene, std::move(handler)); }
void TRuimteAppButHandler::BindTimer(Handler handler) { bind(m_form.ButTimer, std::move(handler)); }
void TRuimteAppButHandler::BindOn(Handler handler) { bind(m_form.ButOn, std::move(handler)); }
void TRuimteAppButHandler::BindOff(Handler handler) { bind(m_form.ButOff, std::move(handler)); }
void TRuimteAppButHandler::BindDimDown(Handler handler) { bind(m_form.ButDimDn, std::move(handler)); }
void TRuimteAppButHandler::BindDimUp(Handler handler) { bind(m_form.ButDimUp, std::move(handler)); }

void TRuimteAppButHandler::BindDimmer(Handler handler)
{
    bind(m_form.ButDimmer, std::move(handler));
    // The number belongs to the dim button: it is shown here with it and greyed with it in
    // EnableDimmer.
    m_form.LDimmer->show();
}

// A button that is not bound is skipped and the call is not remembered, so EnableOK(false) before
// BindOK has no effect. Bind first, then enable.
void TRuimteAppButHandler::enable(QWidget* control, bool enabled)
{
    // isHidden, not isVisible: a bound button counts as shown while its column is hidden.
    if (!control->isHidden())
        control->setEnabled(enabled);
}

void TRuimteAppButHandler::EnableOK(bool enabled) { enable(m_form.ButOK, enabled); }
void TRuimteAppButHandler::EnableOn(bool enabled) { enable(m_form.ButOn, enabled); }
void TRuimteAppButHandler::EnableOff(bool enabled) { enable(m_form.ButOff, enabled); }
void TRuimteAppButHandler::EnableTimer(bool enabled) { enable(m_form.ButTimer, enabled); }
void TRuimteAppButHandler::EnableDimDown(bool enabled) { enable(m_form.ButDimDn, enabled); }
void TRuimteAppButHandler::EnableDimUp(bool enabled) { enable(m_form.ButDimUp, enabled); }

void TRuimteAppButHandler::EnableDimmer(bool enabled)
{
    enable(m_form.ButDimmer, enabled);
    enable(m_form.LDimmer, enabled);
}

// The label's text is the only store of the level, and no range is checked: 7 is kept as "7" and
// read back as 7.
void TRuimteAppButHandler::SetDimLevel(int level)
{
    m_form.LDimmer->setText(QString::number(level));
}

int TRuimteAppButHandler::GetDimLevel() const
{
    // An empty label, as before the first SetDimLevel, gives 0.
    return m_form.LDimmer->text().toInt();
}
