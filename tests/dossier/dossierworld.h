/*
 * Sets up what an explorer window needs to run in a test and gives the tests ways to read its
 * tree. A test registers the rows a fake procedure returns, opens a window through DossierWorld,
 * and then looks at the tree, the recorded calls and the dialogs. The key builders tie the two
 * ends together: the same fixed-width text goes into a fake row and is later searched for as a
 * node's extra text. Rows must be registered before the window is opened, because opening it
 * already loads the tree.
 */
#pragma once

#include "components/imagelist.h"
#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "components/treeview.h"
#include "dossier/wexpcarppanel.h"
#include "framework/sessionvalues.h"
#include "services/services.h"
#include "tests/support/screen/eventwait.h"
#include "tests/support/screen/fakedossierprograms.h"
#include "tests/support/screen/fakeservices.h"
#include "tests/support/screen/scripteddialogs.h"
#include "tests/support/db/testdatabase.h"

#include <QPointer>
#include <ostream>
#include <vector>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// The bars keep items apart when they contain blanks, as padded keys do. An empty list and a list
// holding one empty text both print as [].
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "[" << l.join("|").toStdString() << "]";
}

// The two tables the explorer reads itself, with a few rows.
inline const char *DossierSchema = R"(
CREATE TABLE [CARPTI] ([CarpTipo] CHAR(4) NOT NULL PRIMARY KEY, [CarpTipoDe] CHAR(30) NOT NULL);
INSERT INTO [CARPTI] VALUES ('IMPO', '  Importación  ');
INSERT INTO [CARPTI] VALUES ('EXPO', 'Exportación');
CREATE TABLE [DOCUME] ([DocuTip] CHAR(7) NOT NULL, [DocuNro] INTEGER NOT NULL, [Nro_deudor] INTEGER NOT NULL,
                       PRIMARY KEY ([DocuTip], [DocuNro]));
INSERT INTO [DOCUME] VALUES ('PAGO', 9120, 5040);
INSERT INTO [DOCUME] VALUES ('SEÑA', 9088, 5041);
INSERT INTO [DOCUME] VALUES ('DEVO', 212, 0);
)";

// Keys as the tree-building procedures write them.
inline QString keyFO(const QString &t, int n)
{
    // leftJustified and rightJustified pad but do not cut, so a number wider than its field makes
    // a longer key. IMPO and 1001 give "FOIMPO     1001": four characters of type, nine of number.
    return "FO" + t.leftJustified(4) + QString::number(n).rightJustified(9);
}
inline QString keyCV(const QString &t, int n)
{
    return "CV" + t.leftJustified(7) + QString::number(n).rightJustified(7);
}
inline QString keyLV(const QString &t, int n, int l)
{
    return keyCV(t, n).replace(0, 2, "LV") + QString::number(l).rightJustified(3);
}
inline QString keyCC(const QString &t, int n, int c)
{
    return "CC" + t.leftJustified(7) + QString::number(n).rightJustified(7) + QString::number(c).rightJustified(6);
}
inline QString keyLC(const QString &t, int n, int c, int l)
{
    // Not built from keyCC, because the third field is seven characters wide here and six there.
    return "LC" + t.leftJustified(7) + QString::number(n).rightJustified(7) + QString::number(c).rightJustified(7) +
           QString::number(l).rightJustified(3);
}
inline QString keyCT(const QString &t, int n)
{
    return "CT" + t.leftJustified(4) + QString::number(n).rightJustified(6);
}
inline QString keyCJ(const QString &t, int n)
{
    return "CJ" + t.leftJustified(4) + QString::number(n).rightJustified(6);
}
inline QString keyCA(const QString &t, int n, const QString &ddmmyyyy)
{
    // The date is appended as given, so the caller must pass exactly eight digits, day first:
    // 15032024 is 15 March 2024.
    return "CA" + t.leftJustified(4) + QString::number(n).rightJustified(9) + ddmmyyyy;
}
inline QString keyCG(const QString &t, int n, int m)
{
    return "CG" + t.leftJustified(4) + QString::number(n).rightJustified(9) + QString::number(m).rightJustified(6);
}
inline QString keyCR(int n)
{
    return "CR" + QString::number(n).rightJustified(6);
}
inline QString keyDP(const QString &c, const QString &r, int n)
{
    return "DP" + c.leftJustified(4) + r.leftJustified(12) + QString::number(n).rightJustified(6);
}
inline QString keyLO(qint64 p, const QString &l)
{
    return "LO" + QString::number(p).rightJustified(15) + l.leftJustified(15);
}

