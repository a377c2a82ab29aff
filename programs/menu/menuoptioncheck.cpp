/*
 * Checks the edited options of one menu in memory and answers each check with the first problem
 * found, as text for the user, or with an empty string. menuProblem puts the rows through
 * rowProblem in table order and looks for repeated numbers on the way. loopProblem is a separate
 * pass that needs the links of the other menus; neither calls the other, so a full check takes
 * both. The menu number and the icon keys are set at construction and only read afterwards.
 */
#include "programs/menu/menuoptioncheck.h"

#include "components/fixedwidth.h"

#include <QRegularExpression>

namespace {

// Line and paragraph separators have Unicode categories of their own, so the control category
// alone would let them through.
bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

QString tooLong(const QString &field, qsizetype limit)
{
    return QStringLiteral("%1 admite como máximo %2 caracteres.").arg(field).arg(limit);
}

} // namespace

MenuOptionCheck::MenuOptionCheck(int menuCod, QSet<QString> knownIcons)
    : m_menuCod(menuCod), m_knownIcons(std::move(knownIcons))
{
}

// Strict reading, for programs being typed in: after trimming, one letter M or Z in either case
// and then one to four digits. "m12" gives 12, while "M", "M12X" and "M12345" give 0. "M0" gives 0
// too, so 0 does not prove that the program is a work option.
int MenuOptionCheck::childMenu(const QString &menuOptPrg)
{
    const QString prg = menuOptPrg.trimmed();
    if (prg.isEmpty())
        return 0;
    const QChar kind = prg.at(0).toUpper();
    if (kind != QLatin1Char('M') && kind != QLatin1Char('Z'))
        return 0;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    const QString rest = prg.mid(1);
    if (!digits.match(rest).hasMatch())
        return 0;
    return rest.toInt();
}

int MenuOptionCheck::childMenuAsRead(const QString &menuOptPrg)
{
    // There is no test for an empty program here as in childMenu, so this line must yield at least
    // one character for at(0) to be valid.
    const QString prg = fixedwidth::text(menuOptPrg, 10);
    const QChar kind = prg.at(0).toUpper();
    if (kind != QLatin1Char('M') && kind != QLatin1Char('Z'))
        return 0;
    const long long child = fixedwidth::numberAt(prg, 2, 4);
    return child > 0 ? int(child) : 0;
}

// Searches from each row's child menu through otherMenus until some menu opens this one. For menu
// 2 with a row M3 and links 3 -> 4 and 4 -> 2, the search stops at 4 and the message shows 2 → 3 →
// 4 → 2.
QString MenuOptionCheck::loopProblem(const QList<MenuOptionRow> &rows, const MenuLinks &otherMenus) const
{
    for (const MenuOptionRow &row : rows) {
        const int start = childMenu(row.menuOptPrg);
        // Work options have nothing to follow, and a row opening its own menu is already reported
        // by rowProblem.
        if (start < 1 || start == m_menuCod)
            continue;
        // breadth first, so the message names the shortest way back; the other menus may hold
        // loops of their own that do not touch this one, hence the visited set
        QHash<int, int> cameFrom{{start, 0}};
        QList<int> queue{start};
        bool back = false;
        int last = 0;
        // The queue grows while it is walked, so it is read by index; a menu enters it once at
        // most, which ends the search.
        for (qsizetype next = 0; next < queue.size() && !back; ++next) {
            const int menu = queue.at(next);
            for (const int child : otherMenus.value(menu)) {
                if (child == m_menuCod) {
                    back = true;
                    last = menu;
                    break;
                }
                if (!cameFrom.contains(child)) {
                    cameFrom.insert(child, menu);
                    queue << child;
                }
            }
        }
        if (!back)
            continue;
        QStringList path{QString::number(m_menuCod)};
        // Walks back from the last menu to the start, whose predecessor is 0. Inserting at index 1
        // turns the backward walk into forward order.
        for (int menu = last; menu != 0; menu = cameFrom.value(menu))
            path.insert(1, QString::number(menu));
        path << QString::number(m_menuCod);
        return QStringLiteral("Opción %1: el submenú abre el menú %2, que vuelve a llevar a este menú (%3). "
                              "Los menús no pueden formar un ciclo.")
            .arg(row.menuOpt)
            .arg(start)
            .arg(path.join(QStringLiteral(" → ")));
    }
    return {};
}

