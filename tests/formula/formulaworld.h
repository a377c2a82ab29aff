/*
 * Builds the setting for tests of the formula explorer: a database filled from the SQL below, fake
 * services and programs, icons and the panel itself. A test creates a FormulaWorld, calls open(),
 * then acts on the tree and reads the lists back as plain strings. The tree rows come from the
 * fake programs and not from the tables, so the two sets of data have to be kept in step. Tree,
 * list and click helpers go through the panel pointer and therefore need open() first.
 */
#pragma once

#include "components/imagelist.h"
#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "components/treeview.h"
#include "services/formulakey.h"
#include "formula/wexpprocpanel.h"
#include "framework/listbox.h"
#include "framework/sessionvalues.h"
#include "services/services.h"
#include "tests/support/screen/eventwait.h"
#include "tests/support/screen/fakeformulaprograms.h"
#include "tests/support/screen/fakeservices.h"
#include "tests/support/screen/scripteddialogs.h"
#include "tests/support/db/testdatabase.h"

#include <QImage>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <utility>

// The formula tables, as the application creates them.
inline const char *const FormulaSchemaSql = R"SQL(
CREATE TABLE [SUBFAM] ([Cod_famili] SMALLINT NOT NULL, [SFamCod] SMALLINT NOT NULL,
  [SFamDes] VARCHAR(30) NOT NULL DEFAULT '', [PdxActua] CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY ([Cod_famili], [SFamCod]));
CREATE TABLE [PRODUC] ([Cod_prod] DECIMAL(15,0) NOT NULL PRIMARY KEY, [Des_prod] VARCHAR(40) NOT NULL DEFAULT '',
  [Cod_famili] SMALLINT NOT NULL DEFAULT 0, [SFamCod] SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE [PRPROM] ([PrPrProd] DECIMAL(15,0) NOT NULL, [PrPrTipo] CHAR(4) NOT NULL, [PrPrInicio] TIMESTAMP NOT NULL,
  [PrPrPrev] INTEGER NOT NULL DEFAULT 0, [PrPrDias] SMALLINT NOT NULL DEFAULT 0, [PrPrHoras] SMALLINT NOT NULL DEFAULT 0,
  [PrPrMinuto] SMALLINT NOT NULL DEFAULT 0, [PrPrObs] VARCHAR(40) NOT NULL DEFAULT '',
  PRIMARY KEY ([PrPrProd], [PrPrTipo], [PrPrInicio]));
CREATE TABLE [PRMP] ([PrPrProd] DECIMAL(15,0) NOT NULL, [PrPrTipo] CHAR(4) NOT NULL, [PrPrInicio] TIMESTAMP NOT NULL,
  [PrPrMatP] DECIMAL(15,0) NOT NULL, [PrPrMPRef] FLOAT NOT NULL DEFAULT 0, [PrPrMPCant] FLOAT NOT NULL DEFAULT 0,
  [PrPrMPCrit] CHAR(4) NOT NULL DEFAULT '', [PrPrMPReca] FLOAT NOT NULL DEFAULT 0,
  PRIMARY KEY ([PrPrProd], [PrPrTipo], [PrPrInicio], [PrPrMatP]));
CREATE TABLE [ACTIVI] ([ActiCod] SMALLINT NOT NULL PRIMARY KEY, [ActiDes] VARCHAR(30) NOT NULL DEFAULT '');
CREATE TABLE [ZHORAS] ([PrPrProd] DECIMAL(15,0) NOT NULL, [PrPrTipo] CHAR(4) NOT NULL, [PrPrInicio] TIMESTAMP NOT NULL,
  [ActiCod] SMALLINT NOT NULL, [PrPrHabRef] FLOAT NOT NULL DEFAULT 0, [PrPrHabCan] FLOAT NOT NULL DEFAULT 0,
  [PrPrHabPct] FLOAT NOT NULL DEFAULT 0, PRIMARY KEY ([PrPrProd], [PrPrTipo], [PrPrInicio], [ActiCod]));
)SQL";

