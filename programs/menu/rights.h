#pragma once

#include "services/rights.h"

#include <QString>

namespace db {
class Connection;
}
class Dialogs;
struct Services;

// The rights procedures over the database. They serve only the supervisor (user code 1) who signed
// in: anybody else is refused with an error, whoever calls them.
class AppRights : public RightsPrograms
{
public:
    // With `plugInto`, serves as its rights procedures for as long as this object lives.
    AppRights(db::Connection &connection, Dialogs &dialogs, int signedInUser, Services *plugInto = nullptr);
    ~AppRights() override;

    AppRights(const AppRights &) = delete;
    AppRights &operator=(const AppRights &) = delete;

    // Gives an active user the right to an existing option; a right already held stays one row.
    void pnwright(int &menuCod, int &menuOpt, int &usuaCod) override;
    // Takes the right away; a right the user does not hold is no error.
    void pdlright(int &menuCod, int &menuOpt, int &usuaCod) override;

    static QString supervisorOnlyText();

private:
    bool allowed();

    db::Connection &m_db;
    Dialogs &m_dialogs;
    int m_user;
    Services *m_services;
};
