/*
 * A modal, frameless dialog for choosing a folder, used for exporting a backup, importing one or
 * taking over a house. It copies nothing itself: the choice is left in SelectedPath and the button
 * pressed in the dialog's result code. A chosen drive sets the root of the folder tree, and a
 * chosen folder sets the path and decides which buttons are enabled. The mode only selects the
 * instruction and which of three action buttons is visible.
 */
#include "ui/settings/Migratie.h"

#include "core/Language.h"
#include "core/NamedConfigs.h"
#include "ui/common/DialogPlacement.h"
#include "ui/common/FitText.h"
#include "ui/common/ReadableDrives.h"
#include "ui/common/RoundForm.h"
#include "ui/common/Utilities.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/RoundPanel.h"
#include "core/LanguageRows.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

namespace {

// The dark green of the lists (colour value 1398082).
const char* const kListStyle = "background: #42561f; color: white; border: 1px solid #2a3812;"
                               "selection-background-color: #1A200B; selection-color: white;";

// Sized in pixels and not in points, because the layout uses fixed pixel positions and the text
// must keep its proportion to them.
QFont arialPx(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

TGradBtn* makeButton(QWidget* parent, int y, const QString& caption, const char* name)
{
    auto* button = new TGradBtn(parent);
    button->setGeometry(270, y, 130, 40);
    button->SetBeginColor(TUtilities::ButtonGray);
    button->SetEndColor(Qt::white);
    button->SetShowFocus(false);
    button->SetTextStyle(TTextStyle::tsNormal);
    button->SetFontColor(Qt::black);
    button->SetCaption(caption);
    // Fits the caption to 122 of the button's 130 pixels, leaving 4 on each side. Accelerator
    // marks are stripped before measuring, as they take no room on the button.
    button->setFont(FitFont(arialPx(19), TGradBtn::StripAccelerators(caption), 122));
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TFormMigratie::TFormMigratie(Mode mode, QWidget* parent)
    : QDialog(parent ? parent : ProgramWindow(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormMigratie"));
    setModal(true);
    setFixedSize(418, 352);

    // Made first, because later siblings are stacked above earlier ones; created after the others
    // it would cover them. The label below follows its bar for the same reason.
    imgBackground = new TRoundPanel(this);
    imgBackground->setGeometry(0, 0, 418, 352);
    imgBackground->SetCornerRadius(0);
    imgBackground->SetFill(QColor(0x3a, 0x47, 0x1e), QColor(0x12, 0x17, 0x08));
    imgBackground->SetBorder(QColor(255, 255, 255, 60), 2);

    auto* bar = new TRoundPanel(this);
    bar->setGeometry(16, 26, 385, 29);
    bar->SetCornerRadius(6);
    bar->SetFill(QColor(255, 255, 255, 46), QColor(255, 255, 255, 14));
    lblAanwijzing = new QLabel(this);
    lblAanwijzing->setGeometry(16, 28, 385, 25);
    lblAanwijzing->setAlignment(Qt::AlignCenter);
    lblAanwijzing->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblAanwijzing->setObjectName(QStringLiteral("lblAanwijzing"));
    const QString instruction = GetLangText(mode == Mode::TakeHouse ? Text::TakeHouseInstruction
                                            : mode == Mode::Export  ? Text::ChooseBackupLocation
                                                                    : Text::ChooseBackupFolder);
    lblAanwijzing->setText(instruction);
    lblAanwijzing->setFont(FitFont(arialPx(19), instruction, 380));

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setGeometry(26, 85, 191, 25);
    DriveComboBox1->setFont(arialPx(15));
    // The popup list is a widget of its own and needs its own rule. The single argument replaces
    // both places marked %1.
    DriveComboBox1->setStyleSheet(QStringLiteral("QComboBox { %1 } QComboBox QAbstractItemView { %1 }").arg(QLatin1String(kListStyle)));
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));

    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setReadOnly(true);
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setGeometry(26, 120, 192, 208);
    DirectoryListBox1->setModel(m_folders);
    // Column 0 holds the name; the model's other columns are hidden to leave a plain folder list.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setFont(arialPx(15));
    DirectoryListBox1->setStyleSheet(QStringLiteral("QTreeView { %1 }").arg(QLatin1String(kListStyle)));
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));

