#pragma once

#include "components/iconlist.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// The icon gallery: small icons under text keys, plus composites "background.foreground" built
// on first use and kept with the tag "tmp". Failures are silent: a picture that cannot be read,
// a key already loaded or a missing source simply add nothing.
class imagelist
{
public:
    imagelist();

    IconList smallicons;

    void loadimage(const QString &_clave, const QString &_archivo);
    // Same, from a picture already in memory; scaled to the icon size.
    void loadimage(const QString &_clave, const QImage &picture);
    void overlay(const QString &imagenfondo, const QString &imagenfrente, const QString &nuevaimagen);
    // Icon of the key, building the composite when needed, else the icon "none" (empty when even
    // "none" is missing).
    QIcon getimage(const QString &clave);
    bool existsimage(const QString &clave) const;

    // What getimage resolves to, for views that want the picture or the entry itself.
    QPixmap getpixmap(const QString &clave);
    const IconList::Image *resolve(const QString &clave);

    QSize iconSize() const { return m_size; }
    // Pixels of this colour in a foreground let the background show.
    QColor maskColor() const { return m_mask; }

private:
    QSize m_size{16, 16};
    QColor m_mask{255, 0, 255};
};
