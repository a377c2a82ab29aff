/*
 * Stands in for dialog boxes: each call adds an entry to one list, and a question returns at once
 * with a queued answer. Since a question never waits, its answer must be queued before the code
 * that asks runs. The text getters filter that one list by kind and keep the order of the calls.
 */
#include "tests/support/screen/scripteddialogs.h"

#include "framework/errortext.h"

void ScriptedDialogs::error(const QString &text)
{
    // The unsplit text is stored beside its parts: errors() returns the whole, shownErrors() and
    // errorDetails() the pieces.
    const ErrorText parts = ErrorText::split(text);
    m_entries.append({Kind::Error, text, QString(), false, parts.text, parts.details});
}

void ScriptedDialogs::message(const QString &text)
{
    const ErrorText parts = ErrorText::split(text);
    m_entries.append({Kind::Message, text, QString(), false, parts.text, parts.details});
}

bool ScriptedDialogs::question(const QString &text, const QString &title)
{
    bool yes = false;
    // With one queued true and two questions, the first returns true, the second returns false and
    // m_unexpected becomes 1.
    if (m_answers.isEmpty())
        ++m_unexpected;
    else
        yes = m_answers.takeFirst();
    m_entries.append({Kind::Question, text, title, yes, text, QString()});
    return yes;
}

void ScriptedDialogs::answers(std::initializer_list<bool> list)
{
    for (bool yes : list)
        m_answers.append(yes);
}

QStringList ScriptedDialogs::texts(Kind kind) const
{
    QStringList list;
    for (const Entry &e : m_entries)
        if (e.kind == kind)
            list << e.text;
    return list;
}

QStringList ScriptedDialogs::errors() const
{
    return texts(Kind::Error);
}

QStringList ScriptedDialogs::messages() const
{
    return texts(Kind::Message);
}

QStringList ScriptedDialogs::questions() const
{
    return texts(Kind::Question);
}

QStringList ScriptedDialogs::questionTitles() const
{
    QStringList list;
    for (const Entry &e : m_entries)
        if (e.kind == Kind::Question)
            list << e.title;
    return list;
}

QStringList ScriptedDialogs::shownErrors() const
{
    // Picks the same entries as errors() and errorDetails(), so one index means the same box in
    // all three.
    QStringList list;
    for (const Entry &e : m_entries)
        if (e.kind == Kind::Error)
            list << e.shown;
    return list;
}

QStringList ScriptedDialogs::errorDetails() const
{
    QStringList list;
    for (const Entry &e : m_entries)
        if (e.kind == Kind::Error)
            list << e.details;
    return list;
}

void ScriptedDialogs::clear()
{
    // Leftover answers go too, or they would answer a later question.
    m_answers.clear();
    m_entries.clear();
    m_unexpected = 0;
}
