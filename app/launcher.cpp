/*
 * Takes the program from its command line to an exit code. run parses the options, answers help,
 * version and bad arguments itself, opens the log and leaves the rest to start. That sets a
 * password, creates a database, or opens one, signs a user in and runs the session. openDatabase
 * hands the connection to its caller, who owns it and lends it to the later steps. Messages are
 * masked against m_given, so it has to be set before a failure can be reported.
 */
#include "app/launcher.h"
#include "app/passwordtable.h"

#include "app/connectionstring.h"
#include "app/createdatabase.h"
#include "app/demofilecheck.h"
#include "app/demoprograms.h"
#include "app/helppages.h"
#include "app/iconloader.h"
#include "app/passwordcommand.h"
#include "app/passwordhash.h"
#include "app/signindialog.h"
#include "components/dialogs.h"
#include "components/imagelist.h"
#include "db/command.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/secrets.h"
#include "db/transaction.h"
#include "demo/demodatabase.h"
#include "framework/panelcontext.h"
#include "framework/sessionsettings.h"
#include "framework/sessionvalues.h"
#include "menu/wvzel.h"
#include "programs/dossier/dossierarea.h"
#include "programs/formula/formulaarea.h"
#include "programs/menu/menuarea.h"
#include "programs/session/sessionarea.h"
#include "programs/session/users.h"
#include "services/menubarcatalog.h"
#include "services/programregistry.h"
#include "services/programsetup.h"
#include "services/services.h"
#include "services/session.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>

namespace {

const QString WorkstationCountSql = QStringLiteral("SELECT COUNT(*) FROM [PUESTO] WHERE [PuesNom] = ?");
const QString WorkstationInsertSql = QStringLiteral("INSERT INTO [PUESTO] ([PuesNom], [SucuCod]) VALUES (?, ?)");

void writeTo(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
    // Flushed at once so that a prompt or message shows before the program waits for input or
    // opens a box.
    std::fflush(stream);
}

QString openFailure(const db::Error &e)
{
    // IM002: the driver manager knows neither the driver nor the data source
    if (e.sqlState() == QLatin1String("IM002"))
        return QStringLiteral("No se pudo abrir la base de datos: el controlador ODBC o el origen de datos indicado no "
                              "está instalado.\n%1")
            .arg(e.message());
    return QStringLiteral("No se pudo abrir la base de datos.\n%1").arg(e.message());
}

// Keeps closing whatever is open until the application's loops have ended (hidden test option).
void closeEverything()
{
    // A modal window blocks the ones below it, so it is closed alone and the rest wait for a later
    // round.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
    } else {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
    }
    // Arms itself again because closing one window may uncover or open another. The timer fires
    // only while an event loop runs, so the chain stops with the last loop.
    QTimer::singleShot(50, qApp, closeEverything);
}

// The SQLite driver, named or given by the path of its library
bool isSqlite(const QString &connection)
{
    // A substring test covers both forms: "SQLite3 ODBC Driver" and "/usr/lib/libsqlite3odbc.so"
    // both match.
    return ConnectionString::value(connection, QStringLiteral("Driver"))
        .contains(QLatin1String("sqlite"), Qt::CaseInsensitive);
}

// What names the driver and the database file: the connection string itself, or what the DSN sets.
QString attributesOf(const LauncherOptions &options)
{
    switch (options.mode) {
    case LauncherOptions::Mode::Connect: return options.connection;
    case LauncherOptions::Mode::Dsn: return ConnectionString::ofDsn(options.connection);
    // The demo mode yields nothing here: its path comes from demoPath and its file is made by
    // prepareDemo.
    default: return {};
    }
}

// The file a SQLite database opens; empty for anything else, or for a database in memory.
QString sqliteFileOf(const LauncherOptions &options)
{
    const QString attributes = attributesOf(options);
    if (!isSqlite(attributes))
        return {};
    const QString file = ConnectionString::value(attributes, QStringLiteral("Database"));
    return file == QLatin1String(":memory:") ? QString() : file;
}

// Why a SQLite database cannot be opened without making one; empty when its file is there or it
// lives in memory.
QString missingSqliteFile(const QString &file, const QString &noFileText)
{
    // The text returned is also the answer: empty means go on, anything else is the reason to
    // refuse. noFileText is supplied by the caller because the advice differs between a connection
    // string and a DSN.
    if (file.isEmpty())
        return noFileText;
    if (file == QLatin1String(":memory:") || QFileInfo::exists(file))
        return {};
    return QStringLiteral("No existe el archivo de base de datos %1: no se abrió ni se creó nada.\n"
                          "Revise la ruta; para crear una base nueva use --crear-base.")
        .arg(QDir::toNativeSeparators(file));
}

