/*
 * Merges two tables into one list of entries, newest first, without reading either whole. The
 * constructor turns the filter into two statements per table, one for the top block and one for
 * what follows the last row read, and keeps them with the read position in a Cursor. nextBlock()
 * has fill() top up each cursor's buffer, then takes the newer front entry until the block is
 * full; what is not taken waits for the next call. Rows become entries in entryOf(), which for a
 * change of rights calls optionPath() to spell out the menus above the option.
 */
#include "programs/audit/auditlog.h"

#include "db/command.h"
#include "db/connection.h"

#include <QStringList>

namespace {

// The two tables differ only in names; what a read of one needs is said once here.
struct TableShape
{
    // The SELECT list; its order must follow RowColumn, since rows are read by position.
    QString columns;
    QString from;
    QString date;
    QString number;
    QString user;
    QString workstation;
    QString optionText;
};

// The left join keeps runs whose user has no row in USUARI; their name then reads as an empty
// text.
const TableShape RunsShape{
    .columns = QStringLiteral("A.[AudiFec], A.[AudiNro], A.[UsuaCod], U.[UsuaNom], A.[PuesNom], A.[SucuCod], "
                              "A.[AudiOpc]"),
    .from = QStringLiteral("[AUDITO] A LEFT JOIN [USUARI] U ON U.[UsuaCod] = A.[UsuaCod]"),
    .date = QStringLiteral("A.[AudiFec]"),
    .number = QStringLiteral("A.[AudiNro]"),
    .user = QStringLiteral("A.[UsuaCod]"),
    .workstation = QStringLiteral("A.[PuesNom]"),
    .optionText = QStringLiteral("A.[AudiOpc]")};

// USUARI is joined twice: U is who made the change, R is whose right it was.
const TableShape RightsShape{
    .columns = QStringLiteral("A.[AuPeFec], A.[AuPeNro], A.[AuPeUsu], U.[UsuaNom], A.[PuesNom], A.[SucuCod], "
                              "O.[MenuOptNom], A.[MenuCod], A.[MenuOpt], A.[UsuaCod], R.[UsuaNom], A.[AuPeAcc]"),
    .from = QStringLiteral("[AUDPER] A LEFT JOIN [USUARI] U ON U.[UsuaCod] = A.[AuPeUsu] "
                           "LEFT JOIN [USUARI] R ON R.[UsuaCod] = A.[UsuaCod] "
                           "LEFT JOIN [OPCION] O ON O.[MenuCod] = A.[MenuCod] AND O.[MenuOpt] = A.[MenuOpt]"),
    .date = QStringLiteral("A.[AuPeFec]"),
    .number = QStringLiteral("A.[AuPeNro]"),
    .user = QStringLiteral("A.[AuPeUsu]"),
    .workstation = QStringLiteral("A.[PuesNom]"),
    .optionText = QStringLiteral("O.[MenuOptNom]")};

// Positions in the SELECT list, from 0. The first seven are shared by both tables; MenuCod to
// Action exist only in RightsShape, so entryOf() reads them only for that source.
enum RowColumn { When, Number, User, UserName, Workstation, Branch, OptionText, MenuCod, MenuOpt, RightOf,
                 RightOfName, Action };

// The escape character is itself escaped, so 50%_a! becomes 50!%!_a!! and stands for just that
// text. The LIKE that uses it must say ESCAPE '!'.
QString escapedForLike(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

} // namespace

// Read state of one table. fill() adds entries at the back and nextBlock() takes them from the
// front, so the buffer keeps the descending order in which the rows arrived.
struct AuditLog::Cursor
{
    Source source;
    std::unique_ptr<db::Command> first; // the top block
    std::unique_ptr<db::Command> next;  // the block after the last row read
    QVariantList filterParams;
    bool sqlServer = false;
    std::deque<Entry> buffer;
    // Date and number of the last row read, even if the option filter dropped it; used only once
    // started is true.
    QDateTime lastWhen;
    int lastNumber = 0;
    bool started = false;
    // Set when a read gives fewer rows than asked for; the buffer may still hold entries then.
    bool exhausted = false;
};

// m_foldedOption is computed from m_filter, not from the parameter already moved from, so m_filter
// must stay declared before it in the class.
AuditLog::AuditLog(db::Connection &connection, Filter filter)
    : m_db(connection), m_filter(std::move(filter)), m_foldedOption(folded(m_filter.option.trimmed()))
{
    const bool sqlServer = connection.dialect() == db::Dialect::SqlServer;
    auto cursorFor = [&](Source source, const TableShape &shape) {
        auto cursor = std::make_unique<Cursor>();
        cursor->source = source;
        cursor->sqlServer = sqlServer;
        // Each condition is added together with its value, which keeps filterParams in the order
        // of the question marks.
        QStringList where;
        if (m_filter.user != 0) {
            where << shape.user + QStringLiteral(" = ?");
            cursor->filterParams << m_filter.user;
        }
        const QString workstation = m_filter.workstation.trimmed();
        if (!workstation.isEmpty()) {
            where << QStringLiteral("UPPER(%1) LIKE ? ESCAPE '!'").arg(shape.workstation);
            cursor->filterParams << escapedForLike(workstation.toUpper()) + QLatin1Char('%');
        }
        // For a change of rights this tests the option's own name, not its path. An option no
        // longer in OPCION has a null name, which no pattern matches.
        if (!m_foldedOption.isEmpty()) {
            where << QStringLiteral("UPPER(%1) LIKE ? ESCAPE '!'").arg(shape.optionText);
            cursor->filterParams << containsPattern(m_filter.option.trimmed());
        }
        if (m_filter.from.isValid()) {
            where << shape.date + QStringLiteral(" >= ?");
            cursor->filterParams << m_filter.from.startOfDay();
        }
        // Below the start of the following day, so the whole last day counts: 31 March gives < 1
        // April 00:00.
        if (m_filter.to.isValid()) {
            where << shape.date + QStringLiteral(" < ?");
            cursor->filterParams << m_filter.to.addDays(1).startOfDay();
        }
        // "<= date and (< date or < number)" lets the date's index bound the scan on every engine
        QStringList after = where;
        // The sort is by date and number, both descending, so after (10:00, 7) come the rows at
        // 10:00 with a number below 7 and then the earlier ones. The marks take lastWhen twice,
        // then lastNumber.
        after << QStringLiteral("%1 <= ? AND (%1 < ? OR %2 < ?)").arg(shape.date, shape.number);
        // The row limit stands right after SELECT on SQL Server and at the end elsewhere, so
        // fill() must put its value first or last in the parameters to match.
        auto sql = [&](const QStringList &conditions) {
            QString text = QStringLiteral("SELECT ") + (sqlServer ? QStringLiteral("TOP (?) ") : QString()) +
                           shape.columns + QStringLiteral(" FROM ") + shape.from;
            if (!conditions.isEmpty())
                text += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
            text += QStringLiteral(" ORDER BY %1 DESC, %2 DESC").arg(shape.date, shape.number);
            if (!sqlServer)
                text += QStringLiteral(" LIMIT ?");
            return text;
        };
        cursor->first = std::make_unique<db::Command>(connection, sql(where));
        cursor->next = std::make_unique<db::Command>(connection, sql(after));
        return cursor;
    };
    m_runs = cursorFor(Source::OptionRun, RunsShape);
    m_rights = cursorFor(Source::RightChange, RightsShape);
}

// Defined here, where Cursor and db::Command are complete types, as unique_ptr needs in order to
// delete them.
AuditLog::~AuditLog() = default;

// Form D splits an accented letter into the letter and its mark, and the mark is dropped: "Opción"
// gives "OPCION" and "ñ" gives "N".
QString AuditLog::folded(const QString &text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (!c.isMark())
            out += c.toUpper();
    return out;
}

// "Opción" folds to OPCION and becomes %_P____%, as only the P is outside the set of letters that
// take accents.
QString AuditLog::containsPattern(const QString &text)
{
    // SQLite's UPPER knows only ASCII letters: a letter that may carry an accent in the table
    // matches any one character, and the exact comparison is made on the rows that come back
    static const QString Accentable = QStringLiteral("AEIOUNC");
    QString out = QStringLiteral("%");
    for (const QChar c : folded(text)) {
        if (Accentable.contains(c) || c.unicode() > 0x7f)
            out += QLatin1Char('_');
        else
            out += escapedForLike(QString(c));
    }
    return out + QLatin1Char('%');
}

// Can still be false when no row is left: a read that returned exactly the number asked for does
// not set exhausted. Callers must therefore accept an empty block.
bool AuditLog::atEnd() const
{
    return m_runs->exhausted && m_runs->buffer.empty() && m_rights->exhausted && m_rights->buffer.empty();
}

// Loops because the option filter can drop rows after the read: with 200 wanted and 50 kept, the
// next turn asks for 150, until the buffer has enough or the table ends.
void AuditLog::fill(Cursor &cursor, int rows)
{
    while (!cursor.exhausted && int(cursor.buffer.size()) < rows) {
        // only what is missing: rows left over from the last merge are already in hand
        const int wanted = rows - int(cursor.buffer.size());
        QVariantList params = cursor.filterParams;
        if (cursor.started)
            params << cursor.lastWhen << cursor.lastWhen << cursor.lastNumber;
        if (cursor.sqlServer)
            params.prepend(wanted);
        else
            params << wanted;
        const QList<QVariantList> read = (cursor.started ? cursor.next : cursor.first)->rows(params);
        cursor.started = true;
        if (read.size() < wanted)
            cursor.exhausted = true;
        for (const QVariantList &row : read) {
            // Moved on before the filter test, so that dropped rows are passed too; otherwise a
            // block without a match would be read again for ever.
            cursor.lastWhen = row.value(When).toDateTime();
            cursor.lastNumber = row.value(Number).toInt();
            if (!m_foldedOption.isEmpty() && !folded(row.value(OptionText).toString()).contains(m_foldedOption))
                continue;
            cursor.buffer.push_back(entryOf(cursor, row));
        }
    }
}

AuditLog::Entry AuditLog::entryOf(const Cursor &cursor, const QVariantList &row)
{
    Entry e;
    e.source = cursor.source;
    e.when = row.value(When).toDateTime();
    e.number = row.value(Number).toInt();
    e.user = row.value(User).toInt();
    e.userName = row.value(UserName).toString().trimmed();
    e.workstation = row.value(Workstation).toString().trimmed();
    e.branch = row.value(Branch).toInt();
    if (cursor.source == Source::OptionRun) {
        e.what = row.value(OptionText).toString().trimmed();
    } else {
        e.what = optionPath(row.value(MenuCod).toInt(), row.value(MenuOpt).toInt(),
                            row.value(OptionText).toString().trimmed());
        e.rightOf = row.value(RightOf).toInt();
        e.rightOfName = row.value(RightOfName).toString().trimmed();
        // Only the text O counts as granted; any other action leaves the entry as a right taken
        // away.
        e.granted = row.value(Action).toString().trimmed() == QLatin1String("O");
    }
    return e;
}

// Joins the names of the menus above the option, top first, and then its own. It walks upwards: an
// option whose program is M12 or Z12 opens menu 12, and the menu holding that option is looked up
// next, until menu 1, which adds no name. Paths found are kept in m_menuPaths, so a later option
// of the same menu needs no query.
QString AuditLog::optionPath(int menuCod, int menuOpt, const QString &name)
{
    // an option since removed from the menu is still told by its place
    const QString own = name.isEmpty() ? QStringLiteral("Opción %1 del menú %2").arg(menuOpt).arg(menuCod) : name;
    if (!m_parentRead)
        m_parentRead = std::make_unique<db::Command>(
            m_db, QStringLiteral("SELECT [MenuCod], [MenuOptNom] FROM [OPCION] WHERE [MenuOptPrg] = ? OR "
                                 "[MenuOptPrg] = ? ORDER BY [MenuCod], [MenuOpt]"));
    auto known = [this](int menu) -> const QString * {
        for (const auto &[code, path] : m_menuPaths)
            if (code == menu)
                return &path;
        return nullptr;
    };
    // the menus on the way up, the nearest first, until one whose path is known or the top
    std::vector<std::pair<int, QString>> chain;
    int menu = menuCod;
    QString base;
    // The limit of 32 ends the walk if menus open one another in a circle and never lead to menu
    // 1.
    for (int depth = 0; menu != 1 && depth < 32; ++depth) {
        if (const QString *path = known(menu)) {
            base = *path;
            break;
        }
        const QList<QVariantList> parents =
            m_parentRead->rows({QStringLiteral("M%1").arg(menu), QStringLiteral("Z%1").arg(menu)});
        // No option opens this menu, so its number stands in for its name and the path starts
        // here.
        if (parents.isEmpty()) {
            chain.emplace_back(menu, QStringLiteral("Menú %1").arg(menu));
            break;
        }
        // If several options open the menu, the first by MenuCod and MenuOpt gives its name and
        // place.
        chain.emplace_back(menu, parents.first().value(1).toString().trimmed());
        menu = parents.first().value(0).toInt();
    }
    // The chain runs from the nearest menu up, so it is read backwards: (12, B), (3, A) stores A
    // for menu 3 and "A › B" for menu 12.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        base = base.isEmpty() ? it->second : base + QStringLiteral(" \u203a ") + it->second;
        m_menuPaths.emplace_back(it->first, base);
    }
    return base.isEmpty() ? own : base + QStringLiteral(" \u203a ") + own;
}

// With two rows wanted, runs at 10:05 and 10:01 and changes at 10:03 and 10:02 give 10:05 and
// 10:03. The other two stay buffered, and the next call for two asks each table for one more.
std::vector<AuditLog::Entry> AuditLog::nextBlock(int rows)
{
    // Zero or less becomes one, so a caller looping until atEnd() still moves forward.
    rows = qMax(1, rows);
    // with `rows` in hand from each table (or all it has), the newest `rows` of the two are among them
    fill(*m_runs, rows);
    fill(*m_rights, rows);
    std::vector<Entry> out;
    out.reserve(size_t(rows));
    std::deque<Entry> &runs = m_runs->buffer;
    std::deque<Entry> &rights = m_rights->buffer;
    while (int(out.size()) < rows && (!runs.empty() || !rights.empty())) {
        // at the same moment an option run comes before a change of rights
        const bool takeRun = rights.empty() || (!runs.empty() && runs.front().when >= rights.front().when);
        std::deque<Entry> &from = takeRun ? runs : rights;
        out.push_back(std::move(from.front()));
        from.pop_front();
    }
    return out;
}
