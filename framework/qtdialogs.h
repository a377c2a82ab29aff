#pragma once

#include "components/dialogs.h"

// The boxes as the application shows them: Qt message boxes over the active window.
class QtDialogs : public Dialogs
{
public:
    void error(const QString &text) override;
    void message(const QString &text) override;
    bool question(const QString &text, const QString &title) override;
};
