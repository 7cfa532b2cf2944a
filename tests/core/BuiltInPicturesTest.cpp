// The built-in pictures of the two libraries: the first fill, which places hold their own,
// and a replaced one brought back, in memory and through the stored files.
#include "ConfigFixture.h"

#include "core/BuiltInPictures.h"
#include "core/LoadSave.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QImage photo(QRgb colour)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The places of `list` that do not hold their own built-in picture.
std::vector<int> replacedSlots(const PictureList& list, PictureLibrary library)
{
    std::vector<int> replaced;
    for (int slot = 0; slot < list.Count(); ++slot)
        if (!BuiltInPictures::HoldsOwn(list, library, slot))
            replaced.push_back(slot);
    return replaced;
}

const PictureLibrary kLibraries[] = {PictureLibrary::Rooms, PictureLibrary::Devices};

TEST(BuiltInPictures, AnEmptyLibraryGetsThe32PicturesEachKeyedByItsBottomLeftPixel)
{
    for (PictureLibrary library : kLibraries) {
        SCOPED_TRACE(static_cast<int>(library));
        PictureList list;
        EXPECT_TRUE(BuiltInPictures::FillEmpty(list, library));
        ASSERT_EQ(list.Count(), BuiltInPictures::kCount);
        for (int slot = 0; slot < list.Count(); ++slot) {
            const TilePicture& held = list.At(slot);
            EXPECT_EQ(held.Image.size(), QSize(kPictureWidth, kPictureHeight));
            EXPECT_EQ(held.Key, held.Image.pixel(0, kPictureHeight - 1)) << slot;
            EXPECT_TRUE(BuiltInPictures::HoldsOwn(list, library, slot)) << slot;
        }
        EXPECT_TRUE(replacedSlots(list, library).empty());

        // A library that holds pictures is the user's: never filled over.
        PictureList own;
        own.Add(photo(qRgb(1, 2, 3)));
        EXPECT_FALSE(BuiltInPictures::FillEmpty(own, library));
        EXPECT_EQ(own.Count(), 1);
    }
    // The two sets differ, and within a set the places differ.
    EXPECT_NE(BuiltInPictures::Image(PictureLibrary::Rooms, 0), BuiltInPictures::Image(PictureLibrary::Devices, 0));
    EXPECT_NE(BuiltInPictures::Image(PictureLibrary::Rooms, 0), BuiltInPictures::Image(PictureLibrary::Rooms, 1));
}

TEST(BuiltInPictures, AReplacedPlaceIsFoundAndBroughtBackAsItWasShipped)
{
    PictureList list;
    BuiltInPictures::FillEmpty(list, PictureLibrary::Devices);
    const QByteArray shipped = list.Serialize();

    list.Replace(9, photo(qRgb(200, 120, 40)));
    // The same pixels with another transparent colour are drawn otherwise: the user's too.
    const TilePicture own12 = BuiltInPictures::Picture(PictureLibrary::Devices, 12);
    list.Replace(12, own12.Image, qRgb(1, 2, 3));
    EXPECT_EQ(replacedSlots(list, PictureLibrary::Devices), (std::vector<int>{9, 12}));
    // Another library's picture at a place is no picture of this place either.
    EXPECT_FALSE(BuiltInPictures::HoldsOwn(list, PictureLibrary::Rooms, 0));

    EXPECT_TRUE(BuiltInPictures::Restore(list, PictureLibrary::Devices, 9));
    EXPECT_TRUE(BuiltInPictures::Restore(list, PictureLibrary::Devices, 12));
    EXPECT_TRUE(replacedSlots(list, PictureLibrary::Devices).empty());
    EXPECT_EQ(list.Serialize(), shipped) << "every byte as the first fill wrote it";

    // Another built-in picture may go to a place too; the place is then not its own.
    EXPECT_TRUE(BuiltInPictures::PutBuiltIn(list, PictureLibrary::Devices, 3, 30));
    EXPECT_EQ(list.At(3).Image, BuiltInPictures::Image(PictureLibrary::Devices, 30));
    EXPECT_EQ(replacedSlots(list, PictureLibrary::Devices), (std::vector<int>{3}));
}

