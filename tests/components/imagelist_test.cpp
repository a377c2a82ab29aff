/*
 * Checks a gallery of small icons that are stored by key and can be combined, where a key such as
 * "folder.favorit" asks for the second picture laid over the first. The fixture loads a fallback,
 * a base and an overlay, so most tests start from three entries and judge a call by whether that
 * count moves. Composites are built on first request and then kept in the same list as the loaded
 * pictures. Lookups that cannot be resolved return the fallback icon, and loads that fail leave
 * the list alone.
 */
#include "components/imagelist.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage solid(QColor colour, QSize size = {16, 16})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A mark in the middle on a field of the mask colour.
QImage mark(QColor field)
{
    QImage image = solid(field);
    // The mark covers pixels 6 to 9 both ways, so (7, 7) lies on it while (0, 0) lies on the
    // field.
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

QColor pixelOf(const QIcon &icon, int x, int y)
{
    return icon.pixmap(16, 16).toImage().pixelColor(x, y);
}

class ImageListTest : public ::testing::Test
{
protected:
    // The overlay's field uses the gallery's own mask colour; with another colour the base would
    // not show through it.
    void SetUp() override
    {
        gallery.loadimage(QStringLiteral("none"), solid(Qt::gray));
        gallery.loadimage(QStringLiteral("folder"), solid(Qt::red));
        gallery.loadimage(QStringLiteral("favorit"), mark(gallery.maskColor()));
    }
    imagelist gallery;
};

TEST_F(ImageListTest, CompositeIsBuiltOnceWithTagTmpAndTheMaskShowingTheBackground)
{
    ASSERT_EQ(gallery.smallicons.count(), 3);
    const QIcon first = gallery.getimage(QStringLiteral("folder.favorit"));
    ASSERT_EQ(gallery.smallicons.count(), 4);
    // The "tmp" tag sets a composite built on demand apart from a loaded picture, whose tag stays
    // empty.
    const IconList::Image *made = gallery.smallicons.find(QStringLiteral("folder.favorit"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->tag, QStringLiteral("tmp"));
    EXPECT_EQ(gallery.smallicons.find(QStringLiteral("folder"))->tag, QString());
    EXPECT_EQ(pixelOf(first, 0, 0), QColor(Qt::red));
    EXPECT_EQ(pixelOf(first, 7, 7), QColor(Qt::blue));

    const QIcon second = gallery.getimage(QStringLiteral("folder.favorit"));
    EXPECT_EQ(gallery.smallicons.count(), 4);
    // Copies of one QIcon share a cache key, so equal keys show that the stored icon came back and
    // nothing was drawn again.
    EXPECT_EQ(second.cacheKey(), first.cacheKey());
}

TEST_F(ImageListTest, UnresolvableKeysGiveNoneAndAddNothing)
{
    // The fallback is recognised by its cache key, which tells it from any icon built for the
    // request.
    const qint64 none = gallery.getimage(QStringLiteral("none")).cacheKey();
    // Both halves must already be in the list. "folder.favorit.favorit" is cut into "folder" and
    // "favorit.favorit", and the second is no key, so composites do not nest this way.
    for (const char *key :
         {"folder.missing", "missing.folder", "missing", "folder.", ".favorit", "folder.favorit.favorit", ""}) {
        EXPECT_EQ(gallery.getimage(QString::fromUtf8(key)).cacheKey(), none) << key;
        EXPECT_EQ(gallery.smallicons.count(), 3) << key;
        EXPECT_FALSE(gallery.existsimage(QString::fromUtf8(key))) << key;
    }
}

TEST_F(ImageListTest, SplitsAtTheFirstPointOnly)
{
    // The overlay's own key contains a point. "folder.b.c" therefore resolves only as "folder"
    // plus "b.c"; a cut at the last point would look for "folder.b", which does not exist.
    gallery.overlay(QStringLiteral("folder"), QStringLiteral("favorit"), QStringLiteral("b.c"));
    ASSERT_TRUE(gallery.existsimage(QStringLiteral("b.c")));
    gallery.getimage(QStringLiteral("folder.b.c"));
    EXPECT_TRUE(gallery.existsimage(QStringLiteral("folder.b.c")));
    EXPECT_EQ(gallery.smallicons.find(QStringLiteral("folder.b.c"))->tag, QStringLiteral("tmp"));
}

TEST_F(ImageListTest, OverlayNeverRebuildsAnExistingKeyNorBuildsFromMissingSources)
{
    const qint64 folder = gallery.getimage(QStringLiteral("folder")).cacheKey();
    // Both sources exist here, so the only reason to do nothing is that the target key is taken.
    gallery.overlay(QStringLiteral("none"), QStringLiteral("favorit"), QStringLiteral("folder"));
    EXPECT_EQ(gallery.smallicons.count(), 3);
    EXPECT_EQ(gallery.getimage(QStringLiteral("folder")).cacheKey(), folder);
    EXPECT_EQ(gallery.smallicons.find(QStringLiteral("folder"))->tag, QString());

    gallery.overlay(QStringLiteral("folder"), QStringLiteral("missing"), QStringLiteral("x"));
    gallery.overlay(QStringLiteral("missing"), QStringLiteral("favorit"), QStringLiteral("y"));
    EXPECT_EQ(gallery.smallicons.count(), 3);

    gallery.overlay(QStringLiteral("folder"), QStringLiteral("favorit"), QStringLiteral("mine"));
    // The second request for "mine" is ignored although its sources differ, so the corner stays
    // red and does not turn gray.
    gallery.overlay(QStringLiteral("none"), QStringLiteral("none"), QStringLiteral("mine"));
    EXPECT_EQ(pixelOf(gallery.getimage(QStringLiteral("mine")), 0, 0), QColor(Qt::red));
}

TEST_F(ImageListTest, LoadFailuresAreSilentAndAddNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    QFile badSvg(dir.filePath(QStringLiteral("bad.svg")));
    ASSERT_TRUE(badSvg.open(QIODevice::WriteOnly));
    badSvg.write("<svg");
    badSvg.close();

    // The calls cover a missing file, a file that is no picture, broken SVG, an empty path, a null
    // image, an empty key and a key already in use. In the last case the first picture is kept.
    gallery.loadimage(QStringLiteral("a"), dir.filePath(QStringLiteral("missing.png")));
    gallery.loadimage(QStringLiteral("b"), junk.fileName());
    gallery.loadimage(QStringLiteral("c"), badSvg.fileName());
    gallery.loadimage(QStringLiteral("d"), QString());
    gallery.loadimage(QStringLiteral("e"), QImage());
    gallery.loadimage(QString(), solid(Qt::green));
    gallery.loadimage(QStringLiteral("folder"), solid(Qt::green));
    EXPECT_EQ(gallery.smallicons.count(), 3);
    EXPECT_EQ(pixelOf(gallery.getimage(QStringLiteral("folder")), 3, 3), QColor(Qt::red));
}

TEST_F(ImageListTest, LoadsPictureFilesAtTheIconSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("big.png"));
    // The source is larger than the icon size, so the size check below proves that it was scaled
    // down.
    ASSERT_TRUE(solid(Qt::green, {48, 48}).save(png));
    const QString svg = dir.filePath(QStringLiteral("dot.svg"));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
               "<rect x='0' y='0' width='16' height='16' fill='#00ff00'/></svg>");
    // Closing writes the buffered text to disk, so that loadimage finds the complete file.
    file.close();

    gallery.loadimage(QStringLiteral("png"), png);
    gallery.loadimage(QStringLiteral("svg"), svg);
    ASSERT_EQ(gallery.smallicons.count(), 5);
    for (const char *key : {"png", "svg"}) {
        const IconList::Image *image = gallery.smallicons.find(QString::fromUtf8(key));
        ASSERT_NE(image, nullptr) << key;
        EXPECT_EQ(image->picture.size(), QSize(16, 16)) << key;
        EXPECT_EQ(image->picture.toImage().pixelColor(8, 8), QColor(Qt::green)) << key;
        EXPECT_EQ(image->tag, QString());
    }
    // Indexes start at 0 and follow the order of loading: three from the fixture, then png at 3
    // and svg at 4.
    EXPECT_EQ(gallery.smallicons.indexOf(QStringLiteral("svg")), 4);
}

TEST(ImageList, WithoutNoneAnUnknownKeyGivesAnEmptyIcon)
{
    // No "none" has been loaded here, so there is no fallback to return and the results are null.
    imagelist gallery;
    EXPECT_TRUE(gallery.getimage(QStringLiteral("x")).isNull());
    EXPECT_TRUE(gallery.getpixmap(QStringLiteral("x")).isNull());
    EXPECT_EQ(gallery.resolve(QStringLiteral("x")), nullptr);
}

} // namespace
