// The picture picker with its drive list, folder tree and thumbnails, driven with clicks.
#include "ModalHelper.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"
#include "ui/common/Melding.h"
#include "ui/common/ReadableDrives.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/rooms/ImagePickerHandler.h"
#include "ui/rooms/RuimteAppSelButHandler.h"
#include "ui/rooms/ThumbnailModel.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the picker on two host panels over a temporary folder. A test writes its files, calls
// pickIn(), clicks thumbnails and ends with clickOK(), after which `picked` holds the tile handed
// back, or stays empty if the picker handed back none.
class Picker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        mainPanel.resize(598, 504);
        buttonPanel.resize(150, 500);
        // The tests click at positions taken from the laid-out widgets, so the panels are shown
        // before the picker opens on them.
        mainPanel.show();
        buttonPanel.show();
    }

    QString writePicture(const QString& name, QSize size, const char* format, QColor color = QColor(30, 140, 200))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = QDir(folder.path()).filePath(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. The format is passed separately, so a name such as "c.Bmp"
        // does not decide how the file is encoded.
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }
    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when the function returns, so the bytes are written out before a test
        // uses the path.
        file.write(bytes);
        return path;
    }

    // Opens the picker on `where` and waits until every thumbnail is decoded or refused.
    void pickIn(const QString& where)
    {
        picker.Form().CurrentFolder = where;
        // `picked` is not cleared here: after a second pickIn() in the same test it would still
        // hold an earlier result.
        picker.Pick(TilePicture{}, [this](const TilePicture& p) { picked = p; });
        ASSERT_TRUE(picker.IsOpen());
        waitForThumbnails();
    }
    void waitForThumbnails()
    {
        TThumbnailModel* model = picker.Form().Thumbnails();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later lines still run.
        ASSERT_TRUE(QTest::qWaitFor([model] { return model->IsComplete(); }, kEventLimitMs));
    }
    QStringList listedNames() const
    {
        QStringList names;
        // The cast lets this const method reach the form; nothing is changed through it. Names are
        // read in row order, so comparing them also checks the sorting.
        TThumbnailModel* model = const_cast<Picker*>(this)->picker.Form().Thumbnails();
        for (int row = 0; row < model->rowCount(); ++row)
            names << QFileInfo(model->FileAt(row)).fileName();
        return names;
    }
    void clickThumbnail(int row)
    {
        QListView* list = picker.Form().AdvSmoothImageListBox1;
        // The rectangle is in viewport coordinates, so the click below goes to the viewport and
        // not to the list. Nothing is scrolled, so the row has to be in view already.
        const QRect item = list->visualRect(picker.Form().Thumbnails()->index(row));
        ASSERT_TRUE(item.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }
    void clickOK() { QTest::mouseClick(picker.Buttons().Form().ButOK, Qt::LeftButton); }

    QTemporaryDir folder;
    QWidget mainPanel;
    QWidget buttonPanel;
    TImagePickerHandler picker{&mainPanel, &buttonPanel};
    std::optional<TilePicture> picked;
};

// A 1 x 1 GIF (Qt writes no GIFs): white, or white and then a black second frame.
QByteArray gif(bool twoFrames = false)
{
    // fromHex() skips the spaces, which only group the digits.
    QByteArray bytes = QByteArray::fromHex("474946383961 0100 0100 80 0000 FFFFFF 000000"
                                           "2C 00000000 0100 0100 00 02 02 4401 00");
    // The second frame goes in before the closing byte that the return adds, so both variants
    // share the same start and end.
    if (twoFrames)
        bytes += QByteArray::fromHex("2C 00000000 0100 0100 00 02 02 4C01 00");
    return bytes + QByteArray::fromHex("3B");
}

// A bitmap header that declares 30000 x 30000 pixels and carries none of them.
QByteArray bombBitmap()
{
    QByteArray bmp(54, '\0');
    // Writes the lowest byte first, as a bitmap header needs. 30000 is 0x7530, so put32(18, 30000)
    // stores 0x30 at 18, 0x75 at 19 and zero at 20 and 21.
    auto put32 = [&bmp](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 30000);
    put32(22, 30000);
    bmp[26] = 1;
    // At 24 bits a pixel the declared size would need about 2.7 GB, while the array ends after 54
    // bytes.
    bmp[28] = 24;
    return bmp;
}

