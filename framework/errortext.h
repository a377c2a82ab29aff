#pragma once

#include <QString>

// An error box's text in the two parts the box shows: for the user, what happened and what to do;
// under "Detalles", the database driver's own lines and the statement, for whoever looks into it.
//
//     "No se pudo completar «Refresh».\n"
//     "Error de la base de datos en la sentencia «X» (fetch).\n"
//     "[HY000] no such table: OPCION"
//  -> text:    "No se pudo completar «Refresh». Error de la base de datos en la sentencia «X» (fetch).
//               Vuelva a intentarlo; si el error sigue, avise al responsable del sistema con los detalles."
//     details: "[HY000] no such table: OPCION"
//
// Driver lines are those that start with a state in brackets ("[42S02] ..."); a line "what: SELECT
// ..." keeps "what" and gives the statement to the details. A text without either is all text,
// unchanged, and so is the advice where the text already says to try again.
struct ErrorText
{
    QString text;
    QString details;

    static ErrorText split(const QString &message);
    // What the user is told to do after a failure of the database.
    static QString databaseAdvice();
};
