#pragma once

#include <QDialog>
#include <QString>

#include <initializer_list>

class QLabel;
class QLineEdit;
class TGradBtn;
class TPictureBox;
class TRoundPanel;

// The common frame of the four timer action dialogs: a borderless rounded window with a
// background picture that drags the window, panels with a title, choice buttons with a
// chosen and a plain look, two-character edit fields that turn red when wrong, and the
// OK and terug buttons. Sizes are design units; the dialogs are scaled like the screens.
class TTimerDialog : public QDialog {
    Q_OBJECT

public:
    TGradBtn* ButOK;
    TGradBtn* ButTerug;
    TPictureBox* imgBackground;

    // Whether an edit field is marked red (its value is not taken).
    static bool IsMarkedInvalid(const QLineEdit* edit);
    // Whether a choice button has the chosen look.
    static bool IsChosen(const TGradBtn* button);

protected:
    TTimerDialog(QWidget* parent, int designWidth, int designHeight, int cornerSize, int buttonTop);

    // OK pressed: the dialog decides whether it may close.
    virtual void OKClick();

    TRoundPanel* makePanel(int x, int y, int width, int height, const QString& title);
    TGradBtn* makeButton(QWidget* parent, int x, int y, int width, int height, const QString& caption);
    QLineEdit* makeEdit(QWidget* parent, int x, int y, int width, int height);
    QLabel* makeLabel(QWidget* parent, int x, int y, int width, int height, Qt::Alignment alignment);
    // Sets a label's text in a font that fits its box (shrunk, then wrapped onto two lines).
    static void setFittedText(QLabel* label, const QString& text);

    static void markValid(QLineEdit* edit, bool valid);
    // The chosen look on one button and the plain look on the others.
    static void choose(TGradBtn* chosen, std::initializer_list<TGradBtn*> others);
    // Finishes construction: rounded buttons and window, placement over the program.
    void finishForm();

    void showEvent(QShowEvent* e) override;
    // Enter is OK (a focused button takes it first); Escape is terug, as QDialog has it.
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_cornerSize;
};
