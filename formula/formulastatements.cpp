#include "formula/formulastatements.h"

#include "formula/formulasql.h"

namespace formulastatements {

using db::ColumnDef;
using db::ParamDef;

const db::StatementDef &processData()
{
    static const db::StatementDef def{
        QStringLiteral("WEXPPROC_PRPROM"), QString::fromLatin1(formulasql::Module), db::ReadMode::FirstRowOnly, 1,
        QString::fromLatin1(formulasql::ProcessData),
        {ParamDef::doubleNum(), ParamDef::date()},
        {ColumnDef::date(), ColumnDef::text(4), ColumnDef::doubleNum(), ColumnDef::longInt(), ColumnDef::shortInt(),
         ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(40)}};
    return def;
}

const db::StatementDef &rawMaterials()
{
    static const db::StatementDef def{
        QStringLiteral("WEXPPROC_PRMP"), QString::fromLatin1(formulasql::Module), db::ReadMode::AllRows,
        formulasql::RowsPerFetch, QString::fromLatin1(formulasql::RawMaterials),
        {ParamDef::doubleNum(), ParamDef::date()},
        {ColumnDef::date(), ColumnDef::text(4), ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::text(40),
         ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::text(4), ColumnDef::doubleNum()}};
    return def;
}

const db::StatementDef &labourHours()
{
    static const db::StatementDef def{
        QStringLiteral("WEXPPROC_ZHORAS"), QString::fromLatin1(formulasql::Module), db::ReadMode::AllRows,
        formulasql::RowsPerFetch, QString::fromLatin1(formulasql::LabourHours),
        {ParamDef::doubleNum(), ParamDef::date()},
        {ColumnDef::date(), ColumnDef::text(4), ColumnDef::doubleNum(), ColumnDef::text(30), ColumnDef::shortInt(),
         ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::doubleNum()}};
    return def;
}

const db::StatementDef &producible()
{
    static const db::StatementDef def{
        QStringLiteral("WEXPPROC_PRODUC"), QString::fromLatin1(formulasql::Module), db::ReadMode::FirstRowOnly, 1,
        QString::fromLatin1(formulasql::Producible),
        {ParamDef::doubleNum()},
        {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(1), ColumnDef::doubleNum()}};
    return def;
}

} // namespace formulastatements
