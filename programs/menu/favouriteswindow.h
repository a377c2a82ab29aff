#pragma once

#include "programs/menu/favouritestore.h"

#include <QDialog>

#include <memory>

namespace db {
class Connection;
}
class Dialogs;
class imagelist;
class QListWidget;
class QPushButton;

// The user's favourites, where the user removes the ones no longer wanted.
class FavouritesWindow : public QDialog
{
    Q_OBJECT
public:
    // With `store`, the window reads and removes through the caller's statements, prepared once.
    FavouritesWindow(db::Connection &connection, Dialogs &dialogs, imagelist *icons, int userCode,
                     QWidget *parent = nullptr, FavouriteStore *store = nullptr);

    QListWidget *list() const { return m_list; }
    QPushButton *removeButton() const { return m_remove; }
    // Removes the selected favourite after asking; whether one was removed.
    bool removeSelected();
    void reload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Connection &m_db;
    Dialogs &m_dialogs;
    imagelist *m_icons;
    int m_userCode;
    QListWidget *m_list = nullptr;
    QPushButton *m_remove = nullptr;
    std::unique_ptr<FavouriteStore> m_ownStore;
    FavouriteStore *m_store = nullptr;
};
