#include "app/launcheroptions.h"

namespace {

bool readNumber(const QString &text, int low, int high, int &out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return false;
    out = value;
    return true;
}

LauncherOptions invalid(const QString &message)
{
    LauncherOptions o;
    o.mode = LauncherOptions::Mode::Invalid;
    o.error = message;
    return o;
}

} // namespace

LauncherOptions LauncherOptions::parse(const QStringList &arguments)
{
    LauncherOptions o;
    bool demo = false;
    bool help = false;
    QString connect;
    QString dsn;
    bool connectGiven = false;
    bool dsnGiven = false;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        // "--opcion=valor" and "--opcion valor" alike
        QString name = arg;
        QString value;
        bool inlineValue = false;
        if (arg.startsWith(QLatin1String("--"))) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            if (eq > 0) {
                name = arg.left(eq);
                value = arg.mid(eq + 1);
                inlineValue = true;
            }
        }
        auto takeValue = [&](QString &out) {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= arguments.size())
                return false;
            out = arguments.at(++i);
            return true;
        };

        if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("--ayuda")) {
            help = true;
        } else if (name == QLatin1String("--demo")) {
            demo = true;
        } else if (name == QLatin1String("--usuario")) {
            QString text;
            if (!takeValue(text))
                return invalid(QStringLiteral("Falta el código de usuario después de --usuario."));
            if (!readNumber(text, 1, 999, o.userCode))
                return invalid(QStringLiteral("Código de usuario inválido: debe ser un número de 1 a 999."));
            o.userGiven = true;
        } else if (name == QLatin1String("--connect")) {
            if (!takeValue(connect) || connect.trimmed().isEmpty())
                return invalid(QStringLiteral("Falta la cadena de conexión ODBC después de --connect."));
            connectGiven = true;
        } else if (name == QLatin1String("--dsn")) {
            if (!takeValue(dsn) || dsn.trimmed().isEmpty())
                return invalid(QStringLiteral("Falta el nombre del origen de datos después de --dsn."));
            dsnGiven = true;
        } else if (name == QLatin1String("--crear-clave")) {
            // only who: the password itself is never taken from the command line
            if (!takeValue(o.passwordUser) || o.passwordUser.trimmed().isEmpty() ||
                o.passwordUser.startsWith(QLatin1String("--")))
                return invalid(QStringLiteral("Falta el usuario (código o nombre) después de --crear-clave."));
            o.passwordUser = o.passwordUser.trimmed();
        } else if (name == QLatin1String("--crear-base") && !inlineValue) {
            o.createDatabase = true;
        } else if (name == QLatin1String("--quit-after")) {
            QString text;
            if (!takeValue(text) || !readNumber(text, 0, 24 * 3600 * 1000, o.quitAfterMs))
                return invalid(QStringLiteral("Valor inválido para --quit-after."));
        } else if (arg.startsWith(QLatin1Char('-'))) {
            // named without its value: "--password=..." may well carry one
            return invalid(QStringLiteral("Opción desconocida: %1").arg(arg.section(QLatin1Char('='), 0, 0)));
        } else {
            // not repeated back: a stray word here may well be a password typed where it does not belong
            QString message = QStringLiteral("Argumento no esperado en la posición %1.").arg(i + 1);
            if (arguments.contains(QLatin1String("--crear-clave")) ||
                !arguments.filter(QLatin1String("--crear-clave=")).isEmpty())
                message += QStringLiteral(
                    " La clave nunca se escribe en la línea de comandos: zel la pide sin mostrarla.");
            return invalid(message);
        }
    }

    if (help) {
        o.mode = Mode::Help;
        return o;
    }
    const int sources = int(demo) + int(connectGiven) + int(dsnGiven);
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
    if (demo) {
        o.mode = Mode::Demo;
    } else if (connectGiven) {
        o.mode = Mode::Connect;
        o.connection = connect;
    } else {
        o.mode = Mode::Dsn;
        o.connection = dsn.trimmed();
    }
    return o;
}

QString LauncherOptions::usage()
{
    return QStringLiteral(
        "Uso: zel OPCIÓN\n"
        "ZEL Sistema Integral de Gestión: menú principal y exploradores.\n"
        "\n"
        "  --demo                 abre la base de demostración (se crea la primera vez)\n"
        "                         e ingresa como supervisor (usuario 1)\n"
        "  --demo --usuario COD   abre la base de demostración como el usuario COD\n"
        "  --connect \"CADENA\"     abre la base indicada por una cadena de conexión ODBC,\n"
        "                         p. ej. \"Driver={ODBC Driver 18 for SQL Server};Server=...;Database=...\"\n"
        "  --dsn NOMBRE           abre el origen de datos ODBC NOMBRE\n"
        "  --crear-clave USUARIO  con --connect o --dsn: pide dos veces la nueva clave del\n"
        "                         USUARIO (código o nombre), sin mostrarla, y la graba\n"
        "  --crear-base           con --connect o --dsn: crea las tablas de ZEL y los datos de\n"
        "                         demostración en una base vacía\n"
        "  --help                 muestra esta ayuda\n"
        "\n"
        "Con --connect y --dsn se pide usuario y clave al ingresar.\n");
}
