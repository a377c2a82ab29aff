#pragma once

#include "programs/menu/favouritereader.h"
#include "programs/session/preparedcommand.h"

#include <QDialog>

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
    FavouritesWindow(db::Connection &connection, Dialogs &dialogs, imagelist *icons, int userCode,
                     QWidget *parent = nullptr);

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
    FavouriteReader m_favourites;
    PreparedCommand m_untag;
};
