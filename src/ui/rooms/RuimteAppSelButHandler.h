#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class TGradBtn;

// The form of the editor's button column; only MainBtnContainer is ever shown.
class TfrmRuimteAppSelButInterface {
public:
    TfrmRuimteAppSelButInterface();
    ~TfrmRuimteAppSelButInterface();

    QWidget* MainBtnContainer;
    TGradBtn* ButExit;    // annuleren
    TGradBtn* ButOK;
    TGradBtn* butLeren;   // code leren / leren uit
    TGradBtn* ButWissen;

    QWidget* Backdrop() const { return m_backdrop; }

private:
    QWidget* m_backdrop;
    QPointer<QWidget> m_container;
};

// The button column of the room/device editor, the picture picker and the scene content
// editor (each has its own instance). Buttons stay hidden until a handler is bound to them.
class TRuimteAppSelButHandler {
public:
    using Handler = std::function<void()>;

    // The looks of code leren.
    enum LearnState {
        LearnEnabled = 0,   // enable, then LearnIdle
        LearnDisabled = 1,  // disable, then LearnIdle
        LearnIdle = 2,      // gray to white, "code leren"
        LearnActive = 3,    // red to white, "leren uit"
        LearnBlinkOff = 4,  // gray to white, caption kept
    };

    explicit TRuimteAppSelButHandler(QWidget* buttonHost);

    void ResetButtons();
    void ShowButtons();
    void HideButtons();

    void BindCancel(Handler handler);
    void BindOK(Handler handler);
    void BindDelete(Handler handler);
    // An empty handler hides code leren again.
    void BindLearn(Handler handler);

    void EnableDelete(bool enabled);
    // Acts only while code leren is bound.
    void SetLearnState(int state);

    bool IsShown() const;
    TfrmRuimteAppSelButInterface& Form() { return m_form; }

private:
    void bind(TGradBtn* button, Handler handler);

    QWidget* m_host;
    TfrmRuimteAppSelButInterface m_form;
};