// Nor a file that goes away before the driver opens it.
QString withoutCreating(QString connection)
{
    // A NoCreat the user wrote is respected, whatever its value. Otherwise "DSN=ventas" becomes
    // "DSN=ventas;NoCreat=1", which tells the driver not to create the file.
    if (!ConnectionString::value(connection, QStringLiteral("NoCreat")).isEmpty())
        return connection;
    if (!connection.trimmed().endsWith(QLatin1Char(';')))
        connection += QLatin1Char(';');
    return connection + QStringLiteral("NoCreat=1");
}

} // namespace

// Every box the launcher and the screens show, written to the log as well.
class LoggedDialogs : public Dialogs
{
public:
    LoggedDialogs(Dialogs &boxes, AppLog &log) : m_boxes(boxes), m_log(log) {}

    void error(const QString &text) override
    {
        // Logged before the box opens, so the entry is in the file even if the program ends while
        // the box is still showing.
        m_log.write(QStringLiteral("error"), text);
        m_boxes.error(text);
    }
    void message(const QString &text) override
    {
        m_log.write(QStringLiteral("aviso"), text);
        m_boxes.message(text);
    }
    bool question(const QString &text, const QString &title) override
    {
        // Unlike the other boxes this one is logged afterwards, because the answer is part of the
        // entry.
        const bool yes = m_boxes.question(text, title);
        m_log.write(QStringLiteral("pregunta"),
                    text + (yes ? QStringLiteral("\nRespuesta: sí") : QStringLiteral("\nRespuesta: no")));
        return yes;
    }

private:
    // Neither object is owned; both must outlive this one.
    Dialogs &m_boxes;
    AppLog &m_log;
};

// m_dialogs is a reference to what m_logged holds, so m_logged must be declared before it in the
// class: members are built in the order of declaration, not in the order written here.
Launcher::Launcher(Dialogs &dialogs)
    : m_logged(std::make_unique<LoggedDialogs>(dialogs, m_log)), m_dialogs(*m_logged),
      m_out([](const QString &t) { writeTo(stdout, t); }), m_err([](const QString &t) { writeTo(stderr, t); }),
      m_workstation(SessionProcedures::localWorkstation())
{
}

// Defined here because LoggedDialogs is a complete type only in this file, and destroying the
// unique_ptr needs it complete.
Launcher::~Launcher() = default;

void Launcher::setOutput(std::function<void(const QString &)> out, std::function<void(const QString &)> err)
{
    m_out = std::move(out);
    m_err = std::move(err);
}

QString Launcher::demoPath() const
{
    return m_demoPath.isEmpty() ? DemoDatabase::defaultPath() : m_demoPath;
}

QString Launcher::safe(const QString &message) const
{
    return db::maskSecrets(message, m_given);
}

// The log masks what it writes, but m_err gets the text as it is. Callers must pass a text that is
// already masked or cannot hold a secret.
void Launcher::error(const QString &text)
{
    m_log.write(QStringLiteral("error"), text);
    m_err(text);
}

void Launcher::fail(const QString &message)
{
    const QString text = safe(message);
    m_err(text);
    // With m_terminalOnly set no box is shown, so the log is written directly. Otherwise m_dialogs
    // writes the entry along with its box, and a second write here would log the failure twice.
    if (m_terminalOnly)
        m_log.write(QStringLiteral("error"), text);
    else
        m_dialogs.error(text);
}

QString Launcher::prepareDemo()
{
    const QString path = demoPath();
    // SQLite can create a file but not the folder it goes in, so the folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    DemoDatabase::createIfMissing(path);
    return DemoDatabase::connectionString(path);
}

