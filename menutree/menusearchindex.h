#pragma once

#include <QList>
#include <QString>

#include <utility>
#include <vector>

// Every option of the menu that a search may find, each with the options above it from the main
// menu down, and its path as the user reads it ("Producción › Fórmulas › Explorador de Fórmulas").
// Matching ignores case and accents and looks at the option's name at every level.
//
//     MenuSearchIndex index;
//     index.build(options, held, MenuSearchIndex::Scope::HeldAndReachable);
//     for (int i : index.find(u"formula", 50)) show(index.hit(i).path);
class MenuSearchIndex
{
public:
    // One OPCION row as the search reads it.
    struct Option
    {
        int menuCod = 0;
        int menuOpt = 0;
        QString program; // MenuOptPrg: "M<n>" opens menu n, "Z<n>" a task menu n
        QString name;
    };
    // Which options a search finds: every option under the main menu (the permissions screen), or
    // only those the user holds a right to through a chain of sub-menus he holds too (the main
    // menu shows nothing else).
    enum class Scope { Every, HeldAndReachable };

    using OptionId = std::pair<int, int>; // menu, option

    struct Hit
    {
        OptionId option;
        int parent = -1; // the hit of the option that opens its menu, -1 in the main menu
        QString path;
        QString name;
        QString folded; // the name without case or accents
    };

    // `held` lists the user's rights, sorted; ignored for Scope::Every.
    void build(const std::vector<Option> &options, const std::vector<OptionId> &held, Scope scope);
    void clear() { m_hits.clear(); }

    // Positions of the hits whose name holds the query (case and accents ignored), in menu order,
    // at most `limit`; nothing for a blank query.
    QList<int> find(const QString &query, int limit) const;
    // The same among `among` only (all of them when none is given): a query typed further needs to
    // look only at what the shorter one found.
    QList<int> findAmong(const QString &query, const QList<int> &among) const;
    const Hit &hit(int position) const { return m_hits[size_t(position)]; }
    // The options from the one in the main menu down to the hit's own.
    std::vector<OptionId> chain(int position) const;
    int size() const { return int(m_hits.size()); }

    // The text as it is compared: lower case, accents and other marks taken off.
    static QString fold(const QString &text);
    // Between the levels of a path: " › ".
    static QString separator();

private:
    std::vector<Hit> m_hits;
};
