/*
 * Records the menus and commands a loader adds, then checks that mnemonics and shortcuts do not
 * clash. Captions are kept both in a flat list, parallel to the commands and shortcuts, and
 * grouped by menu. The checks use non-fatal expectations, so they go on after a first failure.
 */
#include "tests/support/screen/recordingmenubar.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

void RecordingMenuBar::clearMenuBar()
{
    // The count survives a clear, while the lists are emptied together to keep their indexes in
    // step.
    ++clears;
    menus.clear();
    commands.clear();
    texts.clear();
    shortcuts.clear();
    menuTexts.clear();
}

void RecordingMenuBar::addMenu(const QString &title)
{
    menus << title;
    menuTexts.append(QStringList());
}

void RecordingMenuBar::addCommand(const QString &text, const QString &command, const QString &shortcut)
{
    // A command added before the first menu goes only into the flat lists, since last() needs a
    // non-empty list.
    if (!menuTexts.isEmpty())
        menuTexts.last() << text;
    texts << text;
    commands << command;
    shortcuts << shortcut;
}

QString mnemonic(const QString &caption)
{
    QString letter;
    int marks = 0;
    // Stops one short of the end so that i + 1 stays in range; a trailing '&' is not counted.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        // Both characters of a pair are skipped: "A&&B &c" gives "C", while "&A &B" has two marks
        // and gives an empty text.
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        ++marks;
        letter = caption.at(i + 1).toUpper();
    }
    return marks == 1 ? letter : QString();
}

void expectUniqueMnemonics(const QString &where, const QStringList &captions)
{
    QStringList seen;
    for (const QString &caption : captions) {
        const QString letter = mnemonic(caption);
        EXPECT_FALSE(letter.isEmpty()) << where.toStdString() << ": " << caption.toStdString()
                                       << " has no single mnemonic";
        EXPECT_FALSE(seen.contains(letter))
            << where.toStdString() << ": " << caption.toStdString() << " repeats &" << letter.toStdString();
        seen << letter;
    }
}

void expectOwnMnemonicsAndShortcuts(const RecordingMenuBar &bar)
{
    expectUniqueMnemonics(QStringLiteral("menu bar"), bar.menus);
    EXPECT_EQ(bar.menuTexts.size(), bar.menus.size());
    // Bounded by both lists, so a size mismatch shows up as the failed expectation above and not
    // as an out-of-range access.
    for (qsizetype m = 0; m < bar.menus.size() && m < bar.menuTexts.size(); ++m)
        expectUniqueMnemonics(bar.menus.at(m), bar.menuTexts.at(m));
    // Anchored at both ends: F5 matches, Ctrl+F5 does not.
    static const QRegularExpression functionKey(QStringLiteral("^F[0-9]+$"));
    QSet<QString> keys;
    for (const QString &key : bar.shortcuts) {
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        EXPECT_FALSE(functionKey.match(key).hasMatch()) << key.toStdString();
        keys.insert(key);
    }
}
