/*
 * Builds the picture picker's panel and runs its three lists: the drive list picks where the
 * folder tree opens, the tree sets CurrentFolder, and LoadFolder fills the thumbnails from it. The
 * built-in pictures take the folder's place when the drive list's first entry is chosen. Choosing
 * a thumbnail ends in PreviewItem, which records the choice and shows it. The form moves a list's
 * current entry with m_programmatic held true, so that its own moves are not taken for the user's.
 * The constructor fills no list: StartPick comes first, then RefreshDrives, which reads the drives
 * that ShowFolder searches.
 */
#include "ui/rooms/PickerForm.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/PictureFile.h"
#include "ui/common/Backdrop.h"
#include "ui/common/Utilities.h"
#include "ui/controls/FocusMark.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/ThumbnailModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace {

constexpr int kSlotWidth = TThumbnailModel::kThumbnailWidth;
constexpr int kSlotHeight = TThumbnailModel::kThumbnailHeight;
constexpr int kGap = 5;

// The drive and folder lists: white Arial 17 on dark olive (66, 85, 21).
const char* const kListStyle =
    "color: white; background: rgb(66, 85, 21); selection-background-color: rgb(26, 32, 11);"
    "selection-color: white; border: 1px solid rgb(110, 130, 60);";

QFont arial17()
{
    QFont font(QStringLiteral("Arial"));
    // A size in pixels, not points, keeps the text in step with the fixed pixel layout whatever
    // the screen's dpi.
    font.setPixelSize(17);
    return font;
}

// One thumbnail in its 130 x 80 place, shrunk but never enlarged; the chosen one framed.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(kSlotWidth + kGap, kSlotHeight + kGap);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The slot is centred in whatever rect the view gives: in one 186 wide, (186 - 130) / 2
        // leaves 28 pixels on each side.
        const QRect slot(option.rect.x() + (option.rect.width() - kSlotWidth) / 2,
                         option.rect.y() + (option.rect.height() - kSlotHeight) / 2, kSlotWidth, kSlotHeight);
        p->save();
        p->fillRect(slot, QColor(255, 255, 255, 18));
        const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
        if (!thumbnail.isNull()) {
            // Bounding the slot by the picture's own size is what prevents enlarging: 200 x 100 is
            // bounded to 130 x 80 and fitted to 130 x 65, while 40 x 30 stays 40 x 30.
            const QSize size = thumbnail.size().boundedTo(slot.size());
            const QSize fitted = thumbnail.size().scaled(size, Qt::KeepAspectRatio);
            const QRect target(slot.x() + (slot.width() - fitted.width()) / 2,
                               slot.y() + (slot.height() - fitted.height()) / 2, fitted.width(), fitted.height());
            p->setRenderHint(QPainter::SmoothPixmapTransform);
            p->drawImage(target, thumbnail);
        }
        // The pen is 3 wide and centred on the outline, so the outline is pulled in: drawn from 1
        // to 128 across, it covers pixels 0 to 129 and stays inside the 130 wide slot.
        if (option.state & QStyle::State_Selected) {
            p->setPen(QPen(Qt::white, 3));
            p->drawRect(slot.adjusted(1, 1, -2, -2));
        }
        // The keys' place in the grid: the program's ring around the current thumbnail.
        if ((option.state & QStyle::State_HasFocus) && FocusMark::Shows(option.widget))
            FocusMark::Paint(*p, QRectF(slot).adjusted(-4, -4, 4, 4), 6);
        p->restore();
    }
};

