// The permissions exported as tables: the CSV parses back equal to what the database holds.

#include "permissions/wvzel2panel.h"
#include "report/tableexport.h"
#include "tests/permissions/permissionsworld.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// RFC 4180: fields split on commas outside quotes, doubled quotes inside, records on CRLF.
QList<QStringList> parseCsv(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote has to be tested before a single one, which would end
            // the quoted part. The text "a""b" gives a"b, and the extra step of i skips the second
            // quote.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // Just the pair CR LF ends a record; a lone CR or LF outside quotes falls through to
            // the last branch and becomes part of the field.
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Keeps a last record that has no CR LF after it. When the text does end in CR LF, both are
    // empty here and no blank record is added.
    if (!field.isEmpty() || !record.isEmpty())
        records << (record << field);
    return records;
}

// The CSV's data records: the header lines end at the column names.
QList<QStringList> dataRecords(const TableExport &table)
{
    const QList<QStringList> records = parseCsv(table.csv());
    // indexOf compares whole records, so a title line that shares one word with the columns does
    // not match. If the names are missing it gives -1, the check below records a failure, and
    // mid(0) then returns everything.
    const int header = int(records.indexOf(table.columns));
    EXPECT_GE(header, 0) << table.csv().toStdString();
    return records.mid(header + 1);
}

TEST(WVzel2Export, ByOptionParsesBackAsTheDatabaseHoldsIt)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    const TableExport table = p.optionsTable();
    const QByteArray csv = table.csv();
    EXPECT_TRUE(csv.contains("supervisor")) << "the header names who printed it";
    const QList<QStringList> records = dataRecords(table);
    // every option of the menu under the main menu, once
    EXPECT_EQ(records.size(), 13);
    // what each option's row says, against a straight read of the rights of the active users
    const QStringList active{QStringLiteral("SUPERVISOR"), QStringLiteral("zeta"), QStringLiteral("alfa"),
                             QStringLiteral("mario")};
    for (const QStringList &r : records) {
        ASSERT_EQ(r.size(), 5);
        // A row carries path, name, program, allowed and denied but no menu or option number, so
        // the option is looked up by name and program. value(0) gives an empty list when nothing
        // is found, which the size check catches.
        const QStringList opt = w.fx.rawQuery(QStringLiteral("SELECT [MenuCod], [MenuOpt] FROM [OPCION] WHERE "
                                                             "TRIM([MenuOptNom]) = '%1' AND TRIM([MenuOptPrg]) = '%2'")
                                                  .arg(r.at(1), r.at(2)))
                                    .value(0);
        ASSERT_EQ(opt.size(), 2) << r.join(u'|').toStdString();
        QStringList allowed;
        // Holders come in order of user code, since the joined text is compared as it stands, and
        // are cut down to the four active names, because RIGHTS may also hold rows of other users.
        for (const QStringList &u :
             w.fx.rawQuery(QStringLiteral("SELECT TRIM(T2.[UsuaNom]) FROM [RIGHTS] T1 JOIN [USUARI] T2 ON "
                                          "T2.[UsuaCod] = T1.[UsuaCod] WHERE T1.[MenuCod] = %1 AND T1.[MenuOpt] = %2 "
                                          "ORDER BY T1.[UsuaCod]")
                               .arg(opt.at(0), opt.at(1))))
            if (active.contains(u.first()))
                allowed << u.first();
        QStringList denied;
        for (const QString &name : {QStringLiteral("SUPERVISOR"), QStringLiteral("zeta"), QStringLiteral("alfa"),
                                    QStringLiteral("mario")})
            if (!allowed.contains(name))
                denied << name;
        EXPECT_EQ(r.at(3), allowed.join(QStringLiteral(", "))) << r.join(u'|').toStdString();
        EXPECT_EQ(r.at(4), denied.join(QStringLiteral(", "))) << r.join(u'|').toStdString();
        EXPECT_TRUE(r.at(0).endsWith(r.at(1)));
    }
    EXPECT_TRUE(records.contains(QStringList{QStringLiteral("Ventas \u203a Facturación \u203a Remitos \u203a Remito"),
                                             QStringLiteral("Remito"), QStringLiteral("VREM"),
                                             QStringLiteral("alfa"), QStringLiteral("SUPERVISOR, zeta, mario")}));
}

TEST(WVzel2Export, ByUserListsEachRightOfAnActiveUserWithItsPath)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    QSet<QString> exported;
    for (const QStringList &r : dataRecords(p.usersTable())) {
        ASSERT_EQ(r.size(), 2);
        exported.insert(r.join(u'|'));
    }
    QSet<QString> expected;
    // Users 1, 2 and 8 hold rights on these two options alone. A right on another option would
    // stop the test at the lookup below and not be dropped from the comparison.
    const QMap<QString, QString> paths{{QStringLiteral("2,2"), QStringLiteral("Ventas \u203a Listado")},
                                       {QStringLiteral("2,1"), QStringLiteral("Ventas \u203a Facturación")}};
    for (const QStringList &r : w.fx.rawQuery(QStringLiteral(
             "SELECT TRIM(T2.[UsuaNom]), T1.[MenuCod], T1.[MenuOpt] FROM [RIGHTS] T1 JOIN [USUARI] T2 ON T2.[UsuaCod] "
             "= T1.[UsuaCod] WHERE T2.[UsuaCod] IN (1, 2, 8)"))) {
        const QString key = r.at(1) + u',' + r.at(2);
        ASSERT_TRUE(paths.contains(key)) << key.toStdString();
        expected.insert(r.at(0) + u'|' + paths.value(key));
    }
    // Alfa's rows are taken out of a copy while the loop walks the original, and are then counted
    // apart because his rights reach deeper levels.
    QSet<QString> others = exported;
    for (const QString &row : exported)
        if (row.startsWith(QStringLiteral("alfa|")))
            others.remove(row);
    EXPECT_EQ(others, expected);
    // alfa's seven rights, with the paths down to them
    EXPECT_EQ(exported.size() - others.size(), 7);
    // His rights are options 1 to 3 of menu 2, 1 and 2 of menu 20, and 1 of menus 21 and 23, seven
    // in all; Arqueo is option 1 of menu 21, which Cierre opens.
    EXPECT_TRUE(exported.contains(QStringLiteral("alfa|Ventas \u203a Cierre \u203a Arqueo")));
    for (const QString &row : exported)
        EXPECT_FALSE(row.startsWith(QStringLiteral("baja|")) || row.startsWith(QStringLiteral("mil|")));
}

} // namespace
