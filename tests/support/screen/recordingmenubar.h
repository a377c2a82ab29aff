#pragma once

#include "services/menubarbuilder.h"

#include <QList>
#include <QStringList>

// Records what a loader puts into a window's menu bar.
class RecordingMenuBar : public MenuBarBuilder
{
public:
    explicit RecordingMenuBar(QString owner) : m_owner(std::move(owner)) {}

    void clearMenuBar() override;
    void addMenu(const QString &title) override;
    void addCommand(const QString &text, const QString &command, const QString &shortcut) override;
    void addSeparator() override {}
    QString menuBarOwner() const override { return m_owner; }

    int clears = 0;
    QStringList menus, commands, texts, shortcuts; // shortcuts: one per command, empty where it has none
    QList<QStringList> menuTexts;                  // the captions of each menu, in the order of `menus`

private:
    QString m_owner;
};

// The letter after the one '&' of a caption ("&&" is a plain ampersand), in capitals; empty without one.
QString mnemonic(const QString &caption);

// Each caption has one mnemonic, and no two share it.
void expectUniqueMnemonics(const QString &where, const QStringList &captions);

// Alt and a letter reach one entry only; a shortcut is one command's, and none is a function key,
// which the screen keeps for itself.
void expectOwnMnemonicsAndShortcuts(const RecordingMenuBar &bar);
