#include "db/statementdef.h"

namespace db {

int ParamDef::serverType() const
{
    // The ODBC type codes, spelled out so that callers need no ODBC header.
    switch (kind) {
    case ParamKind::Double: return 3; // SQL_DECIMAL
    case ParamKind::Date: return 11;  // SQL_TIMESTAMP
    case ParamKind::Short: return 5;  // SQL_SMALLINT
    case ParamKind::Long: return 4;   // SQL_INTEGER
    case ParamKind::Text: return 1;   // SQL_CHAR
    }
    return 1;
}

} // namespace db
