#pragma once

#include "components/treecontrol.h"
#include "services/menukeys.h"
#include "menutree/menustack.h"
#include "programs/session/zeltimer.h"
#include "menu/wvzelpanel.h"
#include "tests/support/screen/menuscreenworld.h"

#include <functional>
#include <memory>

// A small menu with every kind of option (the rows; the tables are MenuTablesSql):
//   menu 1: Ventas (M2), Compras (m0003), Tareas (Z4, a task menu), Opción uno (WORK1),
//           an option without a name (WORK2), Vacío (M5, holds nothing the users may see),
//           Sin módulo (blank program)
//   menu 2 Ventas: Facturación (M20), Listado (VLIST), Cierre (Z21)
//   menu 20 Facturación: Remitos (M23), Factura (VFAC);  menu 23 Remitos: Remito (VREM)
//   menu 3 Compras: Órdenes (CORD);  menu 4 Tareas: Tarea (TAREA1);  menu 5: Oculta (X5)
//   menu 9, reached by no option: Secreto (M10) and Secreta (SECRETO)
// User 3 holds everything but the option inside menu 5; user 7 holds only Listado (menu 2).
inline const char *const MenuFixtureSql = R"SQL(
INSERT INTO [OPCION] VALUES (1, 1, 'M2', 'Ventas', 'Ayuda de ventas', '');
INSERT INTO [OPCION] VALUES (1, 2, 'm0003', 'Compras', 'Ayuda de compras', 'tool');
INSERT INTO [OPCION] VALUES (1, 3, 'Z4', 'Tareas', 'Ayuda de tareas', '');
INSERT INTO [OPCION] VALUES (1, 4, 'WORK1', 'Opción uno', 'Ayuda de la opción uno', '');
INSERT INTO [OPCION] VALUES (1, 5, 'WORK2', '', 'Sin nombre', '');
INSERT INTO [OPCION] VALUES (1, 6, 'M5', 'Vacío', 'Nada que ver', '');
INSERT INTO [OPCION] VALUES (1, 7, '', 'Sin módulo', 'Opción sin programa', '');
INSERT INTO [OPCION] VALUES (2, 1, 'M20', 'Facturación', 'Ayuda de facturación', 'folder');
INSERT INTO [OPCION] VALUES (2, 2, 'VLIST', 'Listado', 'Listado de ventas', 'report');
INSERT INTO [OPCION] VALUES (2, 3, 'Z21', 'Cierre', 'Cierre de caja', '');
INSERT INTO [OPCION] VALUES (20, 1, 'M23', 'Remitos', 'Ayuda de remitos', '');
INSERT INTO [OPCION] VALUES (20, 2, 'VFAC', 'Factura', 'Emite facturas', '');
INSERT INTO [OPCION] VALUES (23, 1, 'VREM', 'Remito', 'Emite remitos', '');
INSERT INTO [OPCION] VALUES (3, 1, 'CORD', 'Órdenes', 'Órdenes de compra', '');
INSERT INTO [OPCION] VALUES (4, 1, 'TAREA1', 'Tarea', 'Una tarea', '');
INSERT INTO [OPCION] VALUES (5, 1, 'X5', 'Oculta', 'No la tiene nadie', '');
INSERT INTO [OPCION] VALUES (9, 1, 'M10', 'Secreto', 'Inalcanzable', '');
INSERT INTO [OPCION] VALUES (9, 2, 'SECRETO', 'Secreta', 'Inalcanzable', '');
INSERT INTO [OPCION] VALUES (10, 1, 'SECRETO2', 'Más secreta', 'Inalcanzable', '');
INSERT INTO [USUARI] VALUES (1, 'SUPERVISOR', NULL);
INSERT INTO [USUARI] VALUES (3, 'jperez', NULL);
INSERT INTO [USUARI] VALUES (7, 'ncorto', NULL);
INSERT INTO [RIGHTS] SELECT 3, [MenuCod], [MenuOpt], 0 FROM [OPCION] WHERE [MenuCod] <> 5;
INSERT INTO [RIGHTS] SELECT 1, [MenuCod], [MenuOpt], 0 FROM [OPCION] WHERE [MenuCod] <> 5;
INSERT INTO [RIGHTS] VALUES (7, 2, 2, 0);
)SQL";

// The main menu with a real database, the real program registry and recording fakes.
struct MenuWorld : MenuScreenWorld<WVzelPanel>
{
    explicit MenuWorld(int user = 3, const QString &sql = menuFixture())
        : MenuScreenWorld(sql, user, user == 1 ? QStringLiteral("SUPERVISOR") : QStringLiteral("jperez"),
                          {"none", "abrir", "favorit", "folder", "task", "work", "report", "tool"})
    {
        registry.setReporter([this](const QString &text) { dialogs.error(text); });
        for (const char *name : {"WORK1", "VLIST", "VFAC", "VREM", "CORD", "WVZEL2"}) {
            const QString module = QString::fromLatin1(name);
            registry.add(module, [this, module](ProgramRegistry::Arguments &) {
                ran << module;
                if (panel)
                    eventsWhileRunning << panel->currentEvent();
                if (onRun)
                    onRun(module);
            });
        }
    }

    ~MenuWorld() { closeScreen(); }

    static QString menuFixture() { return QString::fromUtf8(MenuTablesSql) + QString::fromUtf8(MenuFixtureSql); }

    // The application's delayed-key timer instead of the recording one.
    void useRealTimer() { services.timers = &realTimers; }

    ListBox &lista() { return *panel->lista(); }

    // Texts as the user reads them (the list keeps names padded as read).
    QStringList listTexts()
    {
        QStringList texts;
        for (int i = 1; i <= lista().count(); ++i)
            texts << lista().text(i).trimmed();
        return texts;
    }

    QStringList listKeys()
    {
        QStringList keys;
        for (int i = 1; i <= lista().count(); ++i)
            keys << lista().key(i);
        return keys;
    }

    int item(const QString &text)
    {
        for (int i = 1; i <= lista().count(); ++i)
            if (lista().text(i).trimmed() == text)
                return i;
        return 0;
    }

    // A user's click on a node of the tree.
    void clickNode(int node)
    {
        QTreeView *view = tree().tree;
        const QRect rect = view->visualRect(tree().node(node));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    void clickItem(int item, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(lista().viewport(), button, {}, lista().itemRect(item).center());
    }

    void doubleClickItem(int item) { doubleClick(lista(), item); }

    QtZeltimerFactory realTimers;
    QStringList ran;                // modules run, in order
    QStringList eventsWhileRunning; // the screen's current event while each module ran
    std::function<void(const QString &)> onRun;
};