// Returns null after the failure has been reported through fail, so callers add no message of
// their own. The string is adjusted by driver before connecting: MARS for SQL Server, the option
// set for PostgreSQL, and for SQLite a check that the file exists.
std::unique_ptr<db::Connection> Launcher::openDatabase(const LauncherOptions &options)
{
    // Set before anything can fail, so that fail masks the typed string in its messages.
    m_given = options.connection;
    QString connection;
    // the SQLite driver would make an empty database of a mistyped path
    auto refusedMissingFile = [&](const QString &attributes, const QString &noFileText) {
        // The attributes looked at and the string changed may differ. For a DSN the file is found
        // in the data source's settings, while NoCreat is added to "DSN=name". True means the
        // refusal was already shown and the caller must return null.
        const QString file = ConnectionString::value(attributes, QStringLiteral("Database"));
        const QString refused = missingSqliteFile(file, noFileText);
        if (!refused.isEmpty()) {
            fail(refused);
            return true;
        }
        if (file != QLatin1String(":memory:"))
            connection = withoutCreating(connection);
        return false;
    };
    try {
        switch (options.mode) {
        case LauncherOptions::Mode::Demo: connection = prepareDemo(); break;
        case LauncherOptions::Mode::Connect:
            connection = options.connection;
            if (ConnectionString::isSqlServer(connection))
                connection = ConnectionString::withMars(connection);
            else if (ConnectionString::isPostgreSql(connection))
                connection = ConnectionString::withPostgresOptions(connection);
            else if (isSqlite(connection) && !options.createDatabase &&
                     refusedMissingFile(connection, QStringLiteral("La cadena de conexión no indica el archivo de la "
                                                                   "base de datos SQLite (Database=...).")))
                return nullptr;
            break;
        case LauncherOptions::Mode::Dsn: {
            // a name only: anything that could add attributes to the connection string is refused
            static const QRegularExpression dsnName(QStringLiteral("^[^;{}=\\[\\]]{1,32}$"));
            // "ventas" passes; "ventas;PWD=x" does not, because ';' and '=' would add a second
            // attribute. Names over 32 characters are refused too.
            if (!dsnName.match(options.connection).hasMatch()) {
                // what was typed may carry a password meant for a connection string
                fail(QStringLiteral("Nombre de origen de datos inválido: %1").arg(options.connection));
                return nullptr;
            }
            connection = QStringLiteral("DSN=") + options.connection;
            if (const QString settings = attributesOf(options);
                isSqlite(settings) && !options.createDatabase &&
                refusedMissingFile(settings, QStringLiteral("El origen de datos %1 no indica el archivo de la base de "
                                                            "datos SQLite (Database=...).")
                                                 .arg(options.connection)))
                return nullptr;
            break;
        }
        default: return nullptr;
        }
        auto db = std::make_unique<db::Connection>(connection);
        // a DSN or an unnamed driver may still turn out to be SQL Server: the screens need MARS there
        if (db->dialect() == db::Dialect::SqlServer && ConnectionString::withMars(connection) != connection) {
            // The first connection is closed before the second opens, so the program does not hold
            // two at once.
            db.reset();
            db = std::make_unique<db::Connection>(ConnectionString::withMars(connection));
        }
        m_log.write(QStringLiteral("conexión"),
                    QStringLiteral("%1 (%2)").arg(
                        options.mode == LauncherOptions::Mode::Demo ? QDir::toNativeSeparators(demoPath()) : connection,
                        db->dbmsName()));
        return db;
    } catch (const db::Error &e) {
        fail(openFailure(e));
    }
    return nullptr;
}

// Returns the user's code, or 0 when the password does not match. The hash is read only for a
// known, active user; in the other cases it stays invalid and takes the same branch as a user with
// no password set.
int Launcher::checkPassword(db::Connection &connection, const QString &user, const QByteArray &password)
{
    const int code = users::codeOf(connection, user);
    QVariant hash;
    if (code > 0 && users::isActive(connection, code))
        hash = passwordtable::hashOf(connection, code);
    // how long the answer takes must not tell who exists or who has a password
    if (!hash.isValid() || hash.isNull() || hash.toString().trimmed().isEmpty())
        return PasswordHash::verifyAgainstNothing(password) ? code : 0;
    return PasswordHash::verify(hash.toString(), password) ? code : 0;
}

int Launcher::checkPassword(db::Connection &connection, const QString &user, const QString &password)
{
    QByteArray bytes = password.toUtf8();
    const int code = checkPassword(connection, user, bytes);
    // Overwrites the UTF-8 copy made here once the check is over; the caller's QString is not
    // touched.
    bytes.fill('\0');
    return code;
}

