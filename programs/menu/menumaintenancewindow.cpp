/*
 * Edits the options of one menu in a table and saves them all together. Each row loaded from the
 * database keeps its stored number in OriginalOptRole, and a row without it is new; removal,
 * renumbering, update and insertion all rest on that difference. m_loaded holds the options as
 * last read, both to notice unsaved changes and to find the ones removed. save() checks the
 * numbers, then the menu itself, then loops through other menus, and only then writes, in one
 * transaction that also carries the rights and their audit.
 */
#include "programs/menu/menumaintenancewindow.h"

#include "components/dialogs.h"
#include "components/imagelist.h"
#include "db/command.h"
#include "db/error.h"
#include "db/transaction.h"
#include "programs/menu/rightsaudit.h"
#include "services/session.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Existing options keep their number: rights and favourites hang on it.
constexpr int OriginalOptRole = Qt::UserRole;

// Follows the column order of OptionsSql, as OtherColumn does for OtherOptionsSql.
enum OptionColumn { OptionMenuOpt, OptionMenuOptPrg, OptionMenuOptNom, OptionMenuOptHlp, OptionMenuOptIco };
const QString OptionsSql = QStringLiteral("SELECT [MenuOpt], [MenuOptPrg], [MenuOptNom], [MenuOptHlp], "
                                          "[MenuOptIco] FROM [OPCION] WHERE [MenuCod] = ? ORDER BY "
                                          "[MenuOpt]");

// The options of the other menus, to find the sub-menus that would lead back here.
enum OtherColumn { OtherMenuCod, OtherMenuOptPrg };
// This menu is left out because its stored options are about to be replaced by the ones in the
// table, which save() passes to the loop check separately.
const QString OtherOptionsSql = QStringLiteral("SELECT [MenuCod], [MenuOptPrg] FROM [OPCION] WHERE "
                                               "[MenuCod] <> ?");

// rows() turns text that is not a number into 0, which falls outside this range and is refused
// with the rest.
bool numberInRange(int menuOpt)
{
    return menuOpt >= 1 && menuOpt <= 99;
}

QString outOfRangeText(int menuOpt)
{
    return QStringLiteral("Opción %1: el número de opción debe estar entre 1 y 99; escriba uno libre en su lugar "
                          "(sus permisos y favoritos pasan al nuevo número).")
        .arg(menuOpt);
}

// Compares trimmed texts because save() stores them trimmed; spaces typed at the ends do not count
// as a change.
bool sameRow(const MenuOptionRow &a, const MenuOptionRow &b)
{
    return a.menuOpt == b.menuOpt && a.menuOptPrg.trimmed() == b.menuOptPrg.trimmed() &&
           a.menuOptNom.trimmed() == b.menuOptNom.trimmed() && a.menuOptHlp.trimmed() == b.menuOptHlp.trimmed() &&
           a.menuOptIco.trimmed() == b.menuOptIco.trimmed();
}

} // namespace

