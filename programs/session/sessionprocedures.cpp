/*
 * Answers who is signed in, at which workstation, in which branch and for which company, and
 * records the options run. The user code and workstation name are fixed at construction, while
 * names and branch are read from the database at each call, so a workstation moved to another
 * branch shows up at the next one. Names leave blank-padded to fixed widths. The audit insert is
 * the one write, in a transaction of its own.
 */
#include "programs/session/sessionprocedures.h"

#include "components/dialogs.h"
#include "db/command.h"
#include "db/error.h"
#include "db/reader.h"
#include "db/transaction.h"

#include <QDateTime>
#include <QSysInfo>

namespace {

// The columns of each read, as db::Row numbers them (from 1).
enum UserColumn { UserCode = 1, UserName };
enum BranchColumn { BranchCode = 1, BranchName };
enum CompanyColumn { CompanyCode = 1, CompanyName };

const db::StatementDef userRead{
    .id = QStringLiteral("ZEL.usuario"),
    .module = QStringLiteral("ZEL"),
    .mode = db::ReadMode::FirstRowOnly,
    .sql = QStringLiteral("SELECT [UsuaCod], [UsuaNom] FROM [USUARI] WITH (NOLOCK) WHERE [UsuaCod] = ? "),
    .params = {db::ParamDef::shortInt(3)},
    .columns = {db::ColumnDef::shortInt(), db::ColumnDef::text(10)}};

// A workstation whose branch row has gone has lost its branch as surely as one without a code.
const db::StatementDef branchRead{
    .id = QStringLiteral("ZEL.sucursal"),
    .module = QStringLiteral("ZEL"),
    .mode = db::ReadMode::FirstRowOnly,
    .sql = QStringLiteral("SELECT T1.[SucuCod], T2.[SucuNom] FROM ([PUESTO] T1 WITH (NOLOCK) INNER JOIN [SUCURS] T2 "
                          "WITH (NOLOCK) ON T2.[SucuCod] = T1.[SucuCod]) WHERE T1.[PuesNom] = ? "),
    .params = {db::ParamDef::text(10)},
    .columns = {db::ColumnDef::shortInt(), db::ColumnDef::text(15)}};

// With no filter, the row with the lowest EmprCod names the company.
const db::StatementDef companyRead{
    .id = QStringLiteral("ZEL.empresa"),
    .module = QStringLiteral("ZEL"),
    .mode = db::ReadMode::FirstRowOnly,
    .sql = QStringLiteral("SELECT [EmprCod], [EmprNom] FROM [EMPRES] WITH (NOLOCK) ORDER BY [EmprCod] "),
    .params = {},
    .columns = {db::ColumnDef::shortInt(), db::ColumnDef::text(40)}};

const QString AuditInsertSql = QStringLiteral("INSERT INTO [AUDITO] ([AudiFec], [UsuaCod], [PuesNom], [SucuCod], "
                                              "[AudiOpc]) VALUES (?, ?, ?, ?, ?)");

// Cuts as well as fills: at width 10, "ANA" gains seven blanks and a text of twelve characters
// loses two.
QString padded(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

} // namespace

SessionProcedures::SessionProcedures(db::Connection &connection, Dialogs &dialogs, int userCode, QString workstation)
    : m_db(connection), m_dialogs(dialogs), m_userCode(userCode), m_workstation(std::move(workstation)),
      m_auditInsert(connection, AuditInsertSql)
{
}

QString SessionProcedures::localWorkstation()
{
    QString host = QSysInfo::machineHostName().trimmed();
    // the domain part is not the workstation's name
    host = host.section(QLatin1Char('.'), 0, 0);
    // The cut comes after the domain is dropped: "PC-ALMACEN01.local" becomes "PC-ALMACEN".
    return host.isEmpty() ? QStringLiteral("PUESTO") : host.left(10);
}

QString SessionProcedures::versionText()
{
#ifdef ZEL_VERSION
    // ZEL_VERSION has to be defined as a quoted string, since it is joined to the literal beside
    // it at compile time.
    return QStringLiteral("Versión " ZEL_VERSION);
#else
    return QStringLiteral("Versión 0");
#endif
}

int SessionProcedures::branch(QString *name)
{
    db::StatementHandle handle;
    int code = 0;
    QString branchName;
    // If no row arrives the initial values stand, which is how a missing branch becomes code 0.
    db::read(m_db, handle, branchRead, {m_workstation}, [&](const db::Row &row) {
        code = row.integer(BranchCode);
        branchName = row.text(BranchName);
    });
    // A null name means that only the code is wanted; without a branch the caller gets 15 blanks.
    if (name)
        *name = padded(code > 0 ? branchName : QString(), 15);
    return code > 0 ? code : 0;
}

void SessionProcedures::puspusu(int &UCod, QString &UsuaNom, QString &Puesto, int &SCod, QString &Sucu, QString &Tit)
{
    UCod = m_userCode;
    QString name;
    db::StatementHandle handle;
    db::read(m_db, handle, userRead, {m_userCode}, [&](const db::Row &row) { name = row.text(UserName); });
    UsuaNom = padded(name, 10);
    Puesto = padded(m_workstation, 10);
    SCod = branch(&Sucu);
    pgetnemp(Tit);
}

void SessionProcedures::pgetsucu(int &SCod)
{
    SCod = branch(nullptr);
}

void SessionProcedures::pgetnemp(QString &Tit)
{
    QString name;
    db::StatementHandle handle;
    db::read(m_db, handle, companyRead, {}, [&](const db::Row &row) { name = row.text(CompanyName); });
    Tit = padded(name, 40);
}

void SessionProcedures::paudit(int &UCod, QString &Texto)
{
    // Read before the transaction opens, so that the transaction holds the insert alone.
    const int branchNow = branch(nullptr);
    try {
        db::Transaction work(m_db);
        // The values follow the column order of AuditInsertSql. The user is the caller's UCod, not
        // m_userCode, and the text is trimmed before the cut so that leading blanks do not use up
        // its 30 characters.
        m_auditInsert->execute(
            {QDateTime::currentDateTime(), UCod, m_workstation.left(10), branchNow, Texto.trimmed().left(30)});
        work.commit();
    } catch (const db::Error &e) {
        // the option still runs: a missing audit row must not stop the user's work
        m_dialogs.error(QStringLiteral("No se pudo registrar la auditoría: %1").arg(e.message()));
    }
}

QString SessionProcedures::xgetversion()
{
    return versionText();
}
