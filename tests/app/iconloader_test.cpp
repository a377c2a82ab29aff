/*
 * Loads the application's icons into an image list and examines the pixels: named icons must be
 * drawn, small and different from one another, composites must differ from their background, and
 * unknown keys must get a usable fallback. The fixture fills a new gallery before each of its
 * tests. Images are converted to one pixel format before they are compared, since equal pictures
 * in different formats would not compare as equal. Picture files looked up by name are tested
 * apart, without the gallery.
 */
#include "app/iconloader.h"

#include "components/imagelist.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

// Keys the screens name, and the keys the demo data's option table and tree tables use.
const char *const NamedKeys[] = {"none", "abrir",   "folder",  "favorit", "work",   "task",   "key",
                                 "no",   "materia", "proceso", "reloj",   "menu",   "report", "tool",
                                 "doc",  "lote",    "carpeta", "factura", "remito", "pago"};
// The mixed case is deliberate test data: these names are looked up in the gallery exactly as
// written.
const char *const PictureFiles[] = {"mnu.ico", "Cerrar.bmp", "Renovar.BMP", "Ayuda.bmp"};

// Counts the pixels that are not fully transparent; each comparison adds 1 or 0.
int visiblePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

class IconLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { loadIcons(gallery); }
    imagelist gallery;
};

TEST_F(IconLoaderTest, EveryNamedKeyAndPictureFileIsADrawnSmallIcon)
{
    std::set<QByteArray> seen;
    // A failed ASSERT leaves just this lambda, so the keys that follow are still checked.
    auto check = [&](const QString &key) {
        const IconList::Image *image = gallery.smallicons.find(key);
        ASSERT_NE(image, nullptr) << key.toStdString();
        EXPECT_EQ(image->picture.size(), QSize(16, 16)) << key.toStdString();
        // Loaded icons carry no tag, which tells them from composites made on demand, tagged
        // "tmp".
        EXPECT_TRUE(image->tag.isEmpty()) << key.toStdString();
        const QImage pixels = image->picture.toImage().convertToFormat(QImage::Format_ARGB32);
        // More than 10 of the 256 pixels must show.
        EXPECT_GT(visiblePixels(pixels), 10) << key.toStdString() << " is blank";
        const QByteArray bytes(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes());
        // insert() reports false when the same bytes are already in the set, which means that two
        // keys share one picture.
        EXPECT_TRUE(seen.insert(bytes).second) << key.toStdString() << " looks like another icon";
    };
    for (const char *key : NamedKeys)
        check(QString::fromLatin1(key));
    for (const char *file : PictureFiles)
        check(QString::fromLatin1(file));
}

TEST_F(IconLoaderTest, LoadingTwiceAddsNothing)
{
    const int count = gallery.smallicons.count();
    loadIcons(gallery);
    // Loading again must find the keys present instead of appending second copies.
    EXPECT_EQ(gallery.smallicons.count(), count);
}

TEST_F(IconLoaderTest, CompositesOfLoadedIconsDifferFromTheirBackground)
{
    for (const char *key : {"folder.favorit", "proceso.no", "task.key"}) {
        const QString composite = QString::fromLatin1(key);
        const QImage made = gallery.getpixmap(composite).toImage();
        // getpixmap() has to come first: it builds the composite and stores it under its full key,
        // where find() then sees it.
        EXPECT_EQ(gallery.smallicons.find(composite)->tag, QStringLiteral("tmp")) << key;
        // The part before the dot is the background, so "folder.favorit" is compared with
        // "folder".
        const QImage back = gallery.getpixmap(composite.section(QLatin1Char('.'), 0, 0)).toImage();
        EXPECT_NE(made.convertToFormat(QImage::Format_ARGB32), back.convertToFormat(QImage::Format_ARGB32)) << key;
    }
}

// An option whose icon key the gallery lacks gets the fallback, which must not pass for an
// unchecked box: no hollow outline, the mark is drawn where the box would be empty.
TEST_F(IconLoaderTest, UnknownKeysGetAFallbackThatIsNoEmptyBox)
{
    const QImage none = gallery.getpixmap(QStringLiteral("none")).toImage().convertToFormat(QImage::Format_ARGB32);
    // One missing part is enough: "folder.noicono" gives the plain fallback, not the folder alone.
    for (const char *key : {"noicono", "folder.noicono"})
        EXPECT_EQ(gallery.getpixmap(QString::fromLatin1(key)).toImage().convertToFormat(QImage::Format_ARGB32), none)
            << key;
    // The middle must be nearly opaque and not light, so a mark is visible there.
    const QColor centre = QColor::fromRgba(none.pixel(8, 8));
    EXPECT_GT(centre.alpha(), 200);
    EXPECT_LT(centre.lightness(), 180);
    // These four points must be fully transparent, as an outlined box would have its corners about
    // there.
    for (const QPoint corner : {QPoint(3, 3), QPoint(12, 3), QPoint(3, 12), QPoint(12, 12)})
        EXPECT_EQ(qAlpha(none.pixel(corner)), 0) << corner.x() << "," << corner.y();
}

TEST(PictureFile, NamesMatchWithoutRegardToCaseAndComeAtSeveralSizes)
{
    for (const char *name : {"mnu.ico", "MNU.ICO", "cerrar.bmp", "Renovar.BMP", "renovar.bmp", "AYUDA.BMP"}) {
        const QIcon icon = pictureFile(QString::fromLatin1(name));
        ASSERT_FALSE(icon.isNull()) << name;
        const QList<QSize> sizes = icon.availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(16, 16))) << name;
        EXPECT_TRUE(sizes.contains(QSize(48, 48))) << name;
    }
    // A name must match in full: no text, a missing or different extension and a gallery key each
    // give a null icon.
    for (const char *name : {"", "mnu", "Cerrar.png", "folder"})
        EXPECT_TRUE(pictureFile(QString::fromLatin1(name)).isNull()) << name;
}

} // namespace