MenuMaintenanceWindow::MenuMaintenanceWindow(db::Connection &connection, Dialogs &dialogs, imagelist *icons,
                                             int menuCod, QWidget *parent, RightsAudit *audit)
    : QDialog(parent), m_db(connection), m_dialogs(dialogs), m_menuCod(menuCod), m_audit(audit)
{
    // Only the keys of the small icons are kept, for the check made when saving. Without an image
    // list the set stays empty.
    if (icons) {
        for (int i = 0; i < icons->smallicons.count(); ++i)
            m_iconKeys.insert(icons->smallicons.at(i).key);
    }
    setWindowTitle(QStringLiteral("Mantenimiento del Menú %1").arg(menuCod));
    resize(780, 420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Programa: M o Z seguido del número de menú para un submenú o un menú "
                                                "de tareas; cualquier otro nombre es el módulo que ejecuta la opción."),
                                 this));
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("opciones"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Opción"), QStringLiteral("Programa"), QStringLiteral("Nombre"),
                                        QStringLiteral("Ayuda"), QStringLiteral("Icono")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->setColumnWidth(OptColumn, 60);
    m_table->setColumnWidth(PrgColumn, 100);
    m_table->setColumnWidth(NomColumn, 220);
    m_table->setColumnWidth(HlpColumn, 300);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *add = buttons->addButton(QStringLiteral("&Agregar"), QDialogButtonBox::ActionRole);
    add->setObjectName(QStringLiteral("agregar"));
    QPushButton *remove = buttons->addButton(QStringLiteral("&Quitar"), QDialogButtonBox::ActionRole);
    remove->setObjectName(QStringLiteral("quitar"));
    m_save = buttons->addButton(QStringLiteral("&Grabar"), QDialogButtonBox::ActionRole);
    m_save->setObjectName(QStringLiteral("grabar"));
    QPushButton *close = buttons->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cerrar"));
    layout->addWidget(buttons);

    connect(add, &QPushButton::clicked, this, [this] {
        const int row = addRow();
        // addRow() has already proposed a number, so editing starts at the program.
        m_table->setCurrentCell(row, PrgColumn);
        m_table->editItem(m_table->item(row, PrgColumn));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_table->currentRow() >= 0)
            removeRow(m_table->currentRow());
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &MenuMaintenanceWindow::reject);
    reload();
}

// setItem() deletes the item that was in the cell, and any data kept under a role goes with it.
// That is why the number cell of an existing option must not be rewritten through here once its
// stored number has been set.
void MenuMaintenanceWindow::setCell(int row, int column, const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    m_table->setItem(row, column, item);
}

// The table, m_loaded and m_removedSome are reset together, since hasChanges() compares them with
// one another. Unsaved edits are lost.
void MenuMaintenanceWindow::reload()
{
    m_table->setRowCount(0);
    m_loaded.clear();
    m_removedSome = false;
    try {
        const auto rows = db::Command(m_db, OptionsSql).rows({m_menuCod});
        for (const QVariantList &r : rows) {
            const MenuOptionRow row{r.at(OptionMenuOpt).toInt(), r.at(OptionMenuOptPrg).toString().trimmed(),
                                    r.at(OptionMenuOptNom).toString().trimmed(),
                                    r.at(OptionMenuOptHlp).toString().trimmed(),
                                    r.at(OptionMenuOptIco).toString().trimmed()};
            m_loaded << row;
            const int i = m_table->rowCount();
            m_table->insertRow(i);
            // a number the menus cannot use may be changed, and its rights and favourites go along
            const bool usable = numberInRange(row.menuOpt);
            // A number from 1 to 99 is read-only. One outside it, such as 150, can be edited, and
            // save() then moves the option and its rights to the new number.
            setCell(i, OptColumn, QString::number(row.menuOpt), !usable);
            QTableWidgetItem *opt = m_table->item(i, OptColumn);
            // Has to follow setCell(), which creates the item, and precede setRow(), which
            // recognises an existing option by this value and leaves its number cell alone.
            opt->setData(OriginalOptRole, row.menuOpt);
            if (!usable) {
                opt->setForeground(Qt::red);
                opt->setToolTip(outOfRangeText(row.menuOpt));
            }
            setRow(i, row);
        }
    } catch (const db::Error &e) {
        m_dialogs.error(QStringLiteral("No se pudieron leer las opciones del menú: %1").arg(e.message()));
    }
}

// Reads the table as it stands, without trimming the texts. A number cell that is blank or holds
// "abc" becomes 0, while "150" stays 150; both are left for save() to refuse.
QList<MenuOptionRow> MenuMaintenanceWindow::rows() const
{
    QList<MenuOptionRow> out;
    for (int i = 0; i < m_table->rowCount(); ++i) {
        auto text = [&](int column) {
            const QTableWidgetItem *item = m_table->item(i, column);
            return item ? item->text() : QString();
        };
        bool ok = false;
        const int opt = text(OptColumn).trimmed().toInt(&ok);
        out << MenuOptionRow{ok ? opt : 0, text(PrgColumn), text(NomColumn), text(HlpColumn), text(IcoColumn)};
    }
    return out;
}

