#pragma once

#include "device/FirmwareUpdate.h"
#include "device/TransferJob.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <memory>

class QLabel;
class QProgressBar;
class TGradBtn;
class THidLink;
class TPictureBox;

// The firmware update dialog: runs the update as soon as it is shown, then waits for the
// controller to come back with the new firmware. If it does not come back within the
// reconnection time, the dialog says so and lets the user close it.
class TfrmUpdate : public QDialog, public FirmwareUpdateView {
    Q_OBJECT

public:
    static constexpr int kDefaultReconnectTimeoutMs = 60000;

    explicit TfrmUpdate(THidLink& link, QWidget* parent = nullptr,
                        int reconnectTimeoutMs = kDefaultReconnectTimeoutMs);
    ~TfrmUpdate() override;

    TPictureBox* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* LabelNote; // an error the update went on after, or why it stopped
    QProgressBar* Gauge1;
    TGradBtn* btnQuit;

    QString DeviceModelName;
    // How long to wait before trying again when another program has the controller.
    int BusyRetryMs = 1000;

    // The image to program instead of the embedded "HEXFILE" (tests, the gallery).
    void SetFirmwareLines(const QStringList& lines);

    // The link saw the controller come back with the required firmware.
    void ControllerUpdated(const QString& line1, const QString& line2);

    void quitClick();
    // Starts the update (the dialog's activation does this once by itself). It runs from the
    // event loop, a few pages at a time, so the dialog keeps painting.
    void updatefirmware();
    bool IsUpdating() const { return m_job && m_job->isRunning(); }

    TransferResult Outcome() const { return m_outcome; }
    bool IsWaitingForReconnection() const { return m_waitingForReturn; }
    // The wait for the controller's return is over. The reconnection timer calls it; a test
    // calls it to stand for the time passing.
    void ReconnectTimeUp();

    // FirmwareUpdateView
    void setTitle(const QString& text) override;
    void setLabel1(const QString& text) override;
    void setLabel2(const QString& text) override;
    void setProgressVisible(bool visible) override;
    void setProgressMaximum(int maximum) override;
    void setProgressValue(int value) override;
    void setQuitEnabled(bool enabled) override;
    void setNote(const QString& text) override;
    void showError(const QString& text) override;
    void repaintNow() override;

public slots:
    // Only OK closes the dialog.
    void reject() override {}

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void fitLabel(QLabel* label);

    THidLink& m_link;
    // What an update on the link's device thread shows through (before m_update and m_job,
    // which use it).
    QueuedUpdateView m_queuedView{*this, this};
    std::unique_ptr<TFirmwareUpdate> m_update;
    std::unique_ptr<TTransferJob> m_job;
    QStringList m_lines;
    bool m_useLines = false;
    bool m_started = false;
    TransferResult m_outcome = TransferResult::NotConnected;
    QTimer m_reconnectTimer;
    bool m_waitingForReturn = false;
};

// The update dialog while it exists, or null.
extern TfrmUpdate* UpdateDialog;

// Installs the link hooks that reach the update dialog (whether it is visible, and the
// completion texts when the controller comes back).
void ConnectUpdateDialogHooks(THidLink& link);