// The thumbnails: Tab stops at the list and the arrows move through it; it rings its
// current thumbnail itself.
class ThumbnailList : public QListView {
public:
    explicit ThumbnailList(QWidget* parent)
        : QListView(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        FocusMark::MarkPaintsOwnRing(this);
    }

protected:
    bool event(QEvent* e) override
    {
        // The rings are drawn on the viewport, by the delegate and by paintEvent, so it is the
        // viewport that must repaint when the focus mark changes. The event still goes on to
        // QListView.
        if (e->type() == FocusMark::ChangedEvent())
            viewport()->update();
        return QListView::event(e);
    }
    void paintEvent(QPaintEvent* e) override
    {
        // The list paints first, so that the ring lies on top of it. With an empty model the
        // delegate is never called, which is why the ring for that case is drawn here.
        QListView::paintEvent(e);
        // A folder without pictures: the ring goes round the empty list.
        if (model() && model()->rowCount() == 0 && FocusMark::Shows(this)) {
            QPainter p(viewport());
            FocusMark::Paint(p, QRectF(viewport()->rect()), 10);
        }
    }
    // NoUpdate moves the current index without selecting it: the thumbnail gets the keys' ring but
    // not the white frame of a chosen one. An existing current index is left where it is.
    void focusInEvent(QFocusEvent* e) override
    {
        FocusMark::NoteFocusIn(this, e->reason());
        // Tab lands on the thumbnail the keys will move from.
        if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
            selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QListView::focusInEvent(e);
    }
};

