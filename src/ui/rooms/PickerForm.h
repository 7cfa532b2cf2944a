#pragma once

#include "ui/common/ReadableDrives.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QListView;
class QModelIndex;
class QTreeView;
class TPictureBox;
class TRoundPanel;
class TThumbnailModel;
struct TilePicture;

// The picture picker's form, laid out 1:1 in pixels. Only imagePickPanel is ever shown.
class TPickerForm {
public:
    TPickerForm();
    ~TPickerForm();
    TPickerForm(const TPickerForm&) = delete;
    TPickerForm& operator=(const TPickerForm&) = delete;

    TRoundPanel* imagePickPanel;
    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QListView* AdvSmoothImageListBox1;
    TRoundPanel* pnlSelected;
    TPictureBox* imageSelected;

    // The file last previewed; empty until one is, and kept between picks.
    QString SelectedFile;
    // The folder whose pictures are listed.
    QString CurrentFolder;

    // Lists the pictures of CurrentFolder (bitmaps, JPEGs, GIFs) and highlights the first.
    void LoadFolder();
    // Shows the folder: its drive in the drive list, its place in the folder tree, its pictures.
    void ShowFolder(const QString& folder);
    // Offers only the drives that can be read now; keeps the shown folder when its drive is
    // still there, else goes to the first drive.
    void RefreshDrives();
    // The user chose a thumbnail: it becomes SelectedFile and the preview, when it reads.
    void PreviewItem(int index);

    void DriveComboBox1Change(int index);
    void DirectoryListBox1Change(const QModelIndex& current);
    void AdvSmoothImageListBox1ItemSelect(int index);

    // Told when a chosen file cannot be read (the screen shows the message).
    std::function<void(const QString& file, const QString& reason)> OnUnreadable;

    TThumbnailModel* Thumbnails() const { return m_thumbnails; }
    QFileSystemModel* Folders() const { return m_folders; }
    const std::vector<ReadableDrive>& Drives() const { return m_drives; }

private:
    void setTreeRoot(const QString& root);
    void selectInTree(const QString& folder);

    QPointer<TRoundPanel> m_panel;
    QFileSystemModel* m_folders;
    TThumbnailModel* m_thumbnails;
    std::vector<ReadableDrive> m_drives;
    QString m_treeRoot;
    int m_previewedRow = -1;
    bool m_programmatic = false;
};