// Proposes the number after the highest usable one: with 1, 2 and 5 it gives 6. If 99 is taken it
// looks for the first gap, so 1, 2 and 99 give 3. Returns the index of the new row, which is added
// at the end.
int MenuMaintenanceWindow::addRow()
{
    QSet<int> used;
    int next = 1;
    for (const MenuOptionRow &row : rows()) {
        used.insert(row.menuOpt);
        if (numberInRange(row.menuOpt))
            next = qMax(next, row.menuOpt + 1);
    }
    // past 99, the first number left free
    for (int n = 1; next > 99 && n <= 99; ++n)
        if (!used.contains(n))
            next = n;
    const int i = m_table->rowCount();
    m_table->insertRow(i);
    // With all 99 numbers taken the cell is left blank, which reads as 0 and keeps save() from
    // going on until a usable number is typed.
    setCell(i, OptColumn, next <= 99 ? QString::number(next) : QString());
    setCell(i, PrgColumn, QString());
    setCell(i, NomColumn, QString());
    setCell(i, HlpColumn, QString());
    setCell(i, IcoColumn, QString());
    return i;
}

// Fills a row from the given option. For an option already stored, the number in the row argument
// is ignored; only a new row takes it. An index outside the table does nothing.
void MenuMaintenanceWindow::setRow(int index, const MenuOptionRow &row)
{
    if (index < 0 || index >= m_table->rowCount())
        return;
    QTableWidgetItem *opt = m_table->item(index, OptColumn);
    // An item returns an invalid QVariant for a role never set, which is how new rows are told
    // apart.
    const bool existing = opt && opt->data(OriginalOptRole).isValid();
    if (!existing)
        setCell(index, OptColumn, QString::number(row.menuOpt));
    setCell(index, PrgColumn, row.menuOptPrg);
    setCell(index, NomColumn, row.menuOptNom);
    setCell(index, HlpColumn, row.menuOptHlp);
    setCell(index, IcoColumn, row.menuOptIco);
}

void MenuMaintenanceWindow::removeRow(int index)
{
    if (index < 0 || index >= m_table->rowCount())
        return;
    const QTableWidgetItem *opt = m_table->item(index, OptColumn);
    // Only stored options count. Removing a row that was never saved leaves nothing to write, so
    // it does not by itself count as a change.
    if (opt && opt->data(OriginalOptRole).isValid())
        m_removedSome = true;
    m_table->removeRow(index);
}

bool MenuMaintenanceWindow::hasChanges() const
{
    // Needed besides the comparison: removing the last option and typing the same one again gives
    // equal rows, yet saving would delete the stored option with its rights and insert a new one.
    if (m_removedSome)
        return true;
    const QList<MenuOptionRow> now = rows();
    if (now.size() != m_loaded.size())
        return true;
    // Comparing by position works because rows are loaded in the order of m_loaded and new ones
    // are only added at the end.
    for (qsizetype i = 0; i < now.size(); ++i)
        if (!sameRow(now.at(i), m_loaded.at(i)))
            return true;
    return false;
}

