#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <deque>

// Ordered keyed pictures of one small size, each with a tag. Keys are unique; pictures are only
// ever appended, so an index or an entry pointer once given stays valid.
class IconList
{
public:
    struct Image
    {
        QString key;
        QPixmap picture;
        QString tag;
        QIcon icon;
    };

    int count() const { return static_cast<int>(m_images.size()); }
    // Index counted from 0, or -1.
    int indexOf(const QString &key) const { return m_index.value(key, -1); }
    bool contains(const QString &key) const { return m_index.contains(key); }
    // Null when the key is not held.
    const Image *find(const QString &key) const;
    const Image &at(int index) const { return m_images.at(static_cast<std::size_t>(index)); }

    // Refuses an empty key, a key already held and a null picture.
    bool append(const QString &key, const QPixmap &picture, const QString &tag = QString());

private:
    std::deque<Image> m_images;
    QHash<QString, int> m_index;
};
