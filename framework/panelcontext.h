#pragma once

namespace db {
class Connection;
}
class Dialogs;
class imagelist;
struct Services;
struct SessionValues;

// Everything a screen needs from outside, handed to its constructor.
struct PanelContext
{
    db::Connection &db;
    Services &services;
    Dialogs &dialogs;
    imagelist &icons;
    SessionValues &session;
};
