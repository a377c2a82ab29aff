/*
 * Cuts an SQL script into single statements and runs them in order. splitScript walks the text
 * once and gathers the current statement: quoted parts are copied whole, comments are left out,
 * and BEGIN, CASE and END are counted so that a trigger's body stays in one piece. runScript
 * splits before it opens the transaction and reaches the commit only when the last statement has
 * succeeded.
 */
#include "db/script.h"

#include "db/command.h"
#include "db/error.h"
#include "db/transaction.h"

#include <QRegularExpression>

namespace db {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Tested on the text gathered so far when BEGIN or CASE turns up, so a BEGIN outside a trigger
// opens no block and its semicolons still split.
bool startsTrigger(const QString &statement)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*CREATE\s+(TEMP\s+|TEMPORARY\s+)?TRIGGER\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

} // namespace

QStringList splitScript(const QString &script)
{
    QStringList out;
    QString current;
    int blockDepth = 0; // BEGIN ... END inside a trigger
    const qsizetype n = script.size();
    // Blank statements are skipped, so ";;" adds nothing. The depth goes back to 0 because a GO
    // line may cut inside an open block.
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            out << s;
        current.clear();
        blockDepth = 0;
    };
    qsizetype i = 0;
    bool lineStart = true;
    while (i < n) {
        const QChar c = script.at(i);
        if (lineStart) {
            // A GO line ends the statement (SQL Server scripts).
            qsizetype j = i;
            while (j < n && (script.at(j) == QLatin1Char(' ') || script.at(j) == QLatin1Char('\t')))
                ++j;
            if (j + 1 < n && script.mid(j, 2).compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
                qsizetype k = j + 2;
                while (k < n && (script.at(k) == QLatin1Char(' ') || script.at(k) == QLatin1Char('\t') ||
                                 script.at(k) == QLatin1Char('\r')))
                    ++k;
                // "GO" followed by blanks and a line end passes; "GOTO x" and "GO 5" stop at the
                // "T" and the "5" and stay ordinary text.
                if (k == n || script.at(k) == QLatin1Char('\n')) {
                    flush();
                    i = k;
                    continue;
                }
            }
        }
        lineStart = false;
        if (c == QLatin1Char('\n')) {
            current += c;
            lineStart = true;
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (script.at(j) == close) {
                    // A doubled quote stands for itself.
                    if (close != QLatin1Char(']') && j + 1 < n && script.at(j + 1) == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With an unclosed quote j equals n: the rest is copied and i becomes n + 1, which
            // ends the loop.
            current += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            // Stops at the newline, which is then copied as usual and keeps the words on both
            // sides apart.
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += QLatin1Char(' ');
        } else if (c == QLatin1Char(';')) {
            if (blockDepth > 0) {
                current += c;
            } else {
                flush();
            }
            ++i;
        } else if (isWordChar(c) && (i == 0 || !isWordChar(script.at(i - 1)))) {
            qsizetype j = i;
            while (j < n && isWordChar(script.at(j)))
                ++j;
            const QString word = script.mid(i, j - i);
            const bool opens = word.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0 ||
                               word.compare(QLatin1String("CASE"), Qt::CaseInsensitive) == 0;
            // CASE counts because it also closes with END. In a trigger with BEGIN, CASE, END;
            // END; the depth runs 1, 2, 1, 0, and only the last semicolon splits.
            if (opens && (blockDepth > 0 || startsTrigger(current)))
                ++blockDepth;
            else if (blockDepth > 0 && word.compare(QLatin1String("END"), Qt::CaseInsensitive) == 0)
                --blockDepth;
            current += word;
            i = j;
        } else {
            current += c;
            ++i;
        }
    }
    flush();
    return out;
}

void runScript(Connection &connection, const QString &script)
{
    const QStringList statements = splitScript(script);
    Transaction transaction(connection);
    for (qsizetype k = 0; k < statements.size(); ++k) {
        try {
            Command::exec(connection, statements.at(k));
        } catch (const Error &e) {
            // k + 1 counts statements from 1; state, native code and transience are carried over
            // so that the caller can still tell the kinds of failure apart.
            throw Error(QStringLiteral("Falló la sentencia %1 del script.\n%2").arg(k + 1).arg(e.message()),
                        e.sqlState(), e.nativeCode(), e.transience());
        }
    }
    transaction.commit();
}

} // namespace db