// A cake (100) made of a sponge (200, two versions) and flour (300); 999 has no product row, activity
// 99 no activity row; 600 only gets a formula after the tree's date; 500 has no subfamily row, 300's
// subfamily is not produced; 700 is producible and has no formula.
inline const char *const FormulaDataSql = R"SQL(
INSERT INTO [SUBFAM] VALUES (1, 1, 'Tortas', 'S');
INSERT INTO [SUBFAM] VALUES (2, 1, 'Harinas', 'N');
INSERT INTO [PRODUC] VALUES (100, 'Torta', 1, 1);
INSERT INTO [PRODUC] VALUES (200, 'Bizcochuelo  ', 1, 1);
INSERT INTO [PRODUC] VALUES (300, 'Harina', 2, 1);
INSERT INTO [PRODUC] VALUES (400, 'Azúcar', 2, 1);
INSERT INTO [PRODUC] VALUES (500, 'Sin subfamilia', 9, 9);
INSERT INTO [PRODUC] VALUES (600, 'Relleno', 1, 1);
INSERT INTO [PRODUC] VALUES (700, 'Budín', 1, 1);
INSERT INTO [ACTIVI] VALUES (1, 'Amasado');
INSERT INTO [ACTIVI] VALUES (2, 'Horneado');
INSERT INTO [PRPROM] VALUES (100, 'X', '2024-01-01 00:00:00.000', 1200, 1, 0, 30, 'Conservar en frío');
INSERT INTO [PRMP] VALUES (100, 'X', '2024-01-01 00:00:00.000', 200, 1, 3, 'KG', 12.5);
INSERT INTO [PRMP] VALUES (100, 'X', '2024-01-01 00:00:00.000', 300, 2.5, 0.25, 'UNI', 0);
INSERT INTO [PRMP] VALUES (100, 'X', '2024-01-01 00:00:00.000', 999, 1, 1, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (100, 'X', '2024-01-01 00:00:00.000', 1, 1, 0.5, 10);
INSERT INTO [ZHORAS] VALUES (100, 'X', '2024-01-01 00:00:00.000', 99, 1, 1, 0);
INSERT INTO [PRPROM] VALUES (200, 'X', '2023-01-01 00:00:00.000', 5, 0, 0, 0, '   ');
INSERT INTO [PRMP] VALUES (200, 'X', '2023-01-01 00:00:00.000', 300, 1, 1.5, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (200, 'X', '2023-01-01 00:00:00.000', 2, 0.75, 1, 0);
INSERT INTO [PRPROM] VALUES (200, 'X', '2024-06-01 00:00:00.000', 7, 0, 2, 0, '');
INSERT INTO [PRMP] VALUES (200, 'X', '2024-06-01 00:00:00.000', 400, 1, 2, 'KG', 0);
INSERT INTO [PRMP] VALUES (200, 'X', '2024-06-01 00:00:00.000', 600, 1, 1, 'KG', 0);
INSERT INTO [PRMP] VALUES (600, 'X', '2024-09-01 00:00:00.000', 400, 1, 1, 'KG', 0);
)SQL";

// The icon keys the explorer and its tree rows name; a key missing from the gallery would read
// back as "none".
inline void loadFormulaIcons(imagelist &gallery)
{
    // Each key gets a plain 16 by 16 picture, since the tests identify icons by key and not by
    // looks.
    const std::pair<const char *, Qt::GlobalColor> icons[] = {
        {"proceso", Qt::darkYellow}, {"materia", Qt::darkGreen}, {"reloj", Qt::darkBlue}, {"none", Qt::transparent}};
    for (const auto &[key, colour] : icons) {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(colour);
        gallery.loadimage(QString::fromLatin1(key), picture);
    }
}

// A missing or impossible date selects the Material key, so formulaKey(300) is a material while
// formulaKey(100, QDate(2024, 6, 1)) is a formula with its start date.
inline QString formulaKey(double prod, const QDate &start = {})
{
    return start.isValid() ? formulakey::make(formulakey::Formula, prod, start)
                           : formulakey::make(formulakey::Material, prod);
}

// The explorer on a real SQLite file, with recording fakes for the programs it calls.
struct FormulaWorld
{
    // The schema goes in front of the data because the inserts need their tables. Passing other
    // data replaces only the inserts: the tree and the formula start dates set below stay as they
    // are, so a test with its own rows may have to change programs too.
    explicit FormulaWorld(const QString &data = QString::fromUtf8(FormulaDataSql))
        : fx(QString::fromUtf8(FormulaSchemaSql) + data)
    {
        session.company = QStringLiteral("Panadería La Espiga S.A.");
        loadFormulaIcons(icons);
        services.session = &session;
        services.menuBars = &menuBars;
        services.formula = &programs;
        // panels opened from here never start event loops of their own
        values.readEventsMarker = false;
        // Start dates by product, matching the dated rows in the SQL; product 200 has two
        // versions, and 600 starts only in September 2024.
        programs.formulaStarts = {
            {100, {QDate(2024, 1, 1)}}, {200, {QDate(2023, 1, 1), QDate(2024, 6, 1)}}, {600, {QDate(2024, 9, 1)}}};
        // Harina appears twice with the same key, so a key alone does not identify a row. The two
        // Bizcochuelo rows share product 200 but differ in their key's date.
        programs.setTree(100, QStringLiteral("S"),
                         {{"Torta", "proceso", 1, formulaKey(100, QDate(2024, 1, 1)), 0},
                          {"Bizcochuelo", "proceso", 1, formulaKey(200, QDate(2023, 1, 1)), 1},
                          {"Harina", "materia", 0, formulaKey(300), 1},
                          {"Harina", "materia", 0, formulaKey(300), 2},
                          {"Bizcochuelo nuevo", "proceso", 1, formulaKey(200, QDate(2024, 6, 1)), 1}});
    }

    // The panel goes first, while the database, services and other members it was given still
    // exist; members are destroyed only after this body. A panel already released is not closed
    // again, and a world that was never opened just deletes a null pointer.
    ~FormulaWorld()
    {
        if (panel && !panel->released())
            panel->closePanel();
        delete panel;
    }

    // Call it once per world, as the destructor closes and deletes only the panel held last.
    WExpProcPanel &open(double prod = 100, const QDate &fecha = QDate(2024, 1, 1))
    {
        panel = new WExpProcPanel(context, prod, fecha);
        panel->show();
        panel->activateWindow();
        // The wait also ends when the panel is released, so a panel that closes itself while
        // starting does not run into the timeout. A failed wait is recorded but the panel is still
        // returned; tests that expect an early close should check released().
        EXPECT_TRUE(waitUntil([this] { return !panel->firstActivation() || panel->released(); }));
        return *panel;
    }

    // These shortcuts dereference the panel without a check.
    treeview &tree() { return *panel->tree(); }
    ListBox &lista() { return *panel->materialsList(); }
    ListBox &horas() { return *panel->hoursList(); }

    // Sends a real mouse click, so selection and signals follow the same route as for a user.
    void clickNode(int node)
    {
        QTreeView *view = tree().tree;
        // Scroll before asking for the rectangle: visualRect gives the position in the viewport at
        // that moment, and a row outside the visible area would put the click off the view.
        view->scrollTo(tree().node(node));
        const QRect rect = view->visualRect(tree().node(node));
        // The viewport is the target because it receives an item view's mouse events and the
        // rectangle is in its coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Node texts under `parent` (0: the top level), in order.
    QStringList childTexts(int parent)
    {
        QStringList texts;
        TreeModel *model = tree().model();
        // An invalid index stands for the root in Qt models, which is how parent 0 comes to mean
        // the top level.
        const QModelIndex at = parent ? model->indexOf(parent) : QModelIndex();
        for (int row = 0; row < model->rowCount(at); ++row)
            texts << tree().getnodetext(model->nodeOf(model->index(row, 0, at)));
        return texts;
    }

    // The n-th child (from 0) of `parent`, 0 when there is none.
    int childAt(int parent, int n)
    {
        // Check a returned 0 before using it as a parent: childTexts(0) would list the top level
        // instead of reporting a missing node.
        TreeModel *model = tree().model();
        const QModelIndex at = parent ? model->indexOf(parent) : QModelIndex();
        return n < model->rowCount(at) ? model->nodeOf(model->index(n, 0, at)) : 0;
    }

    // Rows of a list: every column's text joined by "|", icon key first.
    static QStringList rows(ListBox &list, int columns)
    {
        QStringList out;
        // List rows and columns count from 1, unlike the model rows above, so the last row is
        // count() itself.
        for (int i = 1; i <= list.count(); ++i) {
            QStringList cells{list.iconKey(i)};
            for (int c = 1; c <= columns; ++c)
                cells << list.text(i, c);
            // Empty cells keep their place between bars: a row read with four columns has five
            // fields and four bars.
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Five text columns here and four for the hours; a column beyond these numbers would go
    // unnoticed by the tests.
    QStringList materials() { return rows(lista(), 5); }
    QStringList hours() { return rows(horas(), 4); }

    // Declared first, so the database is ready before the context asks for its connection and
    // outlives the members below.
    TestDatabase fx;
    FakeSession session;
    FakeMenuBarLoaders menuBars;
    FakeFormulaPrograms programs;
    Services services;
    ScriptedDialogs dialogs;
    imagelist icons;
    SessionValues values;
    // Has to stay below the members named in its initialiser, because members are built in order
    // of declaration.
    PanelContext context{fx.connection(), services, dialogs, icons, values};
    // Null until open(); owned by this struct and deleted in its destructor.
    WExpProcPanel *panel = nullptr;
};
