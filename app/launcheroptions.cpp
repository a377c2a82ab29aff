/*
 * Turns the command line into a LauncherOptions value, using one table of options that feeds the
 * parser, the help text and the messages about missing values. Parsing stops at the first problem
 * and hands back Mode::Invalid with a Spanish text. The order of the checks decides which problem
 * is told: first what the parser itself refuses, then the values, then stray words, then help and
 * version, and last the combinations of options. Messages leave out what was typed as a value, and
 * a stray word is told only by its position.
 */
#include "app/launcheroptions.h"

#include <QCommandLineParser>

namespace {

// Every option, in the order the help lists them; those with a value name take one, and say what
// is missing when it is not there.
struct Option
{
    QStringList names;
    // Null for a plain switch; otherwise the word that stands for the value in the help.
    const char *valueName;
    const char *description;
    // Needed by each entry that takes a value: it becomes the error text, and a null here would
    // give an empty message.
    const char *missing = nullptr;
    // Still accepted by the parser, only left out of the help.
    bool hidden = false;

    bool takesValue() const { return valueName != nullptr; }
};

// parse() asks for options by these names, so a name changed here must be changed there too.
const Option Options[] = {
    {{QStringLiteral("demo")},
     nullptr,
     "abre la base de demostración (se crea la primera vez) e ingresa como supervisor (usuario 1)"},
    {{QStringLiteral("usuario")},
     "COD",
     "con --demo: ingresa como el usuario COD en lugar del supervisor",
     "Falta el código de usuario después de --usuario."},
    {{QStringLiteral("connect")},
     "CADENA",
     "abre la base indicada por una cadena de conexión ODBC, p. ej. "
     "\"Driver={ODBC Driver 18 for SQL Server};Server=...;Database=...\"",
     "Falta la cadena de conexión ODBC después de --connect."},
    {{QStringLiteral("dsn")},
     "NOMBRE",
     "abre el origen de datos ODBC NOMBRE",
     "Falta el nombre del origen de datos después de --dsn."},
    {{QStringLiteral("crear-clave")},
     "USUARIO",
     "con --connect o --dsn: pide dos veces la nueva clave del USUARIO (código o nombre), sin mostrarla, y la graba",
     "Falta el usuario (código o nombre) después de --crear-clave."},
    {{QStringLiteral("crear-base")},
     nullptr,
     "con --connect o --dsn: crea las tablas de ZEL y los datos de demostración en una base vacía"},
    {{QStringLiteral("log")},
     "ARCHIVO",
     "anota en ARCHIVO las conexiones, los errores y cada ejecución (nunca una clave)",
     "Falta el nombre del archivo después de --log."},
    {{QStringLiteral("v"), QStringLiteral("version")}, nullptr, "muestra la versión"},
    {{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("ayuda")}, nullptr, "muestra esta ayuda"},
    {{QStringLiteral("quit-after")}, "MS", "", "Valor inválido para --quit-after.", true},
};

// Shared by parse() and usage(), so an entry added to the table is accepted and, unless hidden,
// listed in the help.
void addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("ZEL Sistema Integral de Gestión: menú principal y exploradores."));
    for (const Option &o : Options) {
        // Qt takes an empty value name to mean a switch without a value, which is what a null
        // valueName becomes here.
        QCommandLineOption option(o.names, QString::fromUtf8(o.description),
                                  o.takesValue() ? QString::fromLatin1(o.valueName) : QString());
        if (o.hidden)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The option an argument names when it is written without "=value".
const Option *optionNamed(const QString &argument)
{
    // One-letter names carry one dash and longer ones two: "v" matches "-v", "demo" matches
    // "--demo". "--log=x" matches nothing, which tells the callers that no separate value follows.
    for (const Option &o : Options)
        for (const QString &name : o.names)
            if (argument == (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name)
                return &o;
    return nullptr;
}

// Both bounds are accepted. Text that is not a whole decimal number, or that overflows an int, is
// refused and out keeps its earlier value.
bool readNumber(const QString &text, int low, int high, int &out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return false;
    out = value;
    return true;
}

// The other fields keep their defaults, whatever had been read before the problem.
LauncherOptions invalid(const QString &message)
{
    LauncherOptions o;
    o.mode = LauncherOptions::Mode::Invalid;
    o.error = message;
    return o;
}

// What is said when the option's value is missing or blank.
QString missingValue(const char *name)
{
    // The name comes without dashes and must be a long one, since two dashes are put before it.
    const Option *o = optionNamed(QLatin1String("--") + QLatin1String(name));
    return o ? QString::fromUtf8(o->missing) : QString();
}

// The parser does not say where it found a stray argument; the message does, without repeating it.
int positionOfFirstStray(const QStringList &arguments)
{
    // Positions count from 1. In "--dsn Ventas extra" the value after --dsn is skipped and "extra"
    // is reported at position 3.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // All that follows a bare "--" is positional, so the stray is the next argument: index i +
        // 1, position i + 2.
        if (arg == QLatin1String("--"))
            return int(i) + 2;
        if (const Option *o = optionNamed(arg); o && o->takesValue())
            ++i;
        else if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-"))
            return int(i) + 1;
    }
    return int(arguments.size());
}

// Why the parser refused the line, in Spanish, never with a value in it: "--password=..." may well
// carry one.
QString parseFailure(const QCommandLineParser &parser, const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.first();
        if (name.size() > 1)
            return QStringLiteral("Opción desconocida: --%1").arg(name);
        QString message = QStringLiteral("Opción desconocida: -%1").arg(name);
        // After a single dash Qt reads one-letter options: "-demo" becomes d, e, m and o, and only
        // "-d" is reported. The hint explains that puzzling message.
        for (const QString &arg : arguments)
            if (arg.size() > 2 && arg.startsWith(QLatin1Char('-')) && !arg.startsWith(QLatin1String("--"))) {
                message += QStringLiteral(" (las opciones largas se escriben con dos guiones)");
                break;
            }
        return message;
    }
    if (!arguments.isEmpty()) {
        // The parser ran out of arguments: in "--demo --dsn" nothing follows the last option.
        if (const Option *o = optionNamed(arguments.last()); o && o->takesValue())
            return QString::fromUtf8(o->missing);
    }
    // What remains is mostly a switch with a value, such as "--demo=1"; only its name goes into
    // the message.
    for (const Option &o : Options)
        for (const QString &name : o.names)
            for (const QString &arg : arguments)
                if (!o.takesValue() && arg.startsWith(QLatin1String("--") + name + QLatin1Char('=')))
                    return QStringLiteral("La opción --%1 no lleva valor.").arg(name);
    return QStringLiteral("Línea de comandos inválida.");
}

} // namespace