// A real SQLite database through ODBC, the fakes and the scripted dialogs; opens explorer windows
// directly and closes every one of them at the end.
struct DossierWorld
{
    DossierWorld() : fx(QString::fromUtf8(DossierSchema))
    {
        // The members are already built when this body runs, so the addresses stay valid for the
        // life of the world.
        services.session = &session;
        services.menuBars = &menuBars;
        services.timers = &timers;
        services.dossier = &programs;
    }
    ~DossierWorld()
    {
        // A test may have deleted its window itself; its QPointer is then null and is passed over,
        // which prevents a second delete.
        for (auto &p : panels) {
            if (p) {
                p->closePanel();
                delete p.data();
            }
        }
        // Runs before the members are destroyed, so events handled here still find the fakes
        // alive.
        processFor(1);
    }

    WExpCarpPanel *open(const QString &sis, const QString &tip, double nr, double cu, const QString &carpTip,
                        double carpNro)
    {
        auto *p = new WExpCarpPanel(context, sis, tip, nr, cu, carpTip, carpNro);
        // Registered before it is shown, so the destructor takes care of the window even when a
        // test stops early.
        panels.emplace_back(p);
        p->show();
        p->activateWindow();
        // The first load belongs to the first activation; a window that was released instead also
        // ends the wait.
        waitUntil([p] { return !p->firstActivation() || p->released(); });
        return p;
    }
    // The voucher number must be zero, since a voucher number would win over the dossier.
    WExpCarpPanel *openDossier(const QString &t, double n) { return open("", "", 0, 0, t, n); }

    // The node whose extra text is `key` (the first in tree order), or 0.
    static int find(treeview *tree, const QString &key, int from = 0)
    {
        // Goes depth first, parent before children. With a key that occurs twice, a deep node
        // under the first branch is found before a shallow one in a later branch.
        TreeModel *m = tree->model();
        for (int i = 0; i < m->childCount(from); ++i) {
            const int c = m->childAt(from, i);
            if (m->extra(c) == key)
                return c;
            if (const int deeper = find(tree, key, c))
                return deeper;
        }
        return 0;
    }
    // Keys of the children of a node (0: the top level), in order.
    static QStringList childKeys(treeview *tree, int n)
    {
        TreeModel *m = tree->model();
        QStringList keys;
        for (int i = 0; i < m->childCount(n); ++i)
            keys << m->extra(m->childAt(n, i));
        return keys;
    }
    // The whole tree as indented keys, to compare shapes.
    static QStringList shape(treeview *tree, int n = 0, const QString &indent = {})
    {
        TreeModel *m = tree->model();
        QStringList lines;
        for (int i = 0; i < m->childCount(n); ++i) {
            const int c = m->childAt(n, i);
            lines << indent + m->extra(c);
            // Two more blanks for each level, so a node under the wrong parent shows up as a
            // difference even when the order of keys is right.
            lines << shape(tree, c, indent + "  ");
        }
        return lines;
    }

    TestDatabase fx;
    FakeSession session;
    FakeMenuBarLoaders menuBars;
    FakeZeltimerFactory timers;
    FakeDossierPrograms programs;
    Services services;
    ScriptedDialogs dialogs;
    imagelist icons;
    SessionValues values;
    // Members are built in order of declaration, so this has to stay below the ones its
    // initialiser uses.
    PanelContext context{fx.connection(), services, dialogs, icons, values};
    std::vector<QPointer<WExpCarpPanel>> panels;
};
