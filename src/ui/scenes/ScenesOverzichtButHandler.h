#pragma once

#include <QWidget>

#include <functional>

class TGradBtn;

// The form of the scenes overview's button column; only MainBtnContainer is ever shown.
class TfrmScenesOverzichtBut {
public:
    TfrmScenesOverzichtBut();
    ~TfrmScenesOverzichtBut();
    TfrmScenesOverzichtBut(const TfrmScenesOverzichtBut&) = delete;
    TfrmScenesOverzichtBut& operator=(const TfrmScenesOverzichtBut&) = delete;

    QWidget* MainBtnContainer;
    TGradBtn* ButTerug;
    TGradBtn* ButOK;
    TGradBtn* ButTimer;
    TGradBtn* ButUitvoeren;
};

// The scenes overview's buttons: hidden until a handler is bound to them.
class TScenesOverzichtButHandler {
public:
    using Handler = std::function<void()>;

    explicit TScenesOverzichtButHandler(QWidget* buttonHost);

    void BindBack(Handler handler);
    void BindOK(Handler handler);
    void BindTimer(Handler handler);
    void BindExecute(Handler handler);
    void EnableExecute(bool enabled);
    void EnableTimer(bool enabled);

    void ShowButtons();
    void HideButtons();

    TfrmScenesOverzichtBut& Form() { return m_form; }

private:
    void bind(TGradBtn* button, Handler handler);

    QWidget* m_host;
    TfrmScenesOverzichtBut m_form;
};
