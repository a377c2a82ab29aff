// The command line: any list of arguments is either understood or refused with a message, and a
// refused option is named without the value written after its "=", which may be a password.
#include "app/launcheroptions.h"
#include "fuzz/fuzzinput.h"

#include <iterator>

namespace {

// Words the parser knows, so that inputs reach past the first argument.
const char *const Words[] = {
    "--demo",     "--connect", "--dsn",      "--usuario", "--crear-clave", "--quit-after", "--help", "-h", "--ayuda",
    "--password", "--pwd",     "--connect=", "--dsn=",    "--usuario=",    "--crear-base", "-",      "--"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    QStringList arguments;
    const int count = in.integer(0, 8);
    for (int i = 0; i < count; ++i) {
        const int choice = in.integer(0, 3);
        if (choice == 0)
            arguments << QString::fromLatin1(Words[in.integer(0, int(std::size(Words)) - 1)]);
        else if (choice == 1)
            arguments << QString::fromLatin1(Words[in.integer(0, int(std::size(Words)) - 1)]) + in.text(30);
        else
            arguments << in.text(40);
    }

    const LauncherOptions o = LauncherOptions::parse(arguments);
    const QString detail = shown(arguments.join(QStringLiteral(" | "))) + QStringLiteral("\n  -> ") + shown(o.error);
    require((o.mode == LauncherOptions::Mode::Invalid) == !o.error.isEmpty(), "a refusal, and only a refusal, says why",
            detail);
    if (o.mode == LauncherOptions::Mode::Connect || o.mode == LauncherOptions::Mode::Dsn)
        require(!o.connection.trimmed().isEmpty(), "a database to open is named", detail);
    if (o.mode == LauncherOptions::Mode::Demo)
        require(o.userCode >= 1 && o.userCode <= 999, "the demo signs in a user of the table", detail);
    for (const QString &argument : arguments) {
        const qsizetype eq = argument.indexOf(QLatin1Char('='));
        if (argument.startsWith(QLatin1Char('-')) && eq > 0 && !argument.mid(eq + 1).trimmed().isEmpty())
            require(!o.error.contains(argument), "a refused option is named without its value", detail);
    }
    return 0;
}