    ButExit = makeButton(this, 80, GetLangText(Text::Back), "ButExit");
    butExport = makeButton(this, 128, GetLangText(Text::Export), "butExport");
    butImport = makeButton(this, 128, GetLangText(Text::Import), "butImport");
    butTakeHouse = makeButton(this, 128, GetLangText(Text::TakeHouseGo), "butTakeHouse");
    // The three action buttons share one position, so exactly one may be visible, the one for the
    // mode.
    butExport->setVisible(mode == Mode::Export);
    butImport->setVisible(mode == Mode::Import);
    butTakeHouse->setVisible(mode == Mode::TakeHouse);
    // Nothing to export to or import from until a folder is chosen.
    butExport->setEnabled(false);
    butImport->setEnabled(false);
    butTakeHouse->setEnabled(false);
    butTakeHouse->OnClick = [this](TGradBtn*) { done(kResultOK); };
    ButExit->OnClick = [this](TGradBtn*) { done(kResultCancel); };
    butExport->OnClick = [this](TGradBtn*) { done(kResultOK); };
    // Import has a result code of its own, which tells it apart from Export; abort does not mean
    // failure here. Leaving without a choice is kResultCancel.
    butImport->OnClick = [this](TGradBtn*) { done(kResultAbort); };

    // FormCreate
    RoundForm(this, 40);
    TUtilities::RoundButtons(this);
    // Kept in the same order as the entries of the box, so that an index into m_drives is also an
    // index into the box, as SelectFolder needs.
    m_drives = ReadableDrives();
    for (const ReadableDrive& drive : m_drives)
        DriveComboBox1->addItem(drive.Label, drive.RootPath);
    // Connected only after the box is filled, so adding the drives triggers nothing. The direct
    // call further down then sets the root once for the first drive.
    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this, [this] { DriveComboBox1Change(); });
    // The selection model has to be fetched after setModel, which gives the view a new one.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DirectoryListBox1Change(); });
    // A click on the folder that is already current does not change the current index, so clicks
    // are followed as well.
    connect(DirectoryListBox1, &QTreeView::clicked, this, [this] { DirectoryListBox1Change(); });
    DriveComboBox1Change();
    // The tree is read in the background: show the chosen folder once its parent is read.
    connect(m_folders, &QFileSystemModel::directoryLoaded, this,
            [this] { DirectoryListBox1->scrollTo(DirectoryListBox1->currentIndex()); });
}

void TFormMigratie::showEvent(QShowEvent* e)
{
    CentreOverParent(this);
    QDialog::showEvent(e);
}

void TFormMigratie::DriveComboBox1Change()
{
    const QString root = DriveComboBox1->currentData().toString();
    // setRootPath makes the model watch and read this folder and returns its index, which the view
    // then uses as its top.
    DirectoryListBox1->setRootIndex(m_folders->setRootPath(root));
}

void TFormMigratie::DirectoryListBox1Change()
{
    const QModelIndex current = DirectoryListBox1->currentIndex();
    // Without a current folder the earlier path and button states stay as they are.
    if (!current.isValid())
        return;
    SelectedPath = m_folders->filePath(current);
    butExport->setEnabled(!SelectedPath.isEmpty());
    butTakeHouse->setEnabled(!SelectedPath.isEmpty());
    // The name may stand anywhere in the path, so a folder inside a backup folder also enables
    // Import. The comparison is case-sensitive.
    butImport->setEnabled(SelectedPath.contains(QLatin1String(kBackupFolderName)));
}

// The drive comes first, because changing it gives the tree another root; the folder is looked up
// and made current after that. A path the model cannot find gives an invalid index, and
// SelectedPath then stays unchanged.
void TFormMigratie::SelectFolder(const QString& path)
{
    const QString folder = QDir(path).absolutePath();
    const int best = DriveIndexOf(m_drives, folder);
    // A result below 0 means that no listed drive holds the folder, and the box is left alone.
    if (best >= 0 && best != DriveComboBox1->currentIndex())
        DriveComboBox1->setCurrentIndex(best);
    const QModelIndex index = m_folders->index(folder);
    DirectoryListBox1->scrollTo(index);
    DirectoryListBox1->setCurrentIndex(index);
    // Called directly as well, because no change is signalled when the folder was already the
    // current one.
    DirectoryListBox1Change();
}
