// The main menu's and the permissions screen's keys: a node key, an option-list item key and a
// favourites entry built from any option fields read back to the same fields, and damaged keys
// read without a crash.
#include "components/fixedwidth.h"
#include "fuzz/fuzzinput.h"
#include "services/menukeys.h"

using namespace menukeys;

namespace {

// The sign counts as a place, so -5 needs two. Callers expect 0 back for a value that does not
// fit.
bool fits(int value, int places)
{
    return QString::number(value).size() <= places;
}

QString fields(int cod, int opt, const QString &prg)
{
    return QStringLiteral("%1/%2 ").arg(cod).arg(opt) + shown(prg);
}

// Takes any text as if it were a key of each sort. Where the result has a known shape it is
// checked; the last four calls discard theirs and are there to show that they return.
void readAnyKey(const QString &key)
{
    const NodeKeyFields f = Clave(key);
    require(f.MHlp == fixedwidth::mid(key, 18), "a node key's help is position 18 onward", shown(key));
    const ItemKey item = parseItemKey(key);
    require(fixedwidth::length(item.MPrg) == PrgWidth, "an item key's program has its width", shown(key));
    // The kind is worked out again from the padded program just read, so the two fields of one
    // item cannot disagree.
    require(item.kind == optionKind(item.MPrg), "an item key's kind is its program's", shown(key));
    require(fixedwidth::length(favouriteItemKey(key)) == ItemKeyLength, "a favourite's item key has the key's length",
            shown(key));
    (void)favouriteText(key);
    (void)isEmptyEntry(key);
    (void)childMenu(key);
    (void)markLoaded(key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    // Half of the inputs stay at ordinary menu codes of up to four digits; the others take any
    // int, which brings in signs and codes too long for the field.
    const int cod = in.flag() ? in.integer(0, 9999) : in.integer(INT_MIN, INT_MAX);
    const int opt = in.flag() ? in.integer(0, 99) : in.integer(-32768, 32767);
    const bool favourite = in.flag();
    // The type is drawn apart from the program, so the two may contradict each other; the key must
    // keep the type it was given.
    const QChar type = nodeType(static_cast<OptionKind>(in.integer(0, 2)));
    const QString prg = in.text(40);
    const QString hlp = in.text(120);
    const QString nom = in.text(60);
    const QString fieldText = fields(cod, opt, prg);

    const QString node = nodeKey(type, cod, opt, prg, NotLoaded, hlp);
    const NodeKeyFields f = Clave(node);
    require(f.type == type, "a node key keeps its type", fieldText);
    require(f.MCod == (fits(cod, MenuCodWidth) ? cod : 0), "a node key keeps its menu", fieldText);
    require(f.MOpt == (fits(opt, MenuOptWidth) ? opt : 0), "a node key keeps its option", fieldText);
    // The child menu is not an argument of nodeKey, so it can only come from the program; the
    // expected value is derived from the same text.
    require(f.MHijo == childMenu(prg), "a node key keeps the menu its option opens", fieldText);
    require(f.Cargad == NotLoaded, "a node key keeps its loaded flag", fieldText + QLatin1Char(' ') + shown(node));
    require(f.MHlp == fixedwidth::text(hlp, HlpWidth), "a node key keeps its help", fieldText);

    // markLoaded edits the finished key. The result is compared with what the unmarked key read
    // as, not with the arguments, since a code that did not fit has already become 0.
    const NodeKeyFields marked = Clave(markLoaded(node));
    require(marked.Cargad == Loaded, "a marked node key reads as loaded", shown(markLoaded(node)));
    require(marked.MCod == f.MCod && marked.MOpt == f.MOpt && marked.MHijo == f.MHijo && marked.MHlp == f.MHlp,
            "marking a node key as loaded changes nothing else", shown(markLoaded(node)));

    const QString item = itemKey(cod, opt, prg, favourite);
    require(fixedwidth::length(item) == ItemKeyLength, "an item key has its length", shown(item));
    const ItemKey k = parseItemKey(item);
    require(k.MCod == (fits(cod, MenuCodWidth) ? cod : 0) && k.MOpt == (fits(opt, MenuOptWidth) ? opt : 0),
            "an item key keeps its menu and option", fieldText);
    require(k.MPrg == fixedwidth::text(prg, PrgWidth), "an item key keeps its program", fieldText);
    require(k.favourite == favourite, "an item key keeps its favourite mark", fieldText);
    // The kind is compared with that of the uncut program, so cutting or padding it to its width
    // must not change what it is taken for.
    require(k.kind == optionKind(prg), "an item key keeps its option's kind", fieldText);

    const QString entry = favouriteEntry(cod, opt, prg, nom);
    require(fixedwidth::length(entry) == FavouriteEntryLength, "a favourites entry has its length", shown(entry));
    // The mark is true here whatever `favourite` was drawn, as an entry in the favourites stands
    // for a marked option.
    require(favouriteItemKey(entry) == itemKey(cod, opt, prg, true), "a favourites entry gives its option's item key",
            shown(entry));
    // The name gets the entry's length less 16 characters, so a longer name is cut and a shorter
    // one padded.
    require(favouriteText(entry) == fixedwidth::text(nom, FavouriteEntryLength - 16),
            "a favourites entry keeps its name", shown(entry));

    // Read last, so damaged keys use the bytes that the well-formed ones left over.
    readAnyKey(in.text(200));
    return 0;
}
