#pragma once

#include "components/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

// The dialog seam for tests: questions take their answers from a queue (No when it is empty, which
// is counted as unexpected); every box shown is recorded with its kind, text and title, and, for
// errors and messages, the two parts the application's box shows: the sentence and the details.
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
        QString shown;   // the box's own text (ErrorText::split)
        QString details; // what the box keeps under "Detalles"; empty when nothing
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
    // The errors as their boxes show them: the sentence, and the details apart.
    QStringList shownErrors() const;
    QStringList errorDetails() const;
    int unexpectedQuestions() const { return m_unexpected; }
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

private:
    QStringList texts(Kind kind) const;

    QList<bool> m_answers;
    QList<Entry> m_entries;
    int m_unexpected = 0;
};