TEST_F(Picker, ListsBitmapsThenJpegsThenGifsThenPngsOfThisFolderOnlyInAnyCase)
{
    writeBytes(QStringLiteral("b.gif"), gif(true));
    writePicture(QStringLiteral("a.JPG"), {20, 20}, "JPG");
    writePicture(QStringLiteral("c.Bmp"), {20, 20}, "BMP");
    writePicture(QStringLiteral("a.bmp"), {20, 20}, "BMP");
    writePicture(QStringLiteral("d.png"), {20, 20}, "PNG");
    writePicture(QStringLiteral("e.jpeg"), {20, 20}, "JPG");
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    writePicture(QStringLiteral("sub/f.jpg"), {20, 20}, "JPG");

    pickIn(folder.path());
    // The order is by kind, then by name within a kind, whatever order the files were written in.
    // e.jpeg is missing because that ending is not listed, and sub/f.jpg because subfolders are
    // not entered.
    EXPECT_EQ(listedNames(), QStringList({"a.bmp", "c.Bmp", "a.JPG", "b.gif", "d.png"}));
    EXPECT_EQ(picker.Form().Thumbnails()->ReadyCount(), 5);
    // Row 3 is b.gif in the order checked above.
    const QImage gifThumbnail = picker.Form().Thumbnails()->data(picker.Form().Thumbnails()->index(3), Qt::DecorationRole).value<QImage>();
    ASSERT_EQ(gifThumbnail.size(), QSize(1, 1)) << "never enlarged";
    // The mask drops the alpha byte. White is the first frame; the second one would give black.
    EXPECT_EQ(gifThumbnail.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << "the first frame";
    // The first is highlighted, not chosen: the preview still shows what the editor gave.
    EXPECT_EQ(picker.Form().AdvSmoothImageListBox1->currentIndex().row(), 0);
    EXPECT_TRUE(picker.Form().SelectedFile.isEmpty());
    EXPECT_FALSE(picker.Form().imageSelected->HasPicture());
}

TEST_F(Picker, A400By300JpegIsFittedTo107By80WithBordersOf12And11)
{
    const QString photo = writePicture(QStringLiteral("photo.jpg"), {400, 300}, "JPG", QColor(250, 250, 250));
    pickIn(folder.path());
    const QImage thumbnail = picker.Form().Thumbnails()->data(picker.Form().Thumbnails()->index(0), Qt::DecorationRole).value<QImage>();
    // The height limits the scale: 80 / 300 is smaller than 130 / 400. The width becomes 400 x 80
    // / 300 = 106.67, cut to 106 for the thumbnail but rounded to 107 in the tile below.
    EXPECT_EQ(thumbnail.size(), QSize(106, 80)) << "the thumbnail is decoded already shrunk";

    clickThumbnail(0);
    EXPECT_EQ(picker.Form().SelectedFile, photo);
    clickOK();
    EXPECT_FALSE(picker.IsOpen());
    ASSERT_TRUE(picked.has_value());
    const TilePicture& tile = *picked;
    ASSERT_EQ(tile.Image.size(), QSize(130, 80));
    // 130 - 107 leaves 23 columns of border: 0 to 11 on the left and 119 to 129 on the right, with
    // the photo in 12 to 118. Both sides of each edge are checked, so a shift by one column fails.
    EXPECT_EQ(tile.Image.pixel(11, 40), tile.Key) << "12 columns of border on the left";
    // JPEG does not keep colours exactly, so the pixel is compared with the key colour and not
    // with the photo's 250.
    EXPECT_NE(tile.Image.pixel(12, 40), tile.Key);
    EXPECT_NE(tile.Image.pixel(118, 40), tile.Key);
    EXPECT_EQ(tile.Image.pixel(119, 40), tile.Key) << "11 columns on the right";
    EXPECT_EQ(tile.Image.pixel(0, 79), tile.Key);
    EXPECT_EQ(picker.Form().imageSelected->Picture(), tile.Image);
}

TEST_F(Picker, BadFilesShowNoThumbnailAndChoosingOneSaysSo)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QBuffer pngBytes;
    QImage png(10, 10, QImage::Format_RGB32);
    png.fill(Qt::red);
    pngBytes.open(QIODevice::WriteOnly);
    png.save(&pngBytes, "PNG");
    // The last case is a sound PNG under a .jpg name: it must fail too, so the content has to
    // match the ending.
    const Case cases[] = {
        {"bomb.bmp", bombBitmap()},
        {"empty.jpg", QByteArray()},
        {"garbage.gif", QByteArray("GIF89a this is no picture")},
        {"really-a-png.jpg", pngBytes.data()},
    };
    for (const Case& c : cases)
        writeBytes(QString::fromLatin1(c.name), c.bytes);
    const QString good = writeBytes(QStringLiteral("good.gif"), gif());

    pickIn(folder.path());
    TThumbnailModel* model = picker.Form().Thumbnails();
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->FailedCount(), 4);
    // Sorting by kind puts bomb.bmp at row 0, the two .jpg files at 1 and 2, garbage.gif at 3 and
    // good.gif at 4. The loop below relies on this when it takes rows 0 to 3 as the bad ones.
    EXPECT_EQ(model->StateAt(4), TThumbnailModel::Ready) << "good.gif";

    clickThumbnail(4);
    EXPECT_EQ(picker.Form().SelectedFile, good);
    // Kept from the good choice, so that each refused click can be shown to leave the preview
    // alone.
    const QImage preview = picker.Form().imageSelected->Picture();
    for (int row = 0; row < 4; ++row) {
        const QString name = QFileInfo(model->FileAt(row)).fileName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(model->StateAt(row), TThumbnailModel::Failed);
        EXPECT_TRUE(model->data(model->index(row), Qt::DecorationRole).isNull());
        QString line2;
        // Must exist before the click: it ignores a modal window that is already open when it is
        // made, and a dialog that runs its own event loop would hold up the click until answered.
        NextModal answer([&line2](QWidget* dialog) {
            auto* meld = qobject_cast<TfrmMeld*>(dialog);
            ASSERT_NE(meld, nullptr);
            line2 = meld->Label2->text();
            QTest::mouseClick(meld->btn1, Qt::LeftButton);
        }, kEventLimitMs, "TfrmMeld");
        clickThumbnail(row);
        ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.Answered(); }, kEventLimitMs));
        // The second line names the file without its folder.
        EXPECT_EQ(line2, GetLangText(145) + name);
        EXPECT_EQ(picker.Form().SelectedFile, good) << "the good choice stays";
        EXPECT_EQ(picker.Form().imageSelected->Picture(), preview);
    }
    clickOK();
    ASSERT_TRUE(picked.has_value());
}