// Holds a flag true for the length of a scope. It puts back the value it found rather than false,
// so a scope inside another does not end the outer one early, and an early return cannot leave the
// flag set.
class ProgrammaticChange {
public:
    explicit ProgrammaticChange(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    ~ProgrammaticChange() { m_flag = m_was; }
    ProgrammaticChange(const ProgrammaticChange&) = delete;
    ProgrammaticChange& operator=(const ProgrammaticChange&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

// The nearest folder that still exists: the folder itself or one of its parents.
QString existingFolder(QString folder)
{
    while (!folder.isEmpty()) {
        if (QFileInfo(folder).isDir())
            return folder;
        const QString parent = QFileInfo(folder).absolutePath();
        // The parent of a root is the root itself, so an unchanged path means there is nowhere
        // left to climb. Without this test a missing drive would loop forever; with it the caller
        // gets an empty string.
        if (parent == folder)
            break;
        folder = parent;
    }
    return {};
}

} // namespace

TPickerForm::TPickerForm()
    : imagePickPanel(new TRoundPanel)
{
    // A QPointer turns null when the panel dies with its host, so the destructor's delete is then
    // harmless. The controls and models below are children of the panel and go with it.
    m_panel = imagePickPanel;
    imagePickPanel->setObjectName(QStringLiteral("imagePickPanel"));
    imagePickPanel->resize(598, 504);
    imagePickPanel->SetCornerRadius(10);
    imagePickPanel->SetTransparentFill();
    TBackdrop::AddTo(imagePickPanel);
    // The same framed look as the editor's sections.
    auto* frame = new TRoundPanel(imagePickPanel);
    frame->setGeometry(imagePickPanel->rect());
    frame->SetCornerRadius(10);
    frame->SetFill(QColor(255, 255, 255, 30), QColor(255, 255, 255, 8));
    frame->SetBorder(QColor(255, 255, 255, 40), 1);
    // The frame covers the whole panel but is made before the controls, so it lies under them;
    // clicks on it pass through.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    DriveComboBox1 = new QComboBox(imagePickPanel);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(10, 5, 167, 25);
    DriveComboBox1->setFont(arial17());
    // Both %1 marks take the same style, since the opened list is a view of its own and needs the
    // colours again.
    DriveComboBox1->setStyleSheet(QStringLiteral("QComboBox { %1 padding-left: 4px; }"
                                                 "QComboBox QAbstractItemView { %1 }")
                                      .arg(QLatin1String(kListStyle)));

    m_folders = new QFileSystemModel(imagePickPanel);
    m_folders->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_folders->setReadOnly(true);
    DirectoryListBox1 = new QTreeView(imagePickPanel);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(10, 40, 167, 185);
    DirectoryListBox1->setFont(arial17());
    DirectoryListBox1->setStyleSheet(QStringLiteral("QTreeView { %1 }").arg(QLatin1String(kListStyle)));
    DirectoryListBox1->setModel(m_folders);
    DirectoryListBox1->setHeaderHidden(true);
    // Column 0 holds the names; the model's other columns (size, type, date) have no room in a
    // tree 167 wide.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->setIndentation(12);
    DirectoryListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Long names are cut short rather than scrolled sideways, so the tree always shows its names.
    DirectoryListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DirectoryListBox1->header()->setStretchLastSection(true);
    DirectoryListBox1->setTextElideMode(Qt::ElideRight);
    // Folders by name, as a folder list is read; the model keeps them in the order the
    // file system gives otherwise.
    DirectoryListBox1->setSortingEnabled(true);
    DirectoryListBox1->sortByColumn(0, Qt::AscendingOrder);

    m_thumbnails = new TThumbnailModel(imagePickPanel);
    AdvSmoothImageListBox1 = new ThumbnailList(imagePickPanel);
    AdvSmoothImageListBox1->setObjectName(QStringLiteral("AdvSmoothImageListBox1"));
    AdvSmoothImageListBox1->setGeometry(192, 0, 393, 504);
    AdvSmoothImageListBox1->setModel(m_thumbnails);
    AdvSmoothImageListBox1->setItemDelegate(new ThumbnailDelegate(AdvSmoothImageListBox1));
    AdvSmoothImageListBox1->setViewMode(QListView::ListMode);
    // Flowing to the right with wrapping makes rows: of the 393 pixels two cells of 186 take 372,
    // and the 21 left over are room for the vertical scroll bar.
    AdvSmoothImageListBox1->setFlow(QListView::LeftToRight);
    AdvSmoothImageListBox1->setWrapping(true);
    AdvSmoothImageListBox1->setResizeMode(QListView::Adjust);
    AdvSmoothImageListBox1->setMovement(QListView::Static);
    AdvSmoothImageListBox1->setUniformItemSizes(true);
    AdvSmoothImageListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvSmoothImageListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvSmoothImageListBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Scrolling goes by pixels, so the step is set in pixels too: 80 / 2 moves half a thumbnail at
    // a time.
    AdvSmoothImageListBox1->verticalScrollBar()->setSingleStep(kSlotHeight / 2);
    // Two columns share the width evenly.
    AdvSmoothImageListBox1->setGridSize(QSize(186, kSlotHeight + 2 * kGap));
    AdvSmoothImageListBox1->setFrameShape(QFrame::NoFrame);
    AdvSmoothImageListBox1->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    AdvSmoothImageListBox1->viewport()->setAutoFillBackground(false);

    pnlSelected = new TRoundPanel(imagePickPanel);
    pnlSelected->setObjectName(QStringLiteral("pnlSelected"));
    pnlSelected->setGeometry(31, 289, 130, 168);
    pnlSelected->SetCornerRadius(10);
    pnlSelected->SetFill(Qt::white);
    pnlSelected->SetMirrorFill(QColor(192, 192, 192), Qt::white);
    imageSelected = new TPictureBox(pnlSelected);
    imageSelected->setObjectName(QStringLiteral("imageSelected"));
    imageSelected->setGeometry(0, 30, 130, 80);
    imageSelected->SetStretch(true);

    // The model reads folders in the background: once the way to the shown folder is read,
    // the tree can open it.
    QObject::connect(m_folders, &QFileSystemModel::directoryLoaded, imagePickPanel, [this](const QString& path) {
        if (CurrentFolder.startsWith(path))
            selectInTree(CurrentFolder);
    });
    // The panel is the context of these connections, so they end when it is deleted and the
    // captured form is not called after that.
    QObject::connect(DriveComboBox1, &QComboBox::currentIndexChanged, imagePickPanel, [this](int index) {
        if (!m_programmatic)
            DriveComboBox1Change(index);
    });
    // Setting a model gives a view a new selection model, so this connection, and the one for the
    // thumbnails, must come after setModel and would be lost if another model were set later.
    QObject::connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, imagePickPanel,
                     [this](const QModelIndex& current) {
                         if (!m_programmatic)
                             DirectoryListBox1Change(current);
                     });
    QObject::connect(AdvSmoothImageListBox1->selectionModel(), &QItemSelectionModel::currentChanged, imagePickPanel,
                     [this](const QModelIndex& current) {
                         if (!m_programmatic && current.isValid())
                             AdvSmoothImageListBox1ItemSelect(current.row());
                     });
    // A click on the thumbnail that is already current changes no index. LoadFolder makes the
    // first one current, so without this connection the first picture could not be chosen by
    // clicking it straight away.
    QObject::connect(AdvSmoothImageListBox1, &QListView::clicked, imagePickPanel,
                     [this](const QModelIndex& index) { AdvSmoothImageListBox1ItemSelect(index.row()); });

    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    CurrentFolder = QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

TPickerForm::~TPickerForm()
{
    // Ours, hosted or not: a closed program leaves no stale controls in the host.
    delete m_panel.data();
}

void TPickerForm::RefreshDrives()
{
    m_drives = ReadableDrives();
    {
        // Clearing the box and adding its first entry both change the current index, to -1 and
        // then to 0. Unguarded, the 0 would run DriveComboBox1Change and switch the form to the
        // built-in pictures.
        ProgrammaticChange programmatic(m_programmatic);
        DriveComboBox1->clear();
        DriveComboBox1->addItem(GetLangText(Text::BuiltInPictures));
        for (const ReadableDrive& drive : m_drives)
            DriveComboBox1->addItem(drive.Label, drive.RootPath);
    }
    // Refilling the drive list is no choice, so the place's own picture is marked but not
    // previewed.
    if (m_showsBuiltIn) {
        ShowBuiltIn(false);
        return;
    }
    // A vanished folder (its stick pulled) gives way to its nearest parent, or the first drive.
    QString folder = existingFolder(CurrentFolder);
    if (folder.isEmpty())
        folder = m_drives.empty() ? QDir::homePath() : m_drives.front().RootPath;
    ShowFolder(folder);
}

void TPickerForm::ShowFolder(const QString& folder)
{
    const int drive = DriveIndexOf(m_drives, folder);
    m_showsBuiltIn = false;
    DirectoryListBox1->show();
    {
        ProgrammaticChange programmatic(m_programmatic);
        // Entry 0 is the built-in pictures, so drive 0 stands at entry 1 and drive 2 at entry 3. A
        // folder on none of the listed drives leaves the box without a current entry and the
        // tree's root as it was.
        DriveComboBox1->setCurrentIndex(drive < 0 ? -1 : drive + 1);
        if (drive >= 0)
            setTreeRoot(m_drives[static_cast<std::size_t>(drive)].RootPath);
    }
    // selectInTree suppresses the tree's own change signal, so the folder is set and its pictures
    // are loaded here. CurrentFolder must be set before LoadFolder, which reads it.
    CurrentFolder = folder;
    selectInTree(folder);
    LoadFolder();
}

void TPickerForm::setTreeRoot(const QString& root)
{
    // The whole tree stays walkable; the drive's root is where it opens.
    m_treeRoot = root;
    // This sets the model's root path, not the view's root index. It starts the background read
    // whose directoryLoaded signal calls selectInTree again.
    m_folders->setRootPath(root);
}

void TPickerForm::selectInTree(const QString& folder)
{
    // Without the guard, setting the current index would come back through DirectoryListBox1Change
    // and load the folder a second time.
    ProgrammaticChange programmatic(m_programmatic);
    const QModelIndex index = m_folders->index(folder);
    if (!index.isValid()) {
        DirectoryListBox1->clearSelection();
        return;
    }
    // An entry under a closed parent is not visible, so the whole chain up to the root is opened
    // before scrolling to it.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        DirectoryListBox1->expand(parent);
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TPickerForm::DriveComboBox1Change(int index)
{
    if (index == kBuiltInEntry) {
        ShowBuiltIn(true);
        return;
    }
    const int drive = index - 1;
    // An index of -1, which the box reports when it has no current entry, gives drive -2 and is
    // ignored.
    if (drive < 0 || drive >= static_cast<int>(m_drives.size()))
        return;
    // This is cleared before the check below, because RefreshDrives would otherwise return to the
    // built-in pictures. CurrentFolder still holds the earlier folder there, so that one is shown
    // again if it exists.
    m_showsBuiltIn = false;
    DirectoryListBox1->show();
    const QString root = m_drives[static_cast<std::size_t>(drive)].RootPath;
    if (!IsDriveReadable(root)) {
        // Gone since the list was made (a stick pulled): offer what is there now.
        RefreshDrives();
        return;
    }
    setTreeRoot(root);
    CurrentFolder = root;
    selectInTree(root);
    LoadFolder();
}

void TPickerForm::DirectoryListBox1Change(const QModelIndex& current)
{
    if (!current.isValid())
        return;
    CurrentFolder = m_folders->filePath(current);
    LoadFolder();
}

void TPickerForm::LoadFolder()
{
    // Override cursors stack: this one needs its restore below, so a return added in between would
    // leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_thumbnails->SetFiles(PictureFile::ListFolder(CurrentFolder));
    // Row numbers now mean other pictures. If row 3 was previewed in the last folder, keeping that
    // 3 would make a click on row 3 of this one do nothing.
    m_previewedRow = -1;
    if (m_thumbnails->rowCount() > 0) {
        // Highlighted only: the preview keeps what it shows until the user chooses.
        ProgrammaticChange programmatic(m_programmatic);
        AdvSmoothImageListBox1->setCurrentIndex(m_thumbnails->index(0));
    }
    AdvSmoothImageListBox1->scrollToTop();
    QApplication::restoreOverrideCursor();
}

// Nothing is listed here. ShowBuiltIn reads both values, so a list of built-in pictures made
// before this call would still belong to the earlier place.
void TPickerForm::StartPick(PictureLibrary library, int slot)
{
    m_library = library;
    m_slot = slot;
    // What an earlier pick chose was for another place (the file stays for the folder).
    SelectedBuiltIn = -1;
    m_fileChosen = false;
}

void TPickerForm::ShowBuiltIn(bool previewOwn)
{
    // PreviewItem looks at this flag to tell a built-in picture from a file, so it is set before
    // anything can be previewed.
    m_showsBuiltIn = true;
    {
        ProgrammaticChange programmatic(m_programmatic);
        DriveComboBox1->setCurrentIndex(kBuiltInEntry);
    }
    // No folder belongs to them: the tree goes until a drive is chosen again.
    DirectoryListBox1->clearSelection();
    DirectoryListBox1->hide();
    std::vector<QImage> pictures;
    // Pictures are added in slot order, so a row number is also the slot number; PreviewItem
    // relies on that.
    for (int slot = 0; slot < BuiltInPictures::kCount; ++slot)
        pictures.push_back(BuiltInPictures::Image(m_library, slot));
    m_thumbnails->SetImages(pictures);
    m_previewedRow = -1;
    // A slot outside the built-in range, -1 included, marks row 0. With -1 that row is only
    // highlighted, since the preview below asks for a slot of 0 or more.
    const int own = m_slot >= 0 && m_slot < BuiltInPictures::kCount ? m_slot : 0;
    {
        ProgrammaticChange programmatic(m_programmatic);
        AdvSmoothImageListBox1->setCurrentIndex(m_thumbnails->index(own));
    }
    AdvSmoothImageListBox1->scrollTo(m_thumbnails->index(own));
    if (previewOwn && m_slot >= 0)
        PreviewItem(own);
}

void TPickerForm::AdvSmoothImageListBox1ItemSelect(int index)
{
    // A press selects and the release clicks: one choice, one preview.
    if (index == m_previewedRow)
        return;
    PreviewItem(index);
}

// Records and shows the picture at a row. The earlier choice and preview stay as they were when
// the row yields no picture. A built-in choice leaves SelectedFile alone, so SelectedBuiltIn has
// to be looked at to know which kind was last previewed.
void TPickerForm::PreviewItem(int index)
{
    if (m_showsBuiltIn) {
        const TilePicture picture = BuiltInPictures::Picture(m_library, index);
        if (picture.Image.isNull())
            return;
        m_previewedRow = index;
        SelectedBuiltIn = index;
        imageSelected->SetPicture(picture);
        return;
    }
    const QString file = m_thumbnails->FileAt(index);
    if (file.isEmpty())
        return;
    // The row is noted before the file is read: the press and the click that follows it both
    // arrive here, and an unreadable file should be reported once, not twice.
    m_previewedRow = index;
    QString reason;
    const TilePicture picture = TUtilities::LoadTilePicture(file, &reason);
    if (picture.Image.isNull()) {
        if (OnUnreadable)
            OnUnreadable(file, reason);
        return;
    }
    // Only a file that was really read gets this far, so SelectedFile never names one that failed.
    SelectedFile = file;
    SelectedBuiltIn = -1;
    m_fileChosen = true;
    imageSelected->SetPicture(picture);
}
