// The audit viewer over the demo database with audit rows of known dates: both tables newest first,
// each filter through the window's own fields, blocks that neither skip nor repeat a row whose
// timestamp equals its neighbour's, the supervisor alone, and the CSV export read back.

#include "db/command.h"
#include "demo/auditgenerator.h"
#include "framework/datefield.h"
#include "programs/audit/auditlog.h"
#include "programs/audit/auditmodel.h"
#include "programs/audit/auditviewer.h"
#include "tests/report/csvreader.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs (A) and changes of rights (R) with a tie at 02/03 10:00 between the two tables. R1 is a right
// to "Permisos por Opciones" (menu 7), R2 to "Nota de Crédito" (menu 20, under Ventas › Facturación).
const char *const Rows = R"(
INSERT INTO [AUDITO] ([AudiFec], [UsuaCod], [PuesNom], [SucuCod], [AudiOpc]) VALUES ('2026-03-01 09:00:00.000', 2, 'CAJA01', 1, 'Factura Contado');
INSERT INTO [AUDITO] ([AudiFec], [UsuaCod], [PuesNom], [SucuCod], [AudiOpc]) VALUES ('2026-03-02 10:00:00.000', 3, 'VENTAS03', 3, 'Auditoría de Uso');
INSERT INTO [AUDITO] ([AudiFec], [UsuaCod], [PuesNom], [SucuCod], [AudiOpc]) VALUES ('2026-03-03 11:00:00.000', 1, 'DEPOSITO', 2, 'Permisos por Opciones');
INSERT INTO [AUDITO] ([AudiFec], [UsuaCod], [PuesNom], [SucuCod], [AudiOpc]) VALUES ('2026-03-05 08:00:00.000', 3, 'CAJA01', 1, 'Nota de Crédito');
INSERT INTO [AUDPER] ([AuPeFec], [AuPeUsu], [PuesNom], [SucuCod], [MenuCod], [MenuOpt], [UsuaCod], [AuPeAcc]) VALUES ('2026-03-02 10:00:00.000', 1, 'CAJA01', 1, 7, 1, 3, 'O');
INSERT INTO [AUDPER] ([AuPeFec], [AuPeUsu], [PuesNom], [SucuCod], [MenuCod], [MenuOpt], [UsuaCod], [AuPeAcc]) VALUES ('2026-03-04 12:00:00.000', 1, 'DEPOSITO', 2, 20, 3, 2, 'Q');
)";

// The two tables number their rows separately, so A1 and R1 both exist and the letter is needed to
// tell them apart. The queries further down build the same text from a literal letter and the
// number column, which is what makes the lists comparable.
QString idOf(const AuditLog::Entry &e)
{
    return (e.source == AuditLog::Source::OptionRun ? QStringLiteral("A") : QStringLiteral("R")) +
           QString::number(e.number);
}

// Lists only the rows the model has loaded so far, in the order shown. Where there are more rows
// than one block, the caller must scroll first to get the rest.
QStringList shownIds(const AuditModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << idOf(model.entry(r));
    return out;
}

class AuditViewerTest : public ::testing::Test
{
protected:
    // The inserts give no row numbers, so the database assigns them in the order of the script: A1
    // to A4 and R1 to R2. Reordering or inserting rows in the middle changes the ids expected
    // throughout. The text is decoded as UTF-8 because option names carry accents.
    explicit AuditViewerTest(const char *rows = Rows) : fx(coreAndMenuScripts() + QString::fromUtf8(rows)) {}

    TestDatabase fx;
    ScriptedDialogs dialogs;
};