TEST_F(Picker, AFolderThatCannotBeReadShowsAnEmptyList)
{
    writePicture(QStringLiteral("a.jpg"), {20, 20}, "JPG");
    // Takes away the right to read. Where the user can list the folder all the same, the probe
    // below finds a.jpg and the test is skipped.
    QFile::setPermissions(folder.path(), QFileDevice::WriteOwner);
    if (QDir(folder.path()).entryList(QDir::Files).size() > 0) {
        // Restored before the skip, which leaves the test at once; without these rights the
        // temporary folder could not be cleaned up.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user reads every folder (root)";
    }
    pickIn(folder.path());
    EXPECT_EQ(picker.Form().Thumbnails()->rowCount(), 0);
    // With no file chosen, OK hands back no picture.
    clickOK();
    EXPECT_FALSE(picked.has_value());
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Picker, AFolderThatVanishesLeavesThePickerWorking)
{
    QDir(folder.path()).mkdir(QStringLiteral("stick"));
    const QString stick = QDir(folder.path()).filePath(QStringLiteral("stick"));
    // The number is padded to two digits, so 7 becomes 07.jpg and the order by name is also the
    // order by number: row 3 is 03.jpg.
    for (int i = 0; i < 30; ++i)
        writePicture(QStringLiteral("stick/%1.jpg").arg(i, 2, 10, QLatin1Char('0')), {800, 600}, "JPG");
    pickIn(stick);
    clickThumbnail(3);
    EXPECT_FALSE(picker.Form().SelectedFile.isEmpty());

    // The stick is pulled while the picker shows it.
    ASSERT_TRUE(QDir(stick).removeRecursively());
    {
        NextModal answer([](QWidget* dialog) { QTest::mouseClick(qobject_cast<TfrmMeld*>(dialog)->btn1, Qt::LeftButton); },
                         5000, "TfrmMeld");
        // The row is still listed although its file is gone, so the click has to end in a message.
        clickThumbnail(5);
        ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.Answered(); }, kEventLimitMs));
    }
    clickOK();
    EXPECT_FALSE(picked.has_value()) << "the chosen file is gone: nothing changes";

    // Opens on a folder that no longer exists. The parent held nothing but that folder, so its
    // list is empty.
    pickIn(stick);
    EXPECT_EQ(picker.Form().CurrentFolder, folder.path()) << "its parent is shown instead";
    EXPECT_EQ(picker.Form().Thumbnails()->rowCount(), 0);
    writePicture(QStringLiteral("here.bmp"), {20, 20}, "BMP");
    // here.bmp was written after the list was filled, so the folder is read again.
    picker.Form().LoadFolder();
    waitForThumbnails();
    clickThumbnail(0);
    clickOK();
    EXPECT_TRUE(picked.has_value());
}

