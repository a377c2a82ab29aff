/*
 * Turns the flat option rows into a list of hits in tree order and answers name queries on it.
 * build walks the menus from menu 1 and stores with each hit the position of its parent; find and
 * findAmong compare folded names, and chain follows the parents back up. Positions are indexes
 * into m_hits, so they hold only until the next build or clear.
 */
#include "menutree/menusearchindex.h"

#include "services/menukeys.h"

#include <QHash>

#include <algorithm>
#include <functional>

QString MenuSearchIndex::separator()
{
    return QStringLiteral(" \u203a ");
}


// Decomposition splits "ó" into "o" and a combining accent, and the loop drops the accent:
// "Fórmulas" becomes "formulas". Queries and names must both pass through here to match.
QString MenuSearchIndex::fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        out.append(c.toCaseFolded());
    }
    return out;
}

// The rights must be sorted by menu, then option, because the lookup is a binary search.
void MenuSearchIndex::build(const std::vector<Option> &options, const std::vector<OptionId> &held, Scope scope)
{
    m_hits.clear();
    const bool everyOption = scope == Scope::Every;
    auto holds = [&](const OptionId &id) {
        return everyOption || std::binary_search(held.begin(), held.end(), id);
    };

    // which option opens each menu: the first one met, as the tree hangs a menu under one node
    QHash<int, int> opener; // menu -> position in options
    // Keeps positions in the order of the input, which thus decides the order of hits within a
    // menu.
    QHash<int, std::vector<int>> byMenu;
    for (int i = 0; i < int(options.size()); ++i) {
        const Option &o = options[size_t(i)];
        byMenu[o.menuCod].push_back(i);
        const menukeys::OptionKind kind = menukeys::optionKind(o.program);
        // the main menu's tree has no task menus below the first level
        const bool opens = kind == menukeys::OptionKind::SubMenu ||
                           (everyOption && kind == menukeys::OptionKind::TaskMenu);
        if (!opens)
            continue;
        const int target = menukeys::childMenu(o.program);
        // Menu 1 is the root of the walk and is never hung below an option.
        if (target > 1 && !opener.contains(target))
            opener.insert(target, i);
    }

    // depth first from menu 1, so each menu is walked once and a loop of menus ends
    QHash<int, bool> walked;
    // If "Producción" in menu 1 opens menu 5, it becomes hit 0 with parent -1, and "Fórmulas" in
    // menu 5 becomes hit 1 with parent 0 and path "Producción › Fórmulas".
    std::function<void(int, int, const QString &)> walk = [&](int menu, int parent, const QString &path) {
        if (walked.value(menu))
            return;
        // Marked before going down, so an option further below that leads back here finds the menu
        // already walked.
        walked.insert(menu, true);
        for (int i : byMenu.value(menu)) {
            const Option &o = options[size_t(i)];
            const OptionId id{o.menuCod, o.menuOpt};
            if (!holds(id))
                continue;
            // the main menu never shows a task menu
            if (!everyOption && menukeys::optionKind(o.program) == menukeys::OptionKind::TaskMenu)
                continue;
            const QString name = o.name.trimmed();
            const QString here = path.isEmpty() ? name : path + separator() + name;
            // Taken before the push, so it is the new hit's own index and the parent handed to its
            // children.
            const int position = int(m_hits.size());
            m_hits.push_back(Hit{id, parent, here, name, fold(name)});
            const int target = menukeys::childMenu(o.program);
            // Another option that opens the same menu is listed too, but without children.
            if (target > 1 && opener.value(target, -1) == i)
                walk(target, position, here);
        }
    };
    walk(1, -1, QString());
}

QList<int> MenuSearchIndex::find(const QString &query, int limit) const
{
    QList<int> out;
    const QString wanted = fold(query.trimmed());
    // Every name contains the empty string, so a blank query would otherwise match everything.
    if (wanted.isEmpty())
        return out;
    for (int i = 0; i < int(m_hits.size()) && out.size() < limit; ++i)
        if (m_hits[size_t(i)].folded.contains(wanted))
            out << i;
    return out;
}

QList<int> MenuSearchIndex::findAmong(const QString &query, const QList<int> &among) const
{
    // Passing size() as the limit means no hit is cut off.
    if (among.isEmpty())
        return find(query, size());
    QList<int> out;
    const QString wanted = fold(query.trimmed());
    if (wanted.isEmpty())
        return out;
    for (int i : among)
        if (m_hits[size_t(i)].folded.contains(wanted))
            out << i;
    return out;
}

// Each parent was stored before its children, so positions fall until -1 ends the loop. Inserting
// at the front puts the main menu's option first.
std::vector<MenuSearchIndex::OptionId> MenuSearchIndex::chain(int position) const
{
    std::vector<OptionId> out;
    for (int i = position; i >= 0; i = m_hits[size_t(i)].parent)
        out.insert(out.begin(), m_hits[size_t(i)].option);
    return out;
}