// Returns true only once everything is committed. On a refusal or a database error it shows one
// message and returns false, leaving the table as typed so the user can correct it and try again.
bool MenuMaintenanceWindow::save()
{
    const QList<MenuOptionRow> now = rows();
    const MenuOptionCheck check(m_menuCod, m_iconKeys);
    // refused as typed: "150", "-3" or "abc" never pass for another number
    for (int i = 0; i < now.size(); ++i) {
        if (numberInRange(now.at(i).menuOpt))
            continue;
        m_table->selectRow(i);
        const QTableWidgetItem *opt = m_table->item(i, OptColumn);
        const QVariant original = opt ? opt->data(OriginalOptRole) : QVariant();
        // A stored number left untouched gets the text that explains how to move it. Anything
        // typed is quoted from the cell instead, because "abc" has become 0 in the row and the
        // user would not recognise it.
        if (original.isValid() && original.toInt() == now.at(i).menuOpt)
            m_dialogs.error(outOfRangeText(now.at(i).menuOpt));
        else
            m_dialogs.error(QStringLiteral("Opción \"%1\": el número de opción debe ser un número entre 1 y 99.")
                                .arg(opt ? opt->text().trimmed() : QString()));
        return false;
    }
    QString problem = check.menuProblem(now);
    // The other menus are read only if this menu passes on its own.
    if (problem.isEmpty()) {
        try {
            MenuOptionCheck::MenuLinks others;
            const auto stored = db::Command(m_db, OtherOptionsSql).rows({m_menuCod});
            for (const QVariantList &r : stored) {
                // Collects, for each other menu, the sub-menus its options open; values that are
                // not positive name no menu and are left out.
                const int child = MenuOptionCheck::childMenuAsRead(r.at(OtherMenuOptPrg).toString());
                if (child > 0)
                    others[r.at(OtherMenuCod).toInt()] << child;
            }
            problem = check.loopProblem(now, others);
        } catch (const db::Error &e) {
            m_dialogs.error(QStringLiteral("No se pudieron leer los demás menús: %1").arg(e.message()));
            return false;
        }
    }
    if (!problem.isEmpty()) {
        for (int i = 0; i < now.size(); ++i) {
            // Finds the row at fault from the number at the start of the message. The colon
            // matters: without it "Opción 1" would also match a message about option 12. A message
            // that starts otherwise selects no row.
            if (problem.startsWith(QStringLiteral("Opción %1:").arg(now.at(i).menuOpt))) {
                m_table->selectRow(i);
                break;
            }
        }
        m_dialogs.error(problem);
        return false;
    }

    // Stored numbers whose rows are still in the table. It uses the original number, not the one
    // now shown, so an option moved from 150 to 7 is kept and not taken for a removed one.
    QSet<int> kept;
    for (int i = 0; i < m_table->rowCount(); ++i) {
        const QVariant original = m_table->item(i, OptColumn)->data(OriginalOptRole);
        if (original.isValid())
            kept.insert(original.toInt());
    }
    try {
        db::Transaction work(m_db);
        db::Command deleteRights(m_db, QStringLiteral("DELETE FROM [RIGHTS] WHERE [MenuCod] = ? AND [MenuOpt] = ?"));
        db::Command holders(m_db, QStringLiteral("SELECT [UsuaCod] FROM [RIGHTS] WHERE [MenuCod] = ? AND [MenuOpt] = ?"));
        // every right the saving takes goes to the audit of rights, in this transaction
        auto withdrawAll = [&](int menuOpt) {
            // The holders have to be read before the delete, as afterwards there would be nobody
            // left to record. Without an audit the rights are just deleted.
            if (m_audit)
                for (const QVariantList &row : holders.rows({m_menuCod, menuOpt}))
                    m_audit->record(RightsAudit::Change::Withdrawn, m_menuCod, menuOpt, row.value(0).toInt());
            deleteRights.execute({m_menuCod, menuOpt});
        };
        db::Command deleteOption(m_db, QStringLiteral("DELETE FROM [OPCION] WHERE [MenuCod] = ? AND [MenuOpt] = ?"));
        // Removals go first so that their numbers are free: removing option 3 and adding a new 3
        // in the same saving would otherwise meet the old row, or delete the new one.
        for (const MenuOptionRow &old : std::as_const(m_loaded)) {
            if (kept.contains(old.menuOpt))
                continue;
            // a removed option takes its rights along, so a later option with its number starts clean
            withdrawAll(old.menuOpt);
            deleteOption.execute({m_menuCod, old.menuOpt});
        }
        db::Command update(m_db, QStringLiteral("UPDATE [OPCION] SET [MenuOptPrg] = ?, [MenuOptNom] = ?, "
                                                "[MenuOptHlp] = ?, [MenuOptIco] = ? WHERE [MenuCod] = ? AND "
                                                "[MenuOpt] = ?"));
        db::Command insert(m_db, QStringLiteral("INSERT INTO [OPCION] ([MenuCod], [MenuOpt], [MenuOptPrg], "
                                                "[MenuOptNom], [MenuOptHlp], [MenuOptIco]) VALUES (?, ?, ?, ?, ?, ?)"));
        db::Command renumberOption(m_db, QStringLiteral("UPDATE [OPCION] SET [MenuOpt] = ? WHERE [MenuCod] = ? AND "
                                                        "[MenuOpt] = ?"));
        db::Command renumberRights(m_db, QStringLiteral("UPDATE [RIGHTS] SET [MenuOpt] = ? WHERE [MenuCod] = ? AND "
                                                        "[MenuOpt] = ?"));
        // the supervisor keeps the right to every option, new ones included
        db::Command grant(m_db, QStringLiteral("INSERT INTO [RIGHTS] ([UsuaCod], [MenuCod], [MenuOpt], [MenuTag]) "
                                               "VALUES (1, ?, ?, 0)"));
        for (int i = 0; i < now.size(); ++i) {
            const MenuOptionRow &row = now.at(i);
            // The placeholders are positional: the update takes these four before the menu and
            // option numbers, the insert after them.
            const QVariantList values = {row.menuOptPrg.trimmed(), row.menuOptNom.trimmed(), row.menuOptHlp.trimmed(),
                                         row.menuOptIco.trimmed()};
            const QVariant original = m_table->item(i, OptColumn)->data(OriginalOptRole);
            if (original.isValid()) {
                if (original.toInt() != row.menuOpt) {
                    // Rights already stored under the new number are cleared before the option's
                    // own rights move there, so the two sets do not mix. Since only numbers
                    // outside 1 to 99 can be edited, and they must end inside it, no move lands on
                    // a number that another row has yet to leave.
                    withdrawAll(row.menuOpt);
                    renumberOption.execute({row.menuOpt, m_menuCod, original});
                    renumberRights.execute({row.menuOpt, m_menuCod, original});
                }
                // Looks the option up by its new number, so it has to run after the renumbering.
                update.execute(values + QVariantList{m_menuCod, row.menuOpt});
            } else {
                // rights left behind by an option deleted elsewhere must not pass to the new one
                withdrawAll(row.menuOpt);
                insert.execute(QVariantList{m_menuCod, row.menuOpt} + values);
                // Comes after withdrawAll(), which would otherwise take this right away again.
                grant.execute({m_menuCod, row.menuOpt});
                if (m_audit)
                    m_audit->record(RightsAudit::Change::Granted, m_menuCod, row.menuOpt, SupervisorCode);
            }
        }
        work.commit();
    } catch (const db::Error &e) {
        m_dialogs.error(QStringLiteral("No se grabaron los cambios del menú %1: %2").arg(m_menuCod).arg(e.message()));
        return false;
    }
    // Reading again gives the inserted rows their stored number and clears the record of changes.
    // Without it a second save would treat those rows as new and insert them again.
    reload();
    return true;
}

// Qt brings the Escape key and the window's close button here as well as the Cerrar button, so
// each of them asks before unsaved changes are dropped.
void MenuMaintenanceWindow::reject()
{
    if (hasChanges() &&
        !m_dialogs.question(QStringLiteral("Hay cambios sin grabar. ¿Cierra sin grabarlos?"), QStringLiteral("ZEL")))
        return;
    QDialog::reject();
}
