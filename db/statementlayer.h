#pragma once

// The statement layer: statements declared once per connection under an id and executed again with
// new parameter values. Screens normally go through db::read (reader.h), which follows the whole
// pattern; these operations are what it is made of.
//
// Every operation gives a raw return code (0 success, 1 success with information, 100 no data,
// negative on error). Pass the codes of DeclareStatement, FetchFirst, FetchNext and ReleaseResult
// to HandleReturnCode, which gives the status to keep: EndOfData, or any other value meaning that
// a row was read. Errors are reported by HandleReturnCode through the connection's error sink.
//
// Positions are 1-based, as in the select list and the order of the markers.

#include "db/connection.h"
#include "db/statementdef.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {

bool FindStatement(Connection &connection, const QString &statementId, int &handle);
int DeclareStatement(Connection &connection, const QString &moduleName, const QString &statementId, ReadMode mode,
                     int &handle);
int SetSqlText(Connection &connection, int handle, const QString &sql);
int SetRowsPerFetch(Connection &connection, int handle, int rows);
int BindColumn(Connection &connection, int handle, int position, const ColumnDef &column);
int BindParameter(Connection &connection, int handle, int position, const ParamDef &param);

// Double: a number; Date: a QDate (a null QDate is sent as NULL); Short/Long: an integer;
// Text: a text, cut to the bound length and sent without trailing blanks.
int SetParameterValue(Connection &connection, int handle, int position, const QVariant &value);

int FetchFirst(Connection &connection, int handle);
int FetchNext(Connection &connection, int handle);
int ReadColumn(Connection &connection, int handle, int position);
int ReleaseResult(Connection &connection, int handle);
int HandleReturnCode(Connection &connection, int returnCode);

// The column buffers after ReadColumn.
QString ColumnText(const Connection &connection, int handle, int position);
double ColumnNumber(const Connection &connection, int handle, int position);
QDate ColumnDate(const Connection &connection, int handle, int position);

// For checks: the declared SQL text (empty when the handle is unknown) and whether a result is open.
QString DeclaredSqlText(const Connection &connection, int handle);
bool HasOpenResult(const Connection &connection, int handle);

} // namespace db
