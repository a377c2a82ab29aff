#pragma once

#include "services/menuprograms.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Records every call of the main menu's outside programs with its arguments, in order. A test
// may give it favourites to hand out, hooks that run inside a call (to change the database, or
// to look at the screen while the called window "is open"), and a shared log so that the order
// of calls across several fakes can be checked.
class FakeMenuPrograms : public MenuPrograms
{
public:
    struct AddFavo
    {
        int menuCod;
        int menuOpt;
        int usuaCod;
        int tag;
    };

    // Entries that ptraefav hands out, from the first on.
    QStringList favourites;

    std::vector<int> ptraefavUsers;
    std::vector<AddFavo> addFavoCalls;
    std::vector<int> tmenus3Menus;
    int wfavoritCalls = 0;
    int aboutCalls = 0;

    // Optional: each call appends "ptraefav 3", "paddfavo 20 1 3 500", "wfavorit", "tmenus3 1", "about".
    QStringList *log = nullptr;

    std::function<void()> onPtraefav;
    std::function<void(const AddFavo &)> onPaddfavo;
    std::function<void()> onWfavorit;
    std::function<void(int)> onTmenus3;
    std::function<void()> onAbout;

    void ptraefav(int &usuaCod, FavoritosArray &favArr) override
    {
        ptraefavUsers.push_back(usuaCod);
        record(QStringLiteral("ptraefav %1").arg(usuaCod));
        for (int i = 0; i < int(favArr.size()) && i < favourites.size(); ++i)
            favArr[i] = favourites.at(i);
        if (onPtraefav)
            onPtraefav();
    }

    void paddfavo(int &menuCod, int &menuOpt, int &usuaCod, int tag) override
    {
        const AddFavo call{menuCod, menuOpt, usuaCod, tag};
        addFavoCalls.push_back(call);
        record(QStringLiteral("paddfavo %1 %2 %3 %4").arg(menuCod).arg(menuOpt).arg(usuaCod).arg(tag));
        if (onPaddfavo)
            onPaddfavo(call);
    }

    void wfavorit() override
    {
        ++wfavoritCalls;
        record(QStringLiteral("wfavorit"));
        if (onWfavorit)
            onWfavorit();
    }

    void tmenus3(int &menuCod) override
    {
        tmenus3Menus.push_back(menuCod);
        record(QStringLiteral("tmenus3 %1").arg(menuCod));
        if (onTmenus3)
            onTmenus3(menuCod);
    }

    void about() override
    {
        ++aboutCalls;
        record(QStringLiteral("about"));
        if (onAbout)
            onAbout();
    }

private:
    void record(const QString &entry)
    {
        if (log)
            log->append(entry);
    }
};
