#pragma once

#include "core/BuiltInPictures.h"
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
    // The built-in picture last previewed, or -1 when the last preview was a file (or none
    // in this pick).
    int SelectedBuiltIn = -1;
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

    // A new pick, for place `slot` of `library`: nothing is chosen in it yet. The first entry
    // of the drive list lists that library's built-in pictures, the place's own one marked.
    void StartPick(PictureLibrary library, int slot);
    // Whether a file was chosen (and read) in this pick; OK takes no file of an earlier one.
    bool FileChosenInThisPick() const { return m_fileChosen; }
    // Lists the built-in pictures; `previewOwn` shows the place's own one as the choice.
    void ShowBuiltIn(bool previewOwn);
    bool ShowsBuiltIn() const { return m_showsBuiltIn; }
    PictureLibrary Library() const { return m_library; }
    // The drive list's entry for the built-in pictures, before the drives.
    static constexpr int kBuiltInEntry = 0;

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
    bool m_showsBuiltIn = false;
    bool m_fileChosen = false;
    PictureLibrary m_library = PictureLibrary::Rooms;
    int m_slot = -1;
};