void Launcher::ensureWorkstation(db::Connection &connection, const QString &workstation, int branch)
{
    db::Transaction work(connection);
    // The name is cut to 10 characters in both the lookup and the insert. With the full name,
    // "CONTABILIDAD" would be stored as "CONTABILID" and not be found the next time, leading to a
    // second insert. A workstation already known keeps the branch it has.
    const QVariant known = db::Command::value(connection, WorkstationCountSql, {workstation.left(10)});
    if (known.toInt() == 0)
        db::Command::exec(connection, WorkstationInsertSql, {workstation.left(10), branch});
    work.commit();
}

// Returns the code of the user who signed in, or 0 once the reason has been reported. The demo
// asks for no password: it takes the user code from the options and checks only that the user is
// active.
int Launcher::signIn(db::Connection &connection, const LauncherOptions &options)
{
    if (options.mode == LauncherOptions::Mode::Demo) {
        try {
            if (!users::isActive(connection, options.userCode)) {
                fail(QStringLiteral("El usuario %1 no existe o fue dado de baja.").arg(options.userCode));
                return 0;
            }
        } catch (const db::Error &e) {
            fail(QStringLiteral("No se pudo comprobar el usuario %1: %2")
                     .arg(options.userCode)
                     .arg(users::problemText(e)));
            return 0;
        }
        return options.userCode;
    }
    try {
        // The count itself is not used. Reading the table first reports a missing or unreadable
        // one at once, before the user is asked for a password that could not be checked.
        passwordtable::count(connection);
    } catch (const db::Error &e) {
        if (passwordtable::isMissing(e))
            fail(QStringLiteral("La base de datos no tiene claves de ingreso (tabla CLAVES): no se puede ingresar."));
        else
            fail(QStringLiteral("No se pudieron leer las claves de ingreso: %1").arg(users::problemText(e)));
        return 0;
    }
    PasswordHash::prepare();
    // The dialog calls this for an attempt. A code of 0 means wrong user or password, while a
    // problem carries a text to show, so a database error is kept apart from a wrong password.
    SignInDialog dialog([&](const QString &user, const QString &password) -> SignInDialog::Check {
        try {
            return checkPassword(connection, user, password);
        } catch (const db::Error &e) {
            // not the user's fault: shown, and no attempt is used up
            if (users::isBusy(e))
                return SignInDialog::Check::problemOf(users::busyText());
            return SignInDialog::Check::problemOf(
                safe(QStringLiteral("No se pudo comprobar la clave: %1").arg(e.message())));
        }
    });
    dialog.exec();
    // Running out of attempts and cancelling both end with no user, so the lockout is tested first
    // to give the right message.
    if (dialog.lockedOut()) {
        fail(
            QStringLiteral("Usuario o clave incorrectos: se agotaron los %1 intentos.").arg(SignInDialog::maxAttempts));
        return 0;
    }
    // Cancelling was the user's own choice, so it goes to the terminal and the log without another
    // box.
    if (dialog.userCode() == 0)
        error(QStringLiteral("Ingreso cancelado."));
    return dialog.userCode();
}

// Builds what the screens share, runs the main program and returns its exit code. These objects
// are locals that refer to one another, so they live until the main program returns and are then
// destroyed in reverse order of declaration.
int Launcher::runSession(db::Connection &connection, int userCode, const LauncherOptions &options)
{
    connection.setErrorSink([this](const QString &message) { m_dialogs.error(message); });

    imagelist icons;
    SessionValues sessionValues;
    loadIcons(icons);
    sessionValues.menuIcon = pictureFile(QStringLiteral("mnu.ico"));
    initHelpPages();

    ProgramRegistry programs;
    programs.setReporter([this](const QString &text) { m_dialogs.error(text); });
    MenuBarCatalog menuBars;
    Services services;
    // The pointers are set before the programs are installed and registered: registerDemoPrograms
    // does nothing if it finds no registry here.
    services.menuBars = &menuBars;
    services.programs = &programs;
    const ProgramSetup setup{
        .connection = connection,
        .dialogs = m_dialogs,
        .services = services,
        .menuBars = menuBars,
        .userCode = userCode,
        .workstation = m_workstation,
        .icons = &icons,
        .databaseText = options.mode == LauncherOptions::Mode::Demo
                            ? QStringLiteral("demostración (%1)").arg(QDir::toNativeSeparators(demoPath()))
                            : connection.dbmsName()};
    // The array keeps the installed programs alive for the whole session. Declared after services
    // and the registries, it is destroyed before them.
    const std::unique_ptr<InstalledPrograms> installed[] = {installSessionPrograms(setup), installMenuPrograms(setup),
                                                            installFormulaPrograms(setup),
                                                            installDossierPrograms(setup)};

    m_log.write(QStringLiteral("ingreso"),
                QStringLiteral("usuario %1 en el puesto %2").arg(userCode).arg(m_workstation.left(10)));
    PanelContext context{connection, services, m_dialogs, icons, sessionValues};
    registerDemoPrograms(context);

    // A main program that was set replaces the menu, and its result becomes the exit code.
    if (m_mainProgram)
        return m_mainProgram(context);

    sessionValues.mainProgram = QStringLiteral("Wvzel");
    WVzel(context);
    // the main menu closes at once when this workstation has no branch
    int branchNow = 0;
    // Asks for the branch after the menu has closed. A branch still at 0 means the menu had
    // nowhere to work, which is reported as a database failure instead of a normal exit.
    services.session->pgetsucu(branchNow);
    return branchNow > 0 ? Ok : DatabaseFailed;
}

