#pragma once

#include <QString>

// The supervisor: the one user who may maintain menus and grant or withdraw rights.
inline constexpr int SupervisorCode = 1;

// The application's session procedures: who is working, where, and for which company.
// Arguments marked by reference come back filled by the procedure.
class Session
{
public:
    virtual ~Session() = default;

    // Fills all six for the current user and workstation; branch code 0 means the workstation lost its branch.
    virtual void puspusu(int &UCod, QString &UsuaNom, QString &Puesto, int &SCod, QString &Sucu, QString &Tit) = 0;
    // The workstation's branch now (the caller passes 0); 0 means it has none.
    virtual void pgetsucu(int &SCod) = 0;
    // The company name for the header (the caller passes 40 blanks).
    virtual void pgetnemp(QString &Tit) = 0;
    // Records that the user ran the option; nothing is read back.
    virtual void paudit(int &UCod, QString &Texto) = 0;
    // The application's version text; callers trim it before showing it.
    virtual QString xgetversion() = 0;
};
