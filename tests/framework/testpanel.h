#pragma once

#include "components/imagelist.h"
#include "db/connection.h"
#include "framework/panel.h"
#include "framework/panelentry.h"
#include "framework/sessionvalues.h"
#include "services/services.h"
#include "tests/support/screen/fakeservices.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

// A real SQLite connection, the fakes and the scripted dialogs: what a test panel is built with.
struct FrameworkWorld
{
    FrameworkWorld()
        : db(std::make_unique<db::Connection>(QStringLiteral("Driver=SQLite3;Database=%1").arg(dir.filePath("fw.db"))))
    {
        services.session = &session;
        services.menuBars = &menuBars;
        services.timers = &timers;
    }

    QTemporaryDir dir;
    std::unique_ptr<db::Connection> db;
    FakeSession session;
    FakeMenuBarLoaders menuBars;
    FakeZeltimerFactory timers;
    Services services;
    ScriptedDialogs dialogs;
    imagelist icons;
    SessionValues values;
    PanelContext context{*db, services, dialogs, icons, values};
};

// A screen with one field in its body; its events log what ran, in order.
class TestPanel : public Panel
{
public:
    static PanelSpec testSpec(bool modal = true)
    {
        PanelSpec s;
        s.programName = QStringLiteral("WTest");
        s.helpTopic = 263627;
        s.caption = QStringLiteral("Pantalla de prueba");
        s.modal = modal;
        s.menuBarLoader = &MenuBarLoaders::bzel;
        s.f8Event = QStringLiteral("Modificar Menú");
        s.f12Event = QStringLiteral("DobleClick");
        s.enterRunsEvent = true;
        return s;
    }

    explicit TestPanel(PanelContext &ctx, PanelSpec spec = testSpec()) : Panel(ctx, std::move(spec))
    {
        ++built;
        auto *layout = new QVBoxLayout(body());
        field = new QLineEdit(body());
        field->setObjectName(QStringLiteral("field"));
        layout->addWidget(field);
        for (const char *name : {"Start", "Refresh", "Exit", "Enter", "Modificar Menú", "DobleClick"}) {
            const QString n = QString::fromUtf8(name);
            registerEvent(n, [this, n] {
                log << n;
                if (auto it = hooks.find(n); it != hooks.end() && it->second)
                    it->second();
            });
        }
        registerCommand(QStringLiteral("Modificar Menú"));
        registerCommand(QStringLiteral("DobleClick"));
    }
    ~TestPanel() override { ++destroyed; }

    int count(const QString &event) const { return int(log.count(event)); }

    QStringList log;
    std::map<QString, std::function<void()>> hooks;
    QLineEdit *field = nullptr;
    static inline int built = 0;
    static inline int destroyed = 0;
};
