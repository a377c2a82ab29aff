#pragma once

#include "components/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

// The dialog seam for tests: questions take their answers from a queue (No when it is empty, which
// is counted as unexpected); every box shown is recorded with its kind, text and title.
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind { Error, Message, Question };
    struct Entry
    {
        Kind kind;
        QString text;
        QString title;
        bool answer = false;
    };

    void error(const QString &text) override;
    void message(const QString &text) override;
    bool question(const QString &text, const QString &title) override;

    // Answers for the next questions, in order.
    void answer(bool yes) { m_answers.append(yes); }
    void answers(std::initializer_list<bool> list);

    const QList<Entry> &entries() const { return m_entries; }
    QStringList errors() const;
    QStringList messages() const;
    QStringList questions() const;
    QStringList questionTitles() const;
    int unexpectedQuestions() const { return m_unexpected; }
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

private:
    QStringList texts(Kind kind) const;

    QList<bool> m_answers;
    QList<Entry> m_entries;
    int m_unexpected = 0;
};
