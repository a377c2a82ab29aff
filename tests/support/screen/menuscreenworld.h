#pragma once

#include "components/imagelist.h"
#include "components/treeview.h"
#include "framework/listbox.h"
#include "framework/sessionvalues.h"
#include "services/programregistry.h"
#include "services/services.h"
#include "tests/support/screen/eventwait.h"
#include "tests/support/screen/fakemenuprograms.h"
#include "tests/support/screen/fakeservices.h"
#include "tests/support/screen/scripteddialogs.h"
#include "tests/support/db/testdatabase.h"

#include <QImage>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

// The menu's tables: options, users and the rights of each user.
inline const char *const MenuTablesSql = R"SQL(
CREATE TABLE [OPCION] ([MenuCod] SMALLINT NOT NULL, [MenuOpt] SMALLINT NOT NULL,
  [MenuOptPrg] VARCHAR(10) NOT NULL DEFAULT '', [MenuOptNom] VARCHAR(30) NOT NULL DEFAULT '',
  [MenuOptHlp] VARCHAR(70) NOT NULL DEFAULT '', [MenuOptIco] VARCHAR(8) NOT NULL DEFAULT '',
  PRIMARY KEY ([MenuCod], [MenuOpt]));
CREATE TABLE [USUARI] ([UsuaCod] SMALLINT NOT NULL PRIMARY KEY, [UsuaNom] VARCHAR(10) NOT NULL DEFAULT '',
  [UsuaFecBaj] TIMESTAMP NULL);
CREATE TABLE [RIGHTS] ([UsuaCod] SMALLINT NOT NULL, [MenuCod] SMALLINT NOT NULL, [MenuOpt] SMALLINT NOT NULL,
  [MenuTag] SMALLINT NOT NULL DEFAULT 0, PRIMARY KEY ([UsuaCod], [MenuCod], [MenuOpt]));
)SQL";

// A menu screen (`Screen`: the main menu or the permissions screen) on a real database, with the
// real program registry and recording fakes for the programs it calls. The user works at CAJA01 of
// "Casa Central".
template<class Screen>
struct MenuScreenWorld
{
    MenuScreenWorld(const QString &sql, int user, const QString &userName, std::initializer_list<const char *> iconKeys)
        : fx(sql)
    {
        session.userCode = user;
        session.userName = userName;
        session.workstation = QStringLiteral("CAJA01");
        session.branchName = QStringLiteral("Casa Central");
        session.company = QStringLiteral("Compañía de Prueba S.A.");
        session.version = QStringLiteral("  6.2 ");
        services.session = &session;
        services.menuBars = &menuBars;
        services.timers = &timers;
        services.programs = &registry;
        services.menu = &programs;
        for (const char *key : iconKeys) {
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(Qt::darkCyan);
            icons.loadimage(QString::fromLatin1(key), picture);
        }
    }

    MenuScreenWorld(const MenuScreenWorld &) = delete;
    MenuScreenWorld &operator=(const MenuScreenWorld &) = delete;

    ~MenuScreenWorld() { closeScreen(); }

    // A world calls this from its own destructor, while what the closing screen may still use
    // (the world's own fakes) is alive.
    void closeScreen()
    {
        if (panel && !panel->released())
            panel->closePanel();
        delete panel;
        panel = nullptr;
    }

    // Builds the screen and waits for its first activation (Start and Refresh).
    Screen &open()
    {
        panel = new Screen(context);
        panel->show();
        panel->activateWindow();
        EXPECT_TRUE(waitUntil([this] { return !panel->firstActivation() || panel->released(); }));
        return *panel;
    }

    treeview &tree() { return *panel->tree(); }

    // Node texts under `parent`, in order.
    QStringList childTexts(int parent)
    {
        QStringList texts;
        const int n = tree().children(parent);
        const int first = n > 0 ? tree().firstchild(parent) : 0;
        for (int i = 0; i < n; ++i)
            texts << tree().getnodetext(first + i);
        return texts;
    }

    // The child of `parent` with that text, 0 when there is none.
    int child(int parent, const QString &text)
    {
        const int n = tree().children(parent);
        const int first = n > 0 ? tree().firstchild(parent) : 0;
        for (int i = 0; i < n; ++i)
            if (tree().getnodetext(first + i) == text)
                return first + i;
        return 0;
    }

    static void doubleClick(ListBox &list, int item)
    {
        const QPoint at = list.itemRect(item).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }

    TestDatabase fx;
    FakeSession session;
    FakeMenuBarLoaders menuBars;
    FakeZeltimerFactory timers;
    ProgramRegistry registry;
    FakeMenuPrograms programs;
    Services services;
    ScriptedDialogs dialogs;
    imagelist icons;
    SessionValues values;
    PanelContext context{fx.connection(), services, dialogs, icons, values};
    Screen *panel = nullptr;
};

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
