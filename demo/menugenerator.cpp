/*
 * Replaces the database's menu by a generated tree of sub-menus and work options. The sub-menus
 * are first shared out over the levels, then the whole tree is laid out in memory and checked
 * against the code limits, and only then is the database touched. A row's position in its menu's
 * list becomes its option number, so the order of filling those lists matters: sub-menus first,
 * work options after.
 */
#include "demo/menugenerator.h"

#include "demo/generator.h"
#include "db/bulkinsert.h"
#include "db/command.h"
#include "db/connection.h"
#include "db/transaction.h"

#include <QVariantList>

#include <algorithm>
#include <stdexcept>

QList<int> subMenusPerLevel(const MenuShape &shape)
{
    const int levels = std::max(1, shape.levels);
    const int total = std::max(0, shape.subMenus);
    const int weights = levels * (levels + 1) / 2;
    QList<int> counts;
    int given = 0;
    for (int level = 1; level <= levels; ++level) {
        // Level n gets n parts of the weights. 500 sub-menus on 5 levels (weights 15) give 33, 66,
        // 100, 133 and 166, which is 498; the two left over make the last levels 134 and 167.
        counts << total * level / weights;
        given += counts.last();
    }
    // What integer division left over goes to the deepest levels.
    for (int level = levels - 1; given < total; level = level == 0 ? levels - 1 : level - 1) {
        ++counts[level];
        ++given;
    }
    // Every level needs a parent above it: a missing one is taken from the deepest level.
    for (int level = 0; level < levels; ++level) {
        if (counts[level] > 0)
            continue;
        // With 2 sub-menus on 3 levels the counts are 0, 0, 2 at this point and become 1, 0, 1 and
        // then 1, 1, 0. When there are fewer sub-menus than levels, the empty levels therefore end
        // up at the bottom.
        for (int deeper = levels - 1; deeper > level; --deeper)
            if (counts[deeper] > 0) {
                --counts[deeper];
                ++counts[level];
                break;
            }
    }
    return counts;
}

GeneratedMenu generateMenu(db::Connection &connection, const MenuShape &shape)
{
    GeneratedMenu result;
    result.subMenusPerLevel = subMenusPerLevel(shape);
    result.menus = 1 + std::max(0, shape.subMenus);
    // This limit and the one on option numbers are tested before the transaction opens, so a shape
    // that is too large leaves the old menu in place.
    if (result.menus > 9999)
        throw std::invalid_argument("a menu code has at most 4 digits");

    // The menu each sub-menu opens: sub-menus are numbered level by level from 2 on; the
    // sub-menus of level k+1 are dealt round-robin to the menus of level k.
    struct Option
    {
        int menuCod;
        QString prg;
        QString nom;
        QString hlp;
        QString ico;
    };
    QList<QList<Option>> menus(result.menus + 1); // by menu code; 0 unused
    int nextMenu = 2;
    QList<int> parents{1};
    for (int level = 0; level < result.subMenusPerLevel.size(); ++level) {
        QList<int> opened;
        for (int i = 0; i < result.subMenusPerLevel[level]; ++i) {
            // With 33 menus on level 1 (codes 2 to 34), the first sub-menu of level 2, code 35,
            // goes under menu 2, and so does code 68, where the round starts again.
            const int parent = parents[i % parents.size()];
            const int code = nextMenu++;
            menus[parent] << Option{parent, QStringLiteral("M%1").arg(code),
                                    QStringLiteral("Menú %1 (nivel %2)").arg(code).arg(level + 1),
                                    QStringLiteral("Opciones del menú %1").arg(code), QString()};
            opened << code;
        }
        // An empty level keeps the previous parents, so the modulo above never divides by zero.
        if (!opened.isEmpty())
            parents = opened;
    }
    for (int i = 0; i < shape.options; ++i) {
        // Work options go round all menus, the main one included: 20000 over 501 menus put 40 in
        // each of the first 461 and 39 in the others.
        const int menu = 1 + i % result.menus;
        menus[menu] << Option{menu, QStringLiteral("PRG%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                              QStringLiteral("Opción %1").arg(i + 1),
                              QStringLiteral("Ayuda de la opción %1 del menú %2").arg(i + 1).arg(menu),
                              i % 7 == 0 ? QStringLiteral("report") : QString()};
    }
    // Sub-menus and work options count together here. With the default shape the main menu holds
    // 33 + 40 = 73.
    for (int code = 1; code <= result.menus; ++code)
        if (menus[code].size() > 99)
            throw std::invalid_argument("an option number has at most 2 digits");

    db::Transaction transaction(connection);
    // Rights refer to options by menu and option number, so they are removed before the options.
    db::Command::exec(connection, QStringLiteral("DELETE FROM [RIGHTS]"));
    db::Command::exec(connection, QStringLiteral("DELETE FROM [OPCION]"));
    db::BulkInsert opcion(connection, QStringLiteral("OPCION"),
                          {QStringLiteral("MenuCod"), QStringLiteral("MenuOpt"), QStringLiteral("MenuOptPrg"),
                           QStringLiteral("MenuOptNom"), QStringLiteral("MenuOptHlp"), QStringLiteral("MenuOptIco")});
    db::BulkInsert rights(
        connection, QStringLiteral("RIGHTS"),
        {QStringLiteral("UsuaCod"), QStringLiteral("MenuCod"), QStringLiteral("MenuOpt"), QStringLiteral("MenuTag")});
    for (int code = 1; code <= result.menus; ++code) {
        int opt = 0;
        for (const Option &o : std::as_const(menus[code])) {
            ++opt;
            opcion.add({code, opt, o.prg, o.nom, o.hlp, o.ico});
            // Each option, sub-menus included, gets one right for the same user under the same
            // key, so both tables receive the same number of rows.
            rights.add({shape.usuaCod, code, opt, 0});
        }
    }
    result.options = int(opcion.rows());
    result.rights = int(rights.rows());
    opcion.commit();
    rights.commit();
    // The user who holds the rights must exist too; a row already there keeps its name.
    if (db::Command::value(connection, QStringLiteral("SELECT COUNT(*) FROM [USUARI] WHERE [UsuaCod] = ?"),
                           {shape.usuaCod})
            .toInt() == 0)
        db::Command::exec(connection, QStringLiteral("INSERT INTO [USUARI] ([UsuaCod], [UsuaNom]) VALUES (?, ?)"),
                          {shape.usuaCod, QStringLiteral("GENERADO")});
    transaction.commit();
    return result;
}

void addMenuStep(Generator &generator)
{
    generator.addStep(QStringLiteral("menu"), [](db::Connection &connection, const GeneratorSizes &sizes) {
        MenuShape shape;
        shape.subMenus = sizes.menus;
        shape.levels = sizes.depth;
        // The work options are sized by the sub-menus alone but spread over the main menu as well:
        // 20 menus of 10 make 200 options over 21 menus, 9 or 10 in each. With no sub-menus there
        // are no work options either.
        shape.options = sizes.menus * sizes.optionsPerMenu;
        generateMenu(connection, shape);
    });
}
