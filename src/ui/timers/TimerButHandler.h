/*
 * Offers one set of five buttons that a timer screen connects to its own actions, showing only
 * those it binds.
 */
#pragma once

#include "ui/timers/TimerForm.h"

#include <functional>

// The timer list's button column. Buttons stay hidden until a handler is bound to them.
class TTimerButHandler {
public:
    using Handler = std::function<void()>;

    explicit TTimerButHandler(QWidget* buttonHost);

    void BindOK(Handler handler);
    void BindExit(Handler handler);
    void BindKopie(Handler handler);
    void BindToevoegen(Handler handler);
    void BindWissen(Handler handler);

    // These have no effect on a button before its Bind call, so a state set too early is lost.
    void EnableOK(bool enabled);
    void EnableKopie(bool enabled);
    void EnableToevoegen(bool enabled);
    void EnableWissen(bool enabled);

    void ShowButtons();
    void HideButtons();

    TfrmTimerInterface& Form() { return m_form; }

private:
    void bind(TGradBtn* button, Handler handler);
    static void enable(TGradBtn* button, bool enabled);

    // Not owned: the host must still exist when ShowButtons is called.
    QWidget* m_host;
    TfrmTimerInterface m_form;
};
