#include "app/iconloader.h"

#include "components/imagelist.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// Resources of a static library are registered only when asked for, outside any namespace.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

struct Picture
{
    const char *name;
    const char *drawing;
};

// The screens name these files; our drawings stand in for them.
constexpr Picture Pictures[] = {
    {"mnu.ico", ":/pictures/mnu.svg"},
    {"Cerrar.bmp", ":/pictures/cerrar.svg"},
    {"Renovar.BMP", ":/pictures/renovar.svg"},
    {"Ayuda.bmp", ":/pictures/ayuda.svg"},
};

void ensureResources()
{
    static const bool done = [] {
        initIconResources();
        return true;
    }();
    (void)done;
}

QImage render(const QString &drawing, int size)
{
    QSvgRenderer renderer(drawing);
    if (!renderer.isValid())
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

const Picture *findPicture(const QString &name)
{
    for (const Picture &p : Pictures)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace

void loadIcons(imagelist &gallery)
{
    ensureResources();
    const int size = gallery.iconSize().width();
    // Every drawing in the folder is a key, so adding an icon needs no code.
    const QDir folder(QStringLiteral(":/icons"));
    for (const QString &file : folder.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        gallery.loadimage(file.chopped(4), render(folder.filePath(file), size));
    for (const Picture &p : Pictures)
        gallery.loadimage(QString::fromLatin1(p.name), render(QString::fromLatin1(p.drawing), size));
}

QIcon pictureFile(const QString &name)
{
    ensureResources();
    const Picture *picture = findPicture(name);
    if (!picture)
        return QIcon();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        const QImage image = render(QString::fromLatin1(picture->drawing), size);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
