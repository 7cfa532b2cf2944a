#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class TGradBtn;

// The form of the overview's button column; only MainBtnContainer is ever shown.
class TfrmRuimteAppButInterface {
public:
    TfrmRuimteAppButInterface();
    ~TfrmRuimteAppButInterface();

    QWidget* MainBtnContainer;
    TGradBtn* ButExit;
    TGradBtn* ButOK;
    TGradBtn* ButExtra;
    TGradBtn* ButScene;
    TGradBtn* ButTimer;
    TGradBtn* ButOn;
    TGradBtn* ButDimmer;
    TGradBtn* ButDimDn;
    QLabel* LDimmer;
    TGradBtn* ButDimUp;
    TGradBtn* ButOff;
};

// The column of gradient buttons beside the overview (and the target chooser, which binds
// other handlers). Buttons stay hidden until a handler is bound to them.
class TRuimteAppButHandler {
public:
    using Handler = std::function<void()>;

    explicit TRuimteAppButHandler(QWidget* buttonHost);

    void ResetButtons();
    void ShowButtons();
    void HideButtons();

    void BindExit(Handler handler);
    void BindOK(Handler handler);
    void BindExtra(Handler handler);
    void BindScenes(Handler handler);
    void BindTimer(Handler handler);
    void BindOn(Handler handler);
    void BindOff(Handler handler);
    void BindDimmer(Handler handler);
    void BindDimDown(Handler handler);
    void BindDimUp(Handler handler);

    void EnableOK(bool enabled);
    void EnableOn(bool enabled);
    void EnableOff(bool enabled);
    void EnableTimer(bool enabled);
    void EnableDimmer(bool enabled);
    void EnableDimDown(bool enabled);
    void EnableDimUp(bool enabled);

    void SetDimLevel(int level);
    int GetDimLevel() const;

    TfrmRuimteAppButInterface& Form() { return m_form; }

private:
    void bind(TGradBtn* button, Handler handler);
    static void enable(QWidget* control, bool enabled);

    QWidget* m_host;
    TfrmRuimteAppButInterface m_form;
};