TEST(BuiltInPictures, PlacesAndPicturesThatDoNotExistChangeNothing)
{
    PictureList list;
    BuiltInPictures::FillEmpty(list, PictureLibrary::Rooms);
    list.Replace(4, photo(qRgb(9, 9, 9)));
    const QByteArray before = list.Serialize();
    const struct {
        int slot, from;
    } cases[] = {{-1, -1}, {32, -1}, {1000, -1}, {4, 32}, {4, -7}, {4, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " from " << c.from);
        if (c.from == -1)
            EXPECT_FALSE(BuiltInPictures::Restore(list, PictureLibrary::Rooms, c.slot));
        else
            EXPECT_FALSE(BuiltInPictures::PutBuiltIn(list, PictureLibrary::Rooms, c.slot, c.from));
        EXPECT_EQ(list.Serialize(), before);
    }
    EXPECT_TRUE(BuiltInPictures::Picture(PictureLibrary::Rooms, 32).Image.isNull());
    // A short library (an earlier program's file) has no place 20 to bring back.
    PictureList shortList;
    shortList.Add(photo(qRgb(5, 5, 5)));
    EXPECT_FALSE(BuiltInPictures::Restore(shortList, PictureLibrary::Rooms, 20));
    EXPECT_EQ(shortList.Count(), 1);
    EXPECT_EQ(replacedSlots(shortList, PictureLibrary::Rooms), (std::vector<int>{0}));
}

class BuiltInPicturesOnDisk : public ConfigFixture {};

// Brought back, saved and read again: the library files are whole, the place holds its own
// picture again, the other places and the items' own pictures are as they were.
TEST_F(BuiltInPicturesOnDisk, ARestoredPlaceIsSavedAsAValidLibraryFile)
{
    QByteArray customBefore;
    {
        TLoadSave store(dir.path());
        BuiltInPictures::FillEmpty(store.RuimteImageList, PictureLibrary::Rooms);
        BuiltInPictures::FillEmpty(store.AppImageList, PictureLibrary::Devices);
        store.RuimteImageList.Replace(9, photo(qRgb(200, 120, 40)));
        store.AppImageList.Replace(0, photo(qRgb(10, 20, 30)));
        // A room took the photo: its own copy is not the library's to bring back.
        store.Rooms[0].Name = QStringLiteral("Hall");
        store.Rooms[0].ImageIndex = store.CustomRuimteImageList.Add(store.RuimteImageList.At(9).Image);
        ASSERT_TRUE(store.SaveAll().empty());
        customBefore = store.CustomRuimteImageList.Serialize();
    }
    QByteArray devicesBefore;
    {
        TLoadSave store(dir.path());
        ASSERT_TRUE(store.LoadProblems.empty());
        EXPECT_EQ(replacedSlots(store.RuimteImageList, PictureLibrary::Rooms), (std::vector<int>{9}));
        devicesBefore = store.AppImageList.Serialize();
        ASSERT_TRUE(BuiltInPictures::Restore(store.RuimteImageList, PictureLibrary::Rooms, 9));
        ASSERT_TRUE(store.SaveAll().empty());
    }
    TLoadSave store(dir.path());
    EXPECT_TRUE(store.LoadProblems.empty());
    ASSERT_EQ(store.RuimteImageList.Count(), 32);
    EXPECT_TRUE(replacedSlots(store.RuimteImageList, PictureLibrary::Rooms).empty());
    EXPECT_EQ(store.AppImageList.Serialize(), devicesBefore);
    EXPECT_EQ(store.CustomRuimteImageList.Serialize(), customBefore);
    EXPECT_EQ(store.Rooms[0].ImageIndex, 0);

    // The file itself: a valid list of 32, byte for byte the shipped library again.
    QFile file(store.FilePath(QString::fromLatin1(kRuimteImageListFileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    PictureList read;
    QString error;
    ASSERT_TRUE(read.Deserialize(bytes, &error)) << error.toStdString();
    PictureList shipped;
    BuiltInPictures::FillEmpty(shipped, PictureLibrary::Rooms);
    EXPECT_EQ(bytes, shipped.Serialize());
}

} // namespace
