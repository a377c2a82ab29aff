// The permissions screen's user item keys: built from any menu, option and user, read back; damaged
// keys read without a crash.
#include "components/fixedwidth.h"
#include "fuzz/fuzzinput.h"
#include "permissions/userkey.h"
#include "services/menukeys.h"

namespace {

// Gives what a key should return for a number: the number itself if its decimal text fits,
// otherwise 0. The minus sign takes a place too, so in 3 places -99 survives while -100 and 1000
// become 0.
int readsBackAs(int value, int places)
{
    return QString::number(value).size() <= places ? value : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    // Each flag chooses between numbers that fit their places and a much wider range, so both kept
    // and zeroed parts are tested.
    const int cod = in.flag() ? in.integer(0, 9999) : in.integer(INT_MIN, INT_MAX);
    const int opt = in.flag() ? in.integer(0, 99) : in.integer(-32768, 32767);
    const int usu = in.flag() ? in.integer(0, 999) : in.integer(INT_MIN, INT_MAX);

    const QString key = userkey::userItemKey(cod, opt, usu);
    const QString detail = QStringLiteral("%1/%2/%3 -> ").arg(cod).arg(opt).arg(usu) + shown(key);
    require(key.size() == userkey::KeyLength, "a user item key has its length", detail);
    const userkey::UserItemKey k = userkey::parse(key);
    require(k.MCod == readsBackAs(cod, menukeys::MenuCodWidth), "a user item key keeps its menu", detail);
    require(k.MOpt == readsBackAs(opt, menukeys::MenuOptWidth), "a user item key keeps its option", detail);
    require(k.MUsu == readsBackAs(usu, menukeys::UsuaCodWidth), "a user item key keeps its user", detail);
    // User 0 would fit but is not keyable: it reads the same as a number too long for its places.
    require(userkey::keyable(usu) == (usu >= 1 && usu <= 999), "keyable users fit the key", detail);
    if (userkey::keyable(usu))
        require(k.MUsu == usu, "a keyable user reads back", detail);

    const QString any = in.text(60);
    const userkey::UserItemKey d = userkey::parse(any);
    // The bounds follow from 4, 2 and 3 places, where a sign costs one digit: the menu runs from
    // -999 to 9999.
    require(d.MCod >= -999 && d.MCod <= 9999 && d.MOpt >= -9 && d.MOpt <= 99 && d.MUsu >= -99 && d.MUsu <= 999,
            "a damaged key reads as numbers its places can hold", shown(any));
    return 0;
}
