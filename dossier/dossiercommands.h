#pragma once

#include "services/dossiernodefields.h"
#include "services/dossierprograms.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a row of a command table does when it matches.
enum class CommandAction {
    Run,              // run the row's program with the node's fields
    Message,          // show the row's message in the error box
    DocumentsLookup,  // sales voucher: look the debtor up in DOCUME, then maybe run pverdoc2015
    DocumentsAccount, // purchase voucher: pverdoc2015 with the account
    DocumentsZero,    // payment voucher: pverdoc2015 with 0
};

// How a row looks at the voucher type field.
enum class TypeMatch {
    Any,    // no condition
    First2, // the first two characters are one of the codes
    First4, // the first four characters are one of the codes
    Whole,  // the whole type is one of the codes, trailing blanks aside
};

struct CommandRow
{
    QString nodeType; // empty: any other node type
    TypeMatch match = TypeMatch::Any;
    QStringList codes;
    CommandAction action = CommandAction::Message;
    DossierProgram program = DossierProgram::None;
    QString message;
};

// The explorer's own commands, in the order the dispatcher compares them.
enum class DossierCommand {
    PanelId,
    Renew,
    Header,
    Lines,
    DueDates,
    Deliveries,
    Documents,
    ViewDocument,
    MoreInfo,
};

struct CommandName
{
    QString name;  // as the menu bar hands it over (compared ignoring case)
    QString event; // the screen's event (wexpcarpevents)
    DossierCommand command;
};

const QList<CommandName> &dossierCommandNames();

// The rows of a viewer command, first match wins; empty for the two commands without a table.
const QList<CommandRow> &commandTable(DossierCommand c);

// The row that applies to the node; the table's last row catches every other type.
const CommandRow &chooseRow(DossierCommand c, const NodeFields &f);

// The whole type equals the code under the text comparison mode in force (trailing blanks aside).
bool sameCode(const QString &field, const QString &code);