int Launcher::setPassword(const LauncherOptions &options)
{
    m_terminalOnly = true;
    std::unique_ptr<db::Connection> connection = openDatabase(options);
    if (!connection)
        return DatabaseFailed;
    // the prompts go to the terminal too: only the outcome is logged
    QString said;
    PasswordCommand command(
        *connection,
        [&](const QString &t) {
            said = safe(t);
            m_out(said);
        },
        [&](const QString &t) {
            said = safe(t);
            m_err(said);
        });
    const PasswordCommand::Result result = command.run(options.passwordUser, m_input);
    m_log.write(result == PasswordCommand::Stored ? QStringLiteral("aviso") : QStringLiteral("error"), said);
    switch (result) {
    case PasswordCommand::Stored: return Ok;
    case PasswordCommand::DatabaseFailed: return DatabaseFailed;
    case PasswordCommand::Refused: break;
    }
    // Reached only from Refused, which leaves the switch with break; the other results return
    // inside it.
    return PasswordRefused;
}

// Connects, runs the scripts and registers this workstation in branch 1. Failures go to the
// terminal and the log, with no boxes.
int Launcher::createDatabase(const LauncherOptions &options)
{
    m_terminalOnly = true;
    // a SQLite file may be new: then the driver makes it, and a failure must not leave it behind
    const QString file = sqliteFileOf(options);
    // Must be worked out before openDatabase, since connecting may create the file and it would
    // then look like an old one. A file that was already there leaves newFile false and is not
    // deleted.
    const bool newFile = !file.isEmpty() && !QFileInfo::exists(file);
    auto removeNewFile = [&] {
        if (newFile) {
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-journal"));
        }
    };
    std::unique_ptr<db::Connection> connection = openDatabase(options);
    if (!connection) {
        removeNewFile();
        return DatabaseFailed;
    }
    try {
        QString message;
        const auto outcome = createdatabase::run(*connection, message);
        if (outcome == createdatabase::Outcome::AlreadyThere) {
            // Nothing was changed in this case, so the database is left as it is and gets its own
            // exit code.
            error(message);
            return DatabaseNotEmpty;
        }
        // as for the demo: the computer that created it works in the main branch from the start
        ensureWorkstation(*connection, m_workstation, 1);
        const QString done = message +
                             QStringLiteral(" El puesto %1 quedó en la sucursal 1.").arg(m_workstation.left(10));
        m_log.write(QStringLiteral("aviso"), done);
        m_out(done);
        return Ok;
    } catch (const db::Error &e) {
        error(safe(e.message()));
    }
    // The connection is closed before its file is removed, because Windows does not delete a file
    // that is still open.
    connection.reset();
    removeNewFile();
    return DatabaseFailed;
}

