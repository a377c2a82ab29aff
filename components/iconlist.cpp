/*
 * Keeps pictures in insertion order with a hash from key to position, both grown in append.
 */
#include "components/iconlist.h"

const IconList::Image *IconList::find(const QString &key) const
{
    const int i = indexOf(key);
    return i < 0 ? nullptr : &m_images[static_cast<std::size_t>(i)];
}

bool IconList::append(const QString &key, const QPixmap &picture, const QString &tag)
{
    if (key.isEmpty() || picture.isNull() || m_index.contains(key))
        return false;
    // Counted before the push, so it is the new entry's own index.
    m_index.insert(key, count());
    m_images.push_back(Image{key, picture, tag, QIcon(picture)});
    return true;
}