QString MenuOptionCheck::rowProblem(const MenuOptionRow &row) const
{
    // Comes first because the prefix of the later messages quotes this number.
    if (row.menuOpt < 1 || row.menuOpt > 99)
        return QStringLiteral("El número de opción debe estar entre 1 y 99.");

    const QString prefix = QStringLiteral("Opción %1: ").arg(row.menuOpt);
    const QString prg = row.menuOptPrg.trimmed();
    if (fixedwidth::length(prg) > 10)
        return prefix + tooLong(QStringLiteral("El programa"), 10);
    static const QRegularExpression moduleName(QStringLiteral("^[A-Za-z0-9_]*$"));
    if (!moduleName.match(prg).hasMatch())
        return prefix + QStringLiteral("El programa solo puede tener letras sin acento, dígitos y '_'.");
    if (!prg.isEmpty()) {
        const QChar kind = prg.at(0).toUpper();
        // The first letter alone decides: a program named "MENU" is taken for a sub-menu without a
        // number and refused.
        if (kind == QLatin1Char('M') || kind == QLatin1Char('Z')) {
            const int child = childMenu(prg);
            if (child < 1)
                return prefix + QStringLiteral("Un submenú (M) o menú de tareas (Z) debe indicar el número del menú "
                                               "que abre, de 1 a 9999 (por ejemplo M12).");
            if (child == m_menuCod)
                return prefix + QStringLiteral("Un submenú no puede abrir el mismo menú al que pertenece.");
            if (child == 1)
                return prefix + QStringLiteral("Un submenú no puede abrir el Menú Principal.");
        }
    }

    const QString nom = row.menuOptNom.trimmed();
    if (nom.isEmpty())
        return prefix + QStringLiteral("El nombre no puede quedar en blanco.");
    if (fixedwidth::length(nom) > 30)
        return prefix + tooLong(QStringLiteral("El nombre"), 30);
    // Looks at the untrimmed text, since trimming would hide a line break or tab at either end.
    if (hasControlCharacter(row.menuOptNom))
        return prefix + QStringLiteral("El nombre tiene caracteres no válidos.");

    if (fixedwidth::length(row.menuOptHlp.trimmed()) > 70)
        return prefix + tooLong(QStringLiteral("La ayuda"), 70);
    if (hasControlCharacter(row.menuOptHlp))
        return prefix + QStringLiteral("La ayuda tiene caracteres no válidos.");

    const QString ico = row.menuOptIco.trimmed();
    if (fixedwidth::length(ico) > 8)
        return prefix + tooLong(QStringLiteral("El icono"), 8);
    static const QRegularExpression iconKey(QStringLiteral("^[A-Za-z0-9_]*$"));
    if (!iconKey.match(ico).hasMatch())
        return prefix + QStringLiteral("El icono solo puede tener letras sin acento, dígitos y '_'.");
    // The key must match a known one exactly, case included.
    if (!ico.isEmpty() && !m_knownIcons.isEmpty() && !m_knownIcons.contains(ico))
        return prefix + QStringLiteral("El icono \"%1\" no existe.").arg(ico);
    return {};
}

QString MenuOptionCheck::menuProblem(const QList<MenuOptionRow> &rows) const
{
    if (m_menuCod < 1 || m_menuCod > 9999)
        return QStringLiteral("El código de menú debe estar entre 1 y 9999.");
    QSet<int> seen;
    for (const MenuOptionRow &row : rows) {
        const QString problem = rowProblem(row);
        if (!problem.isEmpty())
            return problem;
        // Compared after rowProblem, so a repeated number is already known to be within 1 to 99.
        if (seen.contains(row.menuOpt))
            return QStringLiteral("Opción %1: el número de opción está repetido.").arg(row.menuOpt);
        seen.insert(row.menuOpt);
    }
    return {};
}