// True means start may go on to open the demo, either because nothing is known to be wrong or
// because the file was made anew. False means the reason has been shown. It has to run before
// openDatabase, while this program has no connection to the file and it can still be renamed.
bool Launcher::checkDemoFile()
{
    const QString path = demoPath();
    // No file is not damage: prepareDemo makes it when the database is opened.
    if (!QFileInfo::exists(path))
        return true;
    const QString shown = QDir::toNativeSeparators(path);
    QString problem;
    try {
        problem = demofilecheck::problemOf(path);
    } catch (const db::Error &) {
        // busy or out of reach, not damaged: opening it says so in the usual way
        return true;
    }
    if (problem.isEmpty())
        return true;
    if (!m_dialogs.question(QStringLiteral("La base de demostración %1 está dañada: %2.\n\n¿Crearla de nuevo con los "
                                           "datos de demostración? El archivo actual se guardará aparte, con otro "
                                           "nombre.")
                                .arg(shown, problem),
                            QStringLiteral("ZEL"))) {
        fail(QStringLiteral("La base de demostración %1 está dañada: %2. No se cambió nada.\nPara usar la "
                            "demostración, vuelva a abrir ZEL y acepte crearla de nuevo, o borre el archivo.")
                 .arg(shown, problem));
        return false;
    }
    try {
        // The old file is moved first, which leaves the path free for createIfMissing. If the move
        // fails it throws, and no new file is made.
        const QString kept = demofilecheck::keepAside(path);
        DemoDatabase::createIfMissing(path);
        m_dialogs.message(QStringLiteral("Se creó de nuevo la base de demostración. El archivo dañado quedó en %1.")
                              .arg(QDir::toNativeSeparators(kept)));
    } catch (const db::Error &e) {
        fail(QStringLiteral("No se pudo crear de nuevo la base de demostración.\n%1").arg(e.message()));
        return false;
    }
    return true;
}

// Help, version and invalid options return before the log is opened, so they leave no entry in it.
int Launcher::run(const QStringList &arguments)
{
    const LauncherOptions options = LauncherOptions::parse(arguments);
    m_given = options.connection;
    switch (options.mode) {
    case LauncherOptions::Mode::Help: m_out(LauncherOptions::usage()); return Ok;
    case LauncherOptions::Mode::Version: m_out(LauncherOptions::versionText()); return Ok;
    case LauncherOptions::Mode::Invalid:
        m_err(safe(options.error + QStringLiteral("\nUse --help para ver las opciones.")));
        return BadArguments;
    default: break;
    }
    if (!options.logFile.isEmpty()) {
        QString problem;
        // A log that was asked for but cannot be opened stops the program before it touches a
        // database, with the same exit code as a bad argument.
        if (!m_log.open(options.logFile, problem)) {
            m_err(problem);
            return BadArguments;
        }
        // Given to the log before its first entry, because that entry repeats the command line,
        // connection string included.
        m_log.setGiven(m_given);
    }
    m_log.write(
        QStringLiteral("inicio"),
        LauncherOptions::versionText() +
            QStringLiteral(", en el puesto %1: zel %2").arg(m_workstation.left(10), arguments.join(QLatin1Char(' '))));
    const int code = start(options);
    // start returns a code for the failures it handles, so the closing entry is written for failed
    // runs as well as good ones.
    m_log.write(QStringLiteral("fin"), QStringLiteral("código de salida %1").arg(code));
    return code;
}

// Setting a password and creating a database are finished on their own and never reach sign-in. If
// both are asked for, the password wins.
int Launcher::start(const LauncherOptions &options)
{
    if (!options.passwordUser.isEmpty())
        return setPassword(options);
    if (options.createDatabase)
        return createDatabase(options);
    // Armed before the demo check, so that a question asked there is closed as well. A negative
    // value means the option is off; 0 closes as soon as an event loop runs.
    if (options.quitAfterMs >= 0)
        QTimer::singleShot(options.quitAfterMs, qApp, closeEverything);

    SessionSettings::apply();
    if (options.mode == LauncherOptions::Mode::Demo && !checkDemoFile())
        return DatabaseFailed;
    std::unique_ptr<db::Connection> connection = openDatabase(options);
    if (!connection)
        return DatabaseFailed;
    if (options.mode == LauncherOptions::Mode::Demo) {
        try {
            // The demo's workstation is registered in branch 1 before the session starts, because
            // the main menu closes at once without a branch.
            ensureWorkstation(*connection, m_workstation, 1);
        } catch (const db::Error &e) {
            fail(QStringLiteral("No se pudo registrar este puesto en la base de demostración.\n%1")
                     .arg(users::problemText(e)));
            return DatabaseFailed;
        }
    }
    const int userCode = signIn(*connection, options);
    // signIn has already told the user why, so only the exit code is left to set.
    if (userCode <= 0)
        return SignInFailed;
    return runSession(*connection, userCode, options);
}
