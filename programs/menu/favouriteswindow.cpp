/*
 * Shows a user's favourites in a list and removes the selected one, by button or by the Delete
 * key. Both ways go through removeSelected(), which asks, clears the mark inside a transaction and
 * then reloads the list from the database. The statements come from the caller's store, or from
 * one the window creates and owns when none is given.
 */
#include "programs/menu/favouriteswindow.h"

#include "components/dialogs.h"
#include "components/imagelist.h"
#include "db/command.h"
#include "db/error.h"
#include "db/transaction.h"
#include "services/menukeys.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int MenuCodRole = Qt::UserRole;
constexpr int MenuOptRole = Qt::UserRole + 1;

} // namespace

// m_ownStore is declared before m_store in the class and so is initialised first; swapping the two
// declarations would make m_store read a pointer not yet set.
FavouritesWindow::FavouritesWindow(db::Connection &connection, Dialogs &dialogs, imagelist *icons, int userCode,
                                   QWidget *parent, FavouriteStore *store)
    : QDialog(parent), m_db(connection), m_dialogs(dialogs), m_icons(icons), m_userCode(userCode),
      m_ownStore(store ? nullptr : std::make_unique<FavouriteStore>(connection)),
      m_store(store ? store : m_ownStore.get())
{
    setWindowTitle(QStringLiteral("Favoritos"));
    resize(420, 360);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Opciones favoritas del usuario. Seleccione una y pulse \"Quitar\" "
                                                "(o Supr) para quitarla de Favoritos."),
                                 this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("favoritos"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list);

    auto *buttons = new QDialogButtonBox(this);
    m_remove = buttons->addButton(QStringLiteral("&Quitar"), QDialogButtonBox::ActionRole);
    m_remove->setObjectName(QStringLiteral("quitar"));
    QPushButton *close = buttons->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cerrar"));
    layout->addWidget(buttons);

    connect(m_remove, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_remove->setEnabled(row >= 0); });
    // The list has the focus when keys are pressed in it, so the window sees its Delete key only
    // through this filter.
    m_list->installEventFilter(this);
    reload();
}

// The list is emptied before reading, so after a failed read it stays empty instead of showing old
// rows.
void FavouritesWindow::reload()
{
    m_list->clear();
    try {
        for (const Favourite &f : m_store->read(m_userCode)) {
            // Giving the list as parent already appends the item; no addItem() is needed.
            auto *item = new QListWidgetItem(f.menuOptNom.trimmed(), m_list);
            item->setData(MenuCodRole, f.menuCod);
            item->setData(MenuOptRole, f.menuOpt);
            if (m_icons)
                item->setIcon(m_icons->getimage(menukeys::defaultIcon(menukeys::optionKind(f.menuOptPrg))));
        }
    } catch (const db::Error &e) {
        m_dialogs.error(QStringLiteral("No se pudieron leer los favoritos: %1").arg(e.message()));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // Set by hand because currentRowChanged does not fire when the current row was -1 and stays
    // so, as when the window opens without favourites.
    m_remove->setEnabled(m_list->currentRow() >= 0);
}

bool FavouritesWindow::removeSelected()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return false;
    if (!m_dialogs.question(QStringLiteral("Quitar de Favoritos?"), QStringLiteral("ZEL")))
        return false;
    try {
        db::Transaction work(m_db);
        // Tag 0 clears only the mark; the right itself stays with the user.
        m_store->setTag(m_userCode, item->data(MenuCodRole).toInt(), item->data(MenuOptRole).toInt(), 0);
        work.commit();
    } catch (const db::Error &e) {
        m_dialogs.error(QStringLiteral("No se pudo quitar el favorito: %1").arg(e.message()));
        return false;
    }
    // Taken before reload(), which moves the selection to the first row. Removing the last of
    // three (row 2) leaves two, and qMin(2, 1) selects the new last one.
    const int row = m_list->currentRow();
    reload();
    if (m_list->count() > 0)
        m_list->setCurrentRow(qMin(row, m_list->count() - 1));
    return true;
}

bool FavouritesWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        removeSelected();
        // The key counts as handled even if nothing was removed, so the list does not process it
        // again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
