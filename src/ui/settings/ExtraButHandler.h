#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class TGradBtn;

// The form of the settings' button column; only MainBtnContainer is ever shown.
class TfrmExtraBut {
public:
    TfrmExtraBut();
    ~TfrmExtraBut();
    TfrmExtraBut(const TfrmExtraBut&) = delete;
    TfrmExtraBut& operator=(const TfrmExtraBut&) = delete;

    QWidget* MainBtnContainer;
    TGradBtn* ButExit;
    TGradBtn* ButOK;
    TGradBtn* butNaarOmnivel;
    TGradBtn* butHuisOvernemen; // a house from another folder

private:
    // The panel lives in its host while shown; it goes with the form unless the host took it first.
    QPointer<QWidget> m_owned;
};

// The settings' button column: cancel, OK, taking a house and "naar Omnivel", hidden until bound.
class TExtraButHandler {
public:
    using Handler = std::function<void()>;

    explicit TExtraButHandler(QWidget* buttonHost);

    void BindCancel(Handler handler);
    void BindOK(Handler handler);
    void BindSend(Handler handler);
    void BindTakeHouse(Handler handler);
    void ShowButtons();
    void HideButtons();

    TfrmExtraBut& Form() { return m_form; }

private:
    void bind(TGradBtn* button, Handler handler);

    QWidget* m_host;
    TfrmExtraBut m_form;
};
