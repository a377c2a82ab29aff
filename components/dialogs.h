#pragma once

#include <QString>

// How the system speaks to the user in boxes. The application shows Qt message boxes;
// tests script the answers and record what was shown.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Error box: the user dismisses it.
    virtual void error(const QString &text) = 0;
    // Information box (the tree view's failure messages use it).
    virtual void message(const QString &text) = 0;
    // Yes/No box with a question icon; true only for Yes.
    virtual bool question(const QString &text, const QString &title) = 0;
};