TEST_F(Picker, TheFolderTreeChoosesTheFolderShown)
{
    QDir(folder.path()).mkdir(QStringLiteral("holiday"));
    writePicture(QStringLiteral("holiday/beach.jpg"), {40, 30}, "JPG");
    pickIn(folder.path());
    // Empty because the only picture lies one level down.
    EXPECT_EQ(picker.Form().Thumbnails()->rowCount(), 0);

    QTreeView* tree = picker.Form().DirectoryListBox1;
    const QModelIndex holiday = picker.Form().Folders()->index(QDir(folder.path()).filePath(QStringLiteral("holiday")));
    ASSERT_TRUE(holiday.isValid());
    // Opens closed parents and brings the row into view; without this visualRect() could be empty
    // and the click would miss.
    tree->scrollTo(holiday);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(holiday).center());
    EXPECT_EQ(picker.Form().CurrentFolder, QDir(folder.path()).filePath(QStringLiteral("holiday")));
    // The click has replaced the list, so the new thumbnails are waited for in their turn.
    waitForThumbnails();
    EXPECT_EQ(listedNames(), QStringList({"beach.jpg"}));
}

TEST_F(Picker, TheFolderTreeListsFoldersByName)
{
    // Made in an order a directory read does not sort.
    const QStringList made{"tmp", "root", "etc", "boot", "Music", "apps", "zeta", "Bilder"};
    for (const QString& name : made)
        ASSERT_TRUE(QDir(folder.path()).mkdir(name));
    QFileSystemModel* folders = picker.Form().Folders();
    pickIn(folder.path());
    const QModelIndex parent = folders->index(folder.path());
    ASSERT_TRUE(parent.isValid());
    picker.Form().DirectoryListBox1->expand(parent); // as a click on its arrow does
    // QFileSystemModel reads folders in the background, so the rows turn up only some time after
    // the expansion.
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders->rowCount(parent) == made.size(); }, kEventLimitMs));
    // The sort follows the read on the event loop.
    const auto shown = [&] {
        QStringList names;
        for (int row = 0; row < folders->rowCount(parent); ++row)
            names << folders->index(row, 0, parent).data().toString();
        return names;
    };
    // Upper and lower case sort together: Bilder stands between apps and boot. A plain comparison
    // of character codes would put Bilder and Music first.
    const QStringList byName{"apps", "Bilder", "boot", "etc", "Music", "root", "tmp", "zeta"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == byName; }, kEventLimitMs)) << shown().join(' ').toStdString();
}

