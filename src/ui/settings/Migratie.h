#pragma once

#include "ui/common/ReadableDrives.h"

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;
class TGradBtn;
class TRoundPanel;

// The backup location dialog: a drive and a folder to export to, or the backup folder
// ("Omnivel back up") to import from, or the folder of a house to take. Modal, for one use.
class TFormMigratie : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Export, Import, TakeHouse };
    // The dialog's results: "cancel", "OK" (export) and "abort" (import).
    static constexpr int kResultCancel = 0;
    static constexpr int kResultOK = 1;
    static constexpr int kResultAbort = 3;

    explicit TFormMigratie(Mode mode, QWidget* parent = nullptr);

    TRoundPanel* imgBackground;
    QLabel* lblAanwijzing;
    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    TGradBtn* ButExit;
    TGradBtn* butExport;
    TGradBtn* butImport;
    TGradBtn* butTakeHouse; // answers kResultOK

    // The folder last chosen in the folder list; empty until one is chosen.
    QString SelectedPath;

    void DriveComboBox1Change();
    void DirectoryListBox1Change();
    // Chooses a folder as a click in the folder list would (its drive is shown first).
    void SelectFolder(const QString& path);


protected:
    void showEvent(QShowEvent* e) override;

private:
    QFileSystemModel* m_folders;
    std::vector<ReadableDrive> m_drives;
};