LauncherOptions LauncherOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    // The parser skips the first entry as the program name, so one is put in front. parse() only
    // reports a failure, where process() would print it and end the program.
    if (!parser.parse(QStringList{QStringLiteral("zel")} + arguments))
        return invalid(parseFailure(parser, arguments));

    LauncherOptions o;
    // Any alias answers: given("help") is also true for -h and --ayuda.
    const auto given = [&](const char *name) { return parser.isSet(QString::fromLatin1(name)); };
    const auto valueOf = [&](const char *name) { return parser.value(QString::fromLatin1(name)); };
    if (given("usuario")) {
        if (!readNumber(valueOf("usuario"), 1, 999, o.userCode))
            return invalid(QStringLiteral("Código de usuario inválido: debe ser un número de 1 a 999."));
        // userCode is 1 by default, so only this flag tells an explicit "--usuario 1" from no
        // option at all; the check against other databases below relies on it.
        o.userGiven = true;
    }
    const QString connect = valueOf("connect");
    if (given("connect") && connect.trimmed().isEmpty())
        return invalid(missingValue("connect"));
    const QString dsn = valueOf("dsn");
    if (given("dsn") && dsn.trimmed().isEmpty())
        return invalid(missingValue("dsn"));
    if (given("crear-clave")) {
        // only who: the password itself is never taken from the command line
        o.passwordUser = valueOf("crear-clave").trimmed();
        // The parser takes whatever comes next as the value: "--crear-clave --dsn Ventas" yields
        // the user "--dsn" and leaves "Ventas" stray. Caught here, the message names the missing
        // user instead of the stray word.
        if (o.passwordUser.isEmpty() || o.passwordUser.startsWith(QLatin1String("--")))
            return invalid(missingValue("crear-clave"));
    }
    // The limit is 86,400,000 ms, one day, which fits an int. Zero is allowed; without the option
    // the field stays at -1.
    if (given("quit-after") && !readNumber(valueOf("quit-after"), 0, 24 * 3600 * 1000, o.quitAfterMs))
        return invalid(missingValue("quit-after"));
    if (given("log")) {
        o.logFile = valueOf("log");
        if (o.logFile.trimmed().isEmpty())
            return invalid(missingValue("log"));
    }
    o.createDatabase = given("crear-base");
    // Comes before help and version, so "--help extra" is refused too.
    if (!parser.positionalArguments().isEmpty()) {
        // not repeated back: a stray word here may well be a password typed where it does not belong
        QString message =
            QStringLiteral("Argumento no esperado en la posición %1.").arg(positionOfFirstStray(arguments));
        if (given("crear-clave"))
            message += QStringLiteral(" La clave nunca se escribe en la línea de comandos: zel la pide sin mostrarla.");
        return invalid(message);
    }

    // Help and version return before the database checks, so they need no source. With both given,
    // help wins.
    if (given("help")) {
        o.mode = Mode::Help;
        return o;
    }
    if (given("version")) {
        o.mode = Mode::Version;
        return o;
    }
    const bool demo = given("demo");
    // Exactly one source must be named: --demo with --dsn counts 1 + 0 + 1 = 2 and is refused.
    const int sources = int(demo) + int(given("connect")) + int(given("dsn"));
    if (sources == 0)
        return invalid(QStringLiteral("Indique la base de datos: --demo, --connect o --dsn."));
    if (sources > 1)
        return invalid(QStringLiteral("Use solo una de las opciones --demo, --connect y --dsn."));
    // Anywhere but the demo file, who signs in is proved by a password, never by a code on the command line.
    if (o.userGiven && !demo)
        return invalid(QStringLiteral("La opción --usuario solo se admite con --demo; "
                                      "en otras bases de datos el usuario se identifica con su clave."));
    if (!o.passwordUser.isEmpty() && demo)
        return invalid(QStringLiteral("La opción --crear-clave necesita --connect o --dsn: "
                                      "la base de demostración no pide clave."));
    if (o.createDatabase && demo)
        return invalid(QStringLiteral("La opción --crear-base necesita --connect o --dsn: "
                                      "la base de demostración se crea sola."));
    if (o.createDatabase && !o.passwordUser.isEmpty())
        return invalid(QStringLiteral("Use --crear-base y --crear-clave por separado."));
    // Just one source is left at this point, so the last branch can only be --dsn. The connection
    // string goes on exactly as typed, while the data source name is trimmed.
    if (demo) {
        o.mode = Mode::Demo;
    } else if (given("connect")) {
        o.mode = Mode::Connect;
        o.connection = connect;
    } else {
        o.mode = Mode::Dsn;
        o.connection = dsn.trimmed();
    }
    return o;
}

bool LauncherOptions::needsDisplay() const
{
    const bool database = mode == Mode::Demo || mode == Mode::Connect || mode == Mode::Dsn;
    return database && passwordUser.isEmpty() && !createDatabase;
}

QString LauncherOptions::usage()
{
    QCommandLineParser parser;
    addOptions(parser);
    // The parser's own headings are English unless Qt's translations are installed: only its list of
    // options is taken, every line of which is indented.
    QStringList options;
    // The test also keeps the continuation lines of long descriptions, which Qt indents as well.
    for (const QString &line : parser.helpText().split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("  ")))
            options << line;
    return QStringLiteral("Uso: zel OPCIÓN\n") + parser.applicationDescription() + QStringLiteral("\n\nOpciones:\n") +
           options.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nCon --connect y --dsn se pide usuario y clave al ingresar.\n");
}

QString LauncherOptions::versionText()
{
    // ZEL_VERSION must be a string literal, because the compiler joins it to the text before it.
    return QStringLiteral("zel " ZEL_VERSION);
}