TEST_F(Picker, CancelChangesNothing)
{
    writePicture(QStringLiteral("a.jpg"), {20, 20}, "JPG");
    pickIn(folder.path());
    clickThumbnail(0);
    QTest::mouseClick(picker.Buttons().Form().ButExit, Qt::LeftButton);
    EXPECT_FALSE(picker.IsOpen());
    // isHidden() tells whether the container itself was hidden; isVisible() would also be false
    // because of a hidden parent.
    EXPECT_TRUE(picker.Buttons().Form().MainBtnContainer->isHidden());
    EXPECT_FALSE(picked.has_value());
}

TEST_F(Picker, AnotherFolderChosenWhileDecodingShowsOnlyItsOwnThumbnails)
{
    QDir(folder.path()).mkdir(QStringLiteral("many"));
    QStringList many;
    // Forty large pictures give the model work that is meant to be still under way when the second
    // list replaces the first.
    for (int i = 0; i < 40; ++i)
        many << writePicture(QStringLiteral("many/%1.jpg").arg(i), {800, 600}, "JPG", Qt::blue);
    const QStringList few = {writePicture(QStringLiteral("a.bmp"), {40, 30}, "BMP", Qt::red),
                             writePicture(QStringLiteral("b.bmp"), {40, 30}, "BMP", Qt::red)};
    TThumbnailModel model;
    // Attached before the first SetFiles(), so no early signal is missed.
    QSignalSpy completed(&model, &TThumbnailModel::completed);
    model.SetFiles(many);
    model.SetFiles(few);
    ASSERT_TRUE(QTest::qWaitFor([&model] { return model.IsComplete(); }, kEventLimitMs));
    // Results of the first folder that come late must not land in the second.
    ASSERT_EQ(model.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const QImage thumbnail = model.data(model.index(row), Qt::DecorationRole).value<QImage>();
        // A late result from the first folder would be blue and of another size. These pictures
        // fit the thumbnail as they are, and BMP keeps colours exactly, so size and red can be
        // compared without tolerance.
        ASSERT_EQ(thumbnail.size(), QSize(40, 30));
        EXPECT_EQ(thumbnail.pixel(20, 15) & 0xFFFFFF, 0xFF0000u);
    }
    EXPECT_EQ(model.ReadyCount(), 2);
    // Only a lower bound: how often the signal comes over two lists is left open.
    EXPECT_GE(completed.count(), 1);
}

// The place list's first entry is read whole in every language, beside the list's arrow.
TEST_F(Picker, TheBuiltInPicturesEntryFitsThePlaceListInEveryLanguage)
{
    QComboBox* places = picker.Form().DriveComboBox1;
    QStyleOptionComboBox option;
    option.initFrom(places);
    option.editable = false;
    // The part of the box left for text once the style has placed the arrow and frame.
    const QRect field = places->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, places);
    const QFontMetrics metrics(places->font());
    for (int language = 0; language < kLanguageCount; ++language) {
        // The language is passed in, so every translation is measured without switching the
        // program's language.
        const QString text = LanguageText(Text::BuiltInPictures, language);
        // Four pixels are kept free: in a field 150 wide, a text of 146 still passes and one of
        // 147 fails.
        EXPECT_LE(metrics.horizontalAdvance(text), field.width() - 4) << text.toStdString();
    }
}

TEST(ReadableDrives, HomeFirstAndOnlyReadableDrives)
{
    const std::vector<ReadableDrive> drives = ReadableDrives();
    // Has to stop the test, since front() on an empty vector is undefined.
    ASSERT_FALSE(drives.empty());
#ifndef Q_OS_WIN
    EXPECT_EQ(drives.front().RootPath, QDir::homePath());
#endif
    for (const ReadableDrive& drive : drives)
        EXPECT_TRUE(QFileInfo(drive.RootPath).isReadable()) << drive.RootPath.toStdString();
    // A path two levels below home must lead to entry 0, whether or not the root of another listed
    // drive contains it too.
    EXPECT_EQ(DriveIndexOf(drives, QDir::homePath() + QStringLiteral("/x/y")), 0);
}

} // namespace
