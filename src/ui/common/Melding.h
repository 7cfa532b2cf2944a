#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class THidLink;
class TGradBtn;
class TPictureBox;

// The program's message box: a modal borderless 480 x 360 panel with two centred lines and
// one or two buttons.
class TfrmMeld : public QDialog {
    Q_OBJECT

public:
    // Centred over `parent`, or over the active window when there is none.
    explicit TfrmMeld(QWidget* parent = nullptr);

    // Shows the message modally: 1 when the first button closed it, 2 for the second.
    // An empty text hides its label or button.
    int Meld(const QString& line1, const QString& line2, const QString& caption1, const QString& caption2);

    TPictureBox* Image1;
    QLabel* Label1;
    QLabel* Label2;
    TGradBtn* btn1;
    TGradBtn* btn2;

    void btn1Click();
    void btn2Click();

    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    // The button Escape presses: the second when it says "annuleren", "nee" or "terug",
    // the only one of a message with one button; none where both answers act.
    TGradBtn* EscapeButton() const;

    // For a question whose first answer loses something (a delete): the second answer has
    // the focus and takes a bare Enter, so no single key deletes.
    bool SecondIsSafe = false;

public slots:
    // Only the buttons close the dialog (Escape presses one of them).
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// The dialog currently shown, or null. The device link ignores device changes meanwhile.
extern TfrmMeld* MessageDialog;

// Creates the dialog into MessageDialog, calls Meld, frees the dialog and clears the
// reference. Returns Meld's result.
int ShowMeld(const QString& line1, const QString& line2, const QString& caption1, const QString& caption2);
// The same for a question whose first answer deletes: Enter and the focus are on the second.
int ShowDeleteQuestion(const QString& line1, const QString& line2, const QString& yes, const QString& back);

// Installs the link hooks that show messages: the not-connected message (rows 29, 31, 41),
// the controller that cannot be opened (rows 143 and 144, button row 41), and the MessageDialog check.
void ConnectMessageDialogHooks(THidLink& link);
