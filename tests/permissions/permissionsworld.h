#pragma once

#include "components/treecontrol.h"
#include "services/menukeys.h"
#include "menutree/menustack.h"
#include "permissions/userkey.h"
#include "permissions/wvzel2events.h"
#include "permissions/wvzel2panel.h"
#include "permissions/wvzel2statements.h"
#include "services/rights.h"
#include "tests/support/screen/menuscreenworld.h"

#include <sqlite3.h>
#include <stdexcept>

// The menu and users every permissions test starts from (the rows; the tables are MenuTablesSql):
//   menu 1: Ventas (M2), Compras (m0003, icon tool), Tareas (Z4: a task menu, not shown at the top),
//           Opción uno (WORK1, not shown at the top)
//   menu 2 Ventas: Facturación (M20), Listado (VLIST, icon report), Cierre (Z21)
//   menu 20 Facturación: Remitos (M23), Factura (VFAC);  menu 23 Remitos: Remito (VREM)
//   menu 21 Cierre: Arqueo (ARQ);  menu 3 Compras: Órdenes (CORD);  menu 4: Tarea (TAREA1)
// Users, in an order of names unlike the order of codes: 1 SUPERVISOR, 2 zeta, 3 alfa, 8 mario are
// active; 4 withdrawn in the past, 5 withdrawn in the future, 6 without a name, 0 "cero", and the
// codes no key can carry (1000, 32000, -3) must never be listed.
// Listado (2,2) is held by 1, 3 (a favourite), 8 and by every user that must not be listed.
// User 3 holds Facturación and everything below it, and Cierre and its option.
inline const char *const PermissionsFixtureSql = R"SQL(
INSERT INTO [OPCION] VALUES (1, 1, 'M2', 'Ventas', 'Ayuda de ventas', '');
INSERT INTO [OPCION] VALUES (1, 2, 'm0003', 'Compras', 'Ayuda de compras', 'tool');
INSERT INTO [OPCION] VALUES (1, 3, 'Z4', 'Tareas', 'Ayuda de tareas', '');
INSERT INTO [OPCION] VALUES (1, 4, 'WORK1', 'Opción uno', 'Ayuda de la opción uno', '');
INSERT INTO [OPCION] VALUES (2, 1, 'M20', 'Facturación', 'Ayuda de facturación', '');
INSERT INTO [OPCION] VALUES (2, 2, 'VLIST', 'Listado', 'Listado de ventas', 'report');
INSERT INTO [OPCION] VALUES (2, 3, 'Z21', 'Cierre', 'Cierre de caja', '');
INSERT INTO [OPCION] VALUES (20, 1, 'M23', 'Remitos', 'Ayuda de remitos', '');
INSERT INTO [OPCION] VALUES (20, 2, 'VFAC', 'Factura', 'Emite facturas', '');
INSERT INTO [OPCION] VALUES (23, 1, 'VREM', 'Remito', 'Emite remitos', '');
INSERT INTO [OPCION] VALUES (21, 1, 'ARQ', 'Arqueo', 'Arqueo de caja', '');
INSERT INTO [OPCION] VALUES (3, 1, 'CORD', 'Órdenes', 'Órdenes de compra', '');
INSERT INTO [OPCION] VALUES (4, 1, 'TAREA1', 'Tarea', 'Una tarea', '');
INSERT INTO [USUARI] VALUES (1, 'SUPERVISOR', NULL);
INSERT INTO [USUARI] VALUES (2, 'zeta', NULL);
INSERT INTO [USUARI] VALUES (3, 'alfa', NULL);
INSERT INTO [USUARI] VALUES (4, 'baja', '2020-05-31 00:00:00.000');
INSERT INTO [USUARI] VALUES (5, 'futuro', '2099-12-31 00:00:00.000');
INSERT INTO [USUARI] VALUES (6, '   ', NULL);
INSERT INTO [USUARI] VALUES (0, 'cero', NULL);
INSERT INTO [USUARI] VALUES (8, 'mario', NULL);
INSERT INTO [USUARI] VALUES (1000, 'mil', NULL);
INSERT INTO [USUARI] VALUES (32000, 'enorme', NULL);
INSERT INTO [USUARI] VALUES (-3, 'negativo', NULL);
INSERT INTO [RIGHTS] SELECT [UsuaCod], 2, 2, 0 FROM [USUARI] WHERE [UsuaCod] <> 2;
UPDATE [RIGHTS] SET [MenuTag] = 500 WHERE [UsuaCod] = 3;
INSERT INTO [RIGHTS] VALUES (3, 2, 1, 0);
INSERT INTO [RIGHTS] VALUES (8, 2, 1, 0);
INSERT INTO [RIGHTS] VALUES (3, 20, 1, 0);
INSERT INTO [RIGHTS] VALUES (3, 20, 2, 0);
INSERT INTO [RIGHTS] VALUES (3, 23, 1, 0);
INSERT INTO [RIGHTS] VALUES (3, 2, 3, 0);
INSERT INTO [RIGHTS] VALUES (3, 21, 1, 0);
)SQL";

