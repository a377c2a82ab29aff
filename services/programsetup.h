#pragma once

#include <QString>

class Dialogs;
class imagelist;
class MenuBarCatalog;
struct Services;
namespace db {
class Connection;
}

// What every area's install is handed: where its programs read and speak, where they plug in, and
// who is working where. Everything referred to must outlive what the install returns.
struct ProgramSetup
{
    db::Connection &connection;
    Dialogs &dialogs;
    Services &services;
    MenuBarCatalog &menuBars;
    int userCode = 0;
    QString workstation{};
    imagelist *icons = nullptr;
    // How the about window names the database in use (never with its password).
    QString databaseText{};
};