TEST_F(AuditViewerTest, ListsBothTablesNewestFirstWithTheRightsChangeSpelledOut)
{
    AuditViewer viewer(fx.connection(), dialogs, 1);
    // A2 and R1 share the same timestamp, and on such a tie the option run comes before the change
    // of rights.
    EXPECT_EQ(shownIds(*viewer.model()), (QStringList{"A4", "R2", "A3", "A2", "R1", "A1"}));
    // Row 1 is R2. Its table row holds only menu and option codes, so the path of names is looked
    // up in the menu, and the stored Q is shown as Quitado.
    EXPECT_EQ(AuditModel::cells(viewer.model()->entry(1)),
              (QStringList{"04/03/2026 12:00:00", "SUPERVISOR", "DEPOSITO", "2",
                           QStringLiteral("Ventas › Facturación › Nota de Crédito"), "MGARCIA", "Quitado"}));
    // Row 3 is A2, an option run. It has no user whose right changed and no action, so the last
    // two cells stay empty.
    EXPECT_EQ(AuditModel::cells(viewer.model()->entry(3)),
              (QStringList{"02/03/2026 10:00:00", "JPEREZ", "VENTAS03", "3", QStringLiteral("Auditoría de Uso"), "",
                           ""}));
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
}

struct FilterCase
{
    const char *name;
    // The user's code, looked up in the combo box's data rather than its text. With 0 the rows of
    // different users come through, so it stands for no filter by user.
    int user;
    const char *option;
    const char *workstation;
    const char *from;
    const char *to;
    bool byEnter; // Enter in the option field, else a click on the button
    QStringList shown;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class AuditFilter : public AuditViewerTest, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(AuditFilter, ShowsTheMatchingRowsOfBothTables)
{
    const FilterCase &c = GetParam();
    AuditViewer viewer(fx.connection(), dialogs, 1);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.userField()->setCurrentIndex(viewer.userField()->findData(c.user));
    viewer.optionField()->insert(QString::fromUtf8(c.option)); // typed keys cannot carry an accent
    QTest::keyClicks(viewer.workstationField(), QString::fromUtf8(c.workstation));
    QTest::keyClicks(viewer.fromField()->lineEdit(), QString::fromUtf8(c.from));
    QTest::keyClicks(viewer.toField()->lineEdit(), QString::fromUtf8(c.to));
    if (c.byEnter)
        QTest::keyClick(viewer.optionField(), Qt::Key_Return);
    else
        QTest::mouseClick(viewer.applyButton(), Qt::LeftButton);
    EXPECT_EQ(shownIds(*viewer.model()), c.shown);
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
    viewer.close();
}

// The user filter looks at who acted, not at whose right was changed: user 3 gives A4 and A2 but
// not R1, a right given to user 3 by user 1. The end date covers its whole day, so 03/03/26 still
// includes A3 at 11:00. Option text is matched inside the name, and for a change of rights it is
// matched against the menu's name, as "permisos" finding R1 shows. Case names become part of the
// test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuditFilter,
    ::testing::Values(FilterCase{"UserWhoRan", 3, "", "", "", "", true, {"A4", "A2"}},
                      FilterCase{"UserWhoChangedRights", 1, "", "", "", "", false, {"R2", "A3", "R1"}},
                      FilterCase{"OptionWithoutAccentOrCase", 0, "CREDITO", "", "", "", true, {"A4", "R2"}},
                      FilterCase{"OptionWithAccent", 0, "auditoría", "", "", "", false, {"A2"}},
                      FilterCase{"OptionOfARightChange", 0, "permisos", "", "", "", true, {"A3", "R1"}},
                      FilterCase{"OptionThatNothingHas", 0, "balance", "", "", "", true, {}},
                      FilterCase{"WorkstationPrefixAnyCase", 0, "", "caj", "", "", true, {"A4", "R1", "A1"}},
                      FilterCase{"DateRangeBothEndsIncluded", 0, "", "", "02/03/26", "03/03/26", false,
                                 {"A3", "A2", "R1"}},
                      FilterCase{"FromDateOnly", 0, "", "", "04/03/2026", "", true, {"A4", "R2"}},
                      FilterCase{"UserAndWorkstation", 3, "", "CAJA", "", "", false, {"A4"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AuditViewerTest, AWrongDateIsToldAndTheListStays)
{
    AuditViewer viewer(fx.connection(), dialogs, 1);
    // February has no 31st, so the text has the shape of a date but is not one.
    QTest::keyClicks(viewer.fromField()->lineEdit(), QStringLiteral("31/02/26"));
    EXPECT_FALSE(viewer.applyFilter());
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("La fecha Desde no es válida.")});
    // The six rows loaded when the viewer was built are still there: a refused filter must not
    // clear or reload the list.
    EXPECT_EQ(viewer.model()->rowCount(), 6);
}

TEST_F(AuditViewerTest, NobodyButTheSupervisorSeesARow)
{
    // The refusal happens on construction and is told once. The single error expected further down
    // means that applyFilter() and exportCsv() then fail without telling it again.
    AuditViewer viewer(fx.connection(), dialogs, 11);
    EXPECT_TRUE(viewer.refused());
    EXPECT_EQ(viewer.model()->rowCount(), 0);
    EXPECT_FALSE(viewer.applyFilter());
    EXPECT_EQ(viewer.model()->rowCount(), 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    EXPECT_FALSE(viewer.exportCsv(path));
    // A refused export must not leave even an empty file behind.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(dialogs.errors(), QStringList{AuditViewer::supervisorOnlyText()});

    // A second set of dialogs keeps this refusal apart from the one already recorded above.
    ScriptedDialogs asked;
    AuditViewer::run(fx.connection(), asked, 2); // returns at once: no window is opened
    EXPECT_EQ(asked.errors(), QStringList{AuditViewer::supervisorOnlyText()});
}

TEST_F(AuditViewerTest, TabGoesFromTheFiltersToTheListToTheButtonsAndEscCloses)
{
    AuditViewer viewer(fx.connection(), dialogs, 1);
    viewer.show();
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    viewer.userField()->setFocus();
    // The expected tab order. The comparison at the end is by position, so moving a field in the
    // window's tab chain means moving it here.
    const QList<QWidget *> wanted{viewer.userField(),           viewer.workstationField(),
                                  viewer.fromField()->lineEdit(), viewer.toField()->lineEdit(),
                                  viewer.optionField(),          viewer.table(),
                                  viewer.applyButton(),          viewer.exportButton()};
    QList<QWidget *> reached{QApplication::focusWidget()};
    // Seven steps would do if the eight widgets followed each other directly. Twelve leave room
    // for other stops in between, and for going round again.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Stops that are not in the wanted list are passed over, and a widget reached a second
        // time is not added again, so only the order of first arrival counts.
        if (wanted.contains(QApplication::focusWidget()) && !reached.contains(QApplication::focusWidget()))
            reached << QApplication::focusWidget();
    }
    EXPECT_EQ(reached, wanted);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
}

// The rows as the database has them for the filter "credito", in the export's columns.
TEST_F(AuditViewerTest, CsvOfAFilterReadsBackAsTheDatabaseRows)
{
    AuditViewer viewer(fx.connection(), dialogs, 1);
    QTest::keyClicks(viewer.optionField(), QStringLiteral("credito"));
    ASSERT_TRUE(viewer.applyFilter());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("auditoria.csv"));
    QString error;
    ASSERT_TRUE(viewer.exportCsv(path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<QStringList> records = readCsv(file.readAll());
    // The indexes below need five records: four lines of heading and then the column titles at
    // index 4. The data starts at index 5.
    ASSERT_GE(records.size(), 5u);
    EXPECT_EQ(records[1], (QStringList{"Empresa", QStringLiteral("Compañía Demostración ZEL S.A.")}));
    EXPECT_EQ(records[3], (QStringList{"Impreso por", "SUPERVISOR"}));
    EXPECT_EQ(records[4], AuditModel::columnTitles());

    // Turns the stored timestamp into the form the export shows, dropping the milliseconds.
    auto shown = [](const QString &stored) {
        return QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
            .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    };
    std::vector<QStringList> expected;
    // Option runs keep the option's name in their own row. The last two columns are empty, as in
    // the viewer.
    for (const QStringList &r : fx.rawQuery(QStringLiteral(
             "SELECT A.[AudiFec], U.[UsuaNom], A.[PuesNom], A.[SucuCod], A.[AudiOpc] FROM [AUDITO] A JOIN [USUARI] U "
             "ON U.[UsuaCod] = A.[UsuaCod] WHERE A.[AudiOpc] = 'Nota de Crédito'")))
        expected.push_back({shown(r[0]), r[1], r[2], r[3], r[4], "", ""});
    // The users table is joined twice, as U for whoever made the change and as R for the user
    // whose right it was. The query fetches only the option's own name, so the two menu levels
    // above it are put in front by hand.
    for (const QStringList &r : fx.rawQuery(QStringLiteral(
             "SELECT A.[AuPeFec], U.[UsuaNom], A.[PuesNom], A.[SucuCod], O.[MenuOptNom], R.[UsuaNom], A.[AuPeAcc] "
             "FROM [AUDPER] A JOIN [USUARI] U ON U.[UsuaCod] = A.[AuPeUsu] JOIN [USUARI] R ON R.[UsuaCod] = "
             "A.[UsuaCod] JOIN [OPCION] O ON O.[MenuCod] = A.[MenuCod] AND O.[MenuOpt] = A.[MenuOpt] "
             "WHERE O.[MenuOptNom] = 'Nota de Crédito'")))
        expected.push_back({shown(r[0]), r[1], r[2], r[3], QStringLiteral("Ventas › Facturación › ") + r[4], r[5],
                            r[6] == QLatin1String("O") ? "Otorgado" : "Quitado"});
    // Merges the two queries newest first. The dates are parsed because text in dd/MM/yyyy form
    // would sort by day before month. The two rows have different times, so the order is definite
    // even though std::sort does not keep the order of equals.
    std::sort(expected.begin(), expected.end(), [](const QStringList &a, const QStringList &b) {
        return QDateTime::fromString(a[0], QStringLiteral("dd/MM/yyyy HH:mm:ss")) >
               QDateTime::fromString(b[0], QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    });
    // One run and one change of rights, A4 and R2. It also stops the comparison below from passing
    // on two empty lists.
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(std::vector<QStringList>(records.begin() + 5, records.end()), expected);
}

// Forty rows, the two tables mixed, five rows to each second.
QString tiedRows(int count)
{
    QString sql;
    for (int i = 0; i < count; ++i) {
        // The integer division puts rows 0 to 4 at 12:00:00, rows 5 to 9 at 11:59:59, and so on
        // back in time.
        const QString when = QDateTime(QDate(2026, 5, 1), QTime(12, 0)).addSecs(-(i / 5)).toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss.000"));
        // Every third row goes to the rights table: with 40 rows that is 14 changes and 26 runs.
        // Any five rows in a row include a multiple of three and others that are not, so each full
        // second has a tie between the two tables as well as within one.
        if (i % 3 == 0)
            sql += QStringLiteral("INSERT INTO [AUDPER] ([AuPeFec], [AuPeUsu], [PuesNom], [SucuCod], [MenuCod], "
                                  "[MenuOpt], [UsuaCod], [AuPeAcc]) VALUES ('%1', 1, 'CAJA01', 1, 2, 4, 3, 'O');\n")
                       .arg(when);
        else
            sql += QStringLiteral("INSERT INTO [AUDITO] ([AudiFec], [UsuaCod], [PuesNom], [SucuCod], [AudiOpc]) "
                                  "VALUES ('%1', 2, 'CAJA01', 1, 'Listado de Ventas');\n")
                       .arg(when);
    }
    return sql;
}

class AuditBlocks : public ::testing::TestWithParam<int>
{
};

TEST_P(AuditBlocks, EveryRowComesOnceAndInOrderWhateverTheBlockSize)
{
    TestDatabase fx(coreAndMenuScripts() + tiedRows(40));
    QStringList expected;
    // The database states the full order that the log must follow: newest first, then runs before
    // changes of rights, then the higher number first. Without the last two keys the rows of one
    // second would have no fixed order, and the comparison could not be exact.
    for (const QStringList &r : fx.rawQuery(QStringLiteral(
             "SELECT [AudiFec], 'A', [AudiNro] FROM [AUDITO] UNION ALL SELECT [AuPeFec], 'R', [AuPeNro] FROM [AUDPER] "
             "ORDER BY 1 DESC, 2, 3 DESC")))
        expected << r[1] + r[2];
    ASSERT_EQ(expected.size(), 40);

    AuditLog log(fx.connection(), {});
    QStringList read;
    // The blocks are joined as they come. A row skipped at a boundary shortens the list and a
    // repeated one lengthens it, so comparing the whole list catches both.
    while (!log.atEnd()) {
        const std::vector<AuditLog::Entry> block = log.nextBlock(GetParam());
        EXPECT_LE(int(block.size()), GetParam());
        for (const AuditLog::Entry &e : block)
            read << idOf(e);
    }
    EXPECT_EQ(read, expected);
}

// Sizes 1 to 3 cut through a group of five tied rows, 5 ends on the group boundaries, and 7 drifts
// across them. With 39 a single row is left for the second block, 40 ends exactly on the last row,
// and 100 asks for more than there is.
INSTANTIATE_TEST_SUITE_P(Sizes, AuditBlocks, ::testing::Values(1, 2, 3, 5, 7, 39, 40, 100));

// A generated trail has the ties the blocks must get through: it is read in blocks as the database orders it.
TEST(AuditGenerated, ReadsInBlocksAsTheDatabaseOrdersIt)
{
    TestDatabase fx(coreAndMenuScripts());
    AuditSize size;
    size.rows = 700;
    const GeneratedAudit made = generateAudit(fx.connection(), size);
    EXPECT_EQ(made.runs + made.rightChanges, size.rows);
    // Integer division: one row in rightsEvery is a change of rights, and a remainder adds none.
    EXPECT_EQ(made.rightChanges, size.rows / size.rightsEvery);
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [AUDITO]")).toInt(), made.runs);
    // Fewer distinct timestamps than rows proves that the generator made ties. Without them this
    // test would not exercise the block boundaries it is meant for.
    EXPECT_LT(fx.rawValue(QStringLiteral("SELECT COUNT(DISTINCT [AudiFec]) FROM [AUDITO]")).toInt(), made.runs);

    QStringList expected;
    for (const QStringList &r : fx.rawQuery(QStringLiteral(
             "SELECT [AudiFec], 'A', [AudiNro] FROM [AUDITO] UNION ALL SELECT [AuPeFec], 'R', [AuPeNro] FROM [AUDPER] "
             "ORDER BY 1 DESC, 2, 3 DESC")))
        expected << r[1] + r[2];
    AuditLog log(fx.connection(), {});
    QStringList read;
    // Reads with the block size the viewer's model uses, where the test above tries sizes of its
    // own.
    while (!log.atEnd())
        for (const AuditLog::Entry &e : log.nextBlock(AuditModel::BlockRows))
            read << idOf(e);
    EXPECT_EQ(read, expected);
}

TEST(AuditScrolling, TheListReadsTheNextBlockAtTheEndAndStopsAtTheLast)
{
    // Two full blocks and a partial third, so the list has to fetch twice after the first load and
    // then find the end.
    const int total = AuditModel::BlockRows * 2 + 30;
    TestDatabase fx(coreAndMenuScripts() + tiedRows(total));
    ScriptedDialogs dialogs;
    AuditViewer viewer(fx.connection(), dialogs, 1);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    // Showing the window must load the first block only. If it read everything, the scrolling
    // below would test nothing.
    EXPECT_EQ(viewer.model()->rowCount(), AuditModel::BlockRows);
    QScrollBar *bar = viewer.table()->verticalScrollBar();
    // The limit of ten tries keeps a model that goes on offering more rows from hanging the test.
    // The count below then fails instead.
    for (int tries = 0; tries < 10 && viewer.model()->canFetchMore({}); ++tries) {
        viewer.table()->setFocus();
        QTest::keyClick(viewer.table(), Qt::Key_End);
        // The maximum is read afresh on each pass, because each block loaded makes the list
        // longer.
        bar->setValue(bar->maximum());
        // Lets pending events run, so that rows fetched and the new scroll range are in place
        // before the next try.
        QCoreApplication::processEvents();
    }
    const QStringList ids = shownIds(*viewer.model());
    EXPECT_EQ(ids.size(), total);
    // A set drops duplicates, so the same total here means that no row was loaded twice. The size
    // check above alone could hide one row lost and another repeated.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), total);
    EXPECT_TRUE(dialogs.errors().isEmpty());
    viewer.close();
}

} // namespace