// Reads straight from the database, past the code under test: each row's columns joined by ",".
inline QStringList rawRows(const TestDatabase &fx, const QString &sql)
{
    QStringList rows;
    for (const QStringList &row : fx.rawQuery(sql))
        rows << row.join(QLatin1Char(','));
    return rows;
}

// The rights procedures as an outside program would behave: every call is recorded and then
// carried out on the file, so the screen reads its effect back.
class FakeRights : public RightsPrograms
{
public:
    explicit FakeRights(TestDatabase &fx) : m_fx(fx) {}

    QStringList calls; // "pnwright 2 2 2", "pdlright 20 1 3"

    void pnwright(int &menuCod, int &menuOpt, int &usuaCod) override
    {
        calls << QStringLiteral("pnwright %1 %2 %3").arg(menuCod).arg(menuOpt).arg(usuaCod);
        m_fx.exec(QStringLiteral("INSERT OR IGNORE INTO [RIGHTS] VALUES (%1, %2, %3, 0)")
                      .arg(usuaCod)
                      .arg(menuCod)
                      .arg(menuOpt));
    }

    void pdlright(int &menuCod, int &menuOpt, int &usuaCod) override
    {
        calls << QStringLiteral("pdlright %1 %2 %3").arg(menuCod).arg(menuOpt).arg(usuaCod);
        m_fx.exec(QStringLiteral("DELETE FROM [RIGHTS] WHERE [UsuaCod] = %1 AND [MenuCod] = %2 AND [MenuOpt] = %3")
                      .arg(usuaCod)
                      .arg(menuCod)
                      .arg(menuOpt));
    }

private:
    TestDatabase &m_fx;
};

// The permissions screen on a real database, with recording fakes for the programs it calls.
struct PermissionsWorld : MenuScreenWorld<WVzel2Panel>
{
    explicit PermissionsWorld(int user = 1, const QString &extraSql = {})
        : MenuScreenWorld(QString::fromUtf8(MenuTablesSql) + QString::fromUtf8(PermissionsFixtureSql) + extraSql, user,
                          user == 1 ? QStringLiteral("supervisor") : QStringLiteral("alfa"),
                          {"none", "abrir", "favorit", "folder", "task", "work", "report", "tool", "key", "no"})
    {
        services.rights = &rights;
        programs.log = &outsideCalls;
    }

    ~PermissionsWorld() { closeScreen(); }

    ListBox &permitido() { return *panel->permitido(); }
    ListBox &denegado() { return *panel->denegado(); }

    // A node by its path of texts from the root ("" is the root); opens the nodes on the way, as a
    // user must to see it.
    int nodeAt(const QStringList &path)
    {
        int node = panel->Raiz;
        for (const QString &text : path) {
            if (text.isEmpty())
                continue;
            tree().expand(node);
            node = child(node, text);
            if (node == 0)
                return 0;
        }
        return node;
    }

    void clickNode(int node)
    {
        QTreeView *view = tree().tree;
        tree().node(node); // new rows reach the view at the next turn of the event loop
        QCoreApplication::processEvents();
        tree().gotoNode(node);
        const QRect rect = view->visualRect(tree().node(node));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // "Usuario name icon" per item, as a user reads the list.
    static QStringList items(ListBox &list)
    {
        QStringList out;
        for (int i = 1; i <= list.count(); ++i)
            out << QStringLiteral("%1 %2 %3")
                       .arg(userkey::parse(list.key(i)).MUsu)
                       .arg(list.text(i).trimmed(), list.iconKey(i));
        return out;
    }

    static int itemOf(ListBox &list, int user)
    {
        for (int i = 1; i <= list.count(); ++i)
            if (userkey::parse(list.key(i)).MUsu == user)
                return i;
        return 0;
    }

    static void rightClick(ListBox &list, int item)
    {
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.itemRect(item).center());
    }

    // The rights now on the file, as "user,menu,option".
    QStringList rightsOf(int user)
    {
        return rawRows(fx,
                       QStringLiteral("SELECT [UsuaCod], [MenuCod], [MenuOpt] FROM [RIGHTS] WHERE [UsuaCod] = %1 "
                                      "ORDER BY 2, 3")
                           .arg(user));
    }

    FakeRights rights{fx};
    QStringList outsideCalls; // paddfavo, tmenus3, wfavorit, about, in order
};
