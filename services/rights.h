#pragma once

// The application's procedures that give and take a user's right to a menu option. They check the
// signed-in user themselves: only the supervisor may change rights, whoever calls them. Arguments
// pass by reference, as with every call of another program, and come back unchanged.
class RightsPrograms
{
public:
    virtual ~RightsPrograms() = default;

    // Afterwards the user holds the right to the option (menuCod, menuOpt); an existing right is kept
    // as it is, never doubled.
    virtual void pnwright(int &menuCod, int &menuOpt, int &usuaCod) = 0;

    // Afterwards the user no longer holds the right; for a right the user does not hold it does nothing.
    virtual void pdlright(int &menuCod, int &menuOpt, int &usuaCod) = 0;
};
