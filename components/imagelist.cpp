/*
 * Turns picture files and images in memory into icons of one size, each stored once under its key;
 * the first picture loaded under a key stays. Lookups go through resolve, which tries the key
 * itself, then a composite that overlay builds from two keys already held, then "none". A
 * composite is stored under its full key, so a later request finds it directly, and asking for an
 * icon can therefore add to the list.
 */
#include "components/imagelist.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace {

const QString NoneKey = QStringLiteral("none");
const QString CompositeKey = QStringLiteral("tmp");

} // namespace

imagelist::imagelist() = default;

void imagelist::loadimage(const QString &_clave, const QString &_archivo)
{
    if (_clave.isEmpty() || existsimage(_clave))
        return;
    const QString suffix = QFileInfo(_archivo).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
        // Drawn at the icon size, so that lines stay sharp instead of being scaled down.
        QSvgRenderer renderer(_archivo);
        if (!renderer.isValid())
            return;
        QImage picture(m_size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter);
        painter.end();
        smallicons.append(_clave, QPixmap::fromImage(picture));
        return;
    }
    QImageReader reader(_archivo);
    QImage picture = reader.read();
    if (picture.isNull())
        return;
    loadimage(_clave, picture);
}

void imagelist::loadimage(const QString &_clave, const QImage &picture)
{
    if (_clave.isEmpty() || picture.isNull() || existsimage(_clave))
        return;
    // The aspect ratio is not kept: a 32 by 16 picture is squeezed to 16 by 16, so every stored
    // picture covers the whole icon.
    QImage sized = picture.size() == m_size ? picture
                                            : picture.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    smallicons.append(_clave, QPixmap::fromImage(sized));
}

void imagelist::overlay(const QString &imagenfondo, const QString &imagenfrente, const QString &nuevaimagen)
{
    if (existsimage(nuevaimagen))
        return;
    const IconList::Image *back = smallicons.find(imagenfondo);
    const IconList::Image *front = smallicons.find(imagenfrente);
    if (!back || !front)
        return;

    // Converted to a format that is not premultiplied, so that each pixel holds its plain colour
    // and can be compared with the mask directly.
    QImage top = front->picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = m_mask.rgb() & 0x00ffffff;
    for (int y = 0; y < top.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(top.scanLine(y));
        for (int x = 0; x < top.width(); ++x) {
            // Only fully opaque pixels of the mask colour are cleared; a half-transparent one is
            // drawn as it is.
            if ((line[x] & 0x00ffffff) == mask && qAlpha(line[x]) == 255)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    QImage composite = back->picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&composite);
    painter.drawImage(composite.rect(), top);
    painter.end();
    smallicons.append(nuevaimagen, QPixmap::fromImage(composite), CompositeKey);
}

const IconList::Image *imagelist::resolve(const QString &clave)
{
    if (const IconList::Image *image = smallicons.find(clave))
        return image;
    // The first point splits the key: "a.b.c" gives "a" and "b.c", and "b.c" must already be held,
    // since the parts are not built in turn.
    const qsizetype point = clave.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        const QString back = clave.left(point);
        const QString front = clave.mid(point + 1);
        if (existsimage(back) && existsimage(front)) {
            overlay(back, front, clave);
            if (const IconList::Image *image = smallicons.find(clave))
                return image;
        }
    }
    return smallicons.find(NoneKey);
}

QIcon imagelist::getimage(const QString &clave)
{
    const IconList::Image *image = resolve(clave);
    return image ? image->icon : QIcon();
}

QPixmap imagelist::getpixmap(const QString &clave)
{
    const IconList::Image *image = resolve(clave);
    return image ? image->picture : QPixmap();
}

bool imagelist::existsimage(const QString &clave) const
{
    return smallicons.contains(clave);
}
