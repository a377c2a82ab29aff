/*
 * Builds and parses the fixed-position texts that carry a menu option: the tree node key, the
 * option-list item key and the favourites entry. Builders and readers share the same positions, so
 * a width or order changed on one side must change on the other. A number that overflows its field
 * marks the option as one the keys cannot carry. A favourites entry starts with the same 16
 * characters as an item key, which is how a listed favourite becomes an item again.
 */
#include "services/menukeys.h"

#include "components/fixedwidth.h"

namespace menukeys {

namespace {

// The character at a position as one QChar; one outside the basic plane is no letter of a key.
QChar charAt(const QString &text, int position)
{
    const QString c = fixedwidth::mid(text, position, 1);
    if (c.isEmpty())
        return QChar(u' ');
    return c.size() == 1 ? c.at(0) : QChar(QChar::ReplacementCharacter);
}

QChar firstUpper(const QString &text)
{
    return charAt(text, 1).toUpper();
}

} // namespace

OptionKind optionKind(const QString &menuOptPrg)
{
    // An empty program text reads as a blank here and so counts as Work.
    const QChar c = firstUpper(menuOptPrg);
    if (c == u'M')
        return OptionKind::SubMenu;
    if (c == u'Z')
        return OptionKind::TaskMenu;
    return OptionKind::Work;
}

QString defaultIcon(OptionKind kind)
{
    switch (kind) {
    case OptionKind::SubMenu: return QStringLiteral("folder");
    case OptionKind::TaskMenu: return QStringLiteral("task");
    case OptionKind::Work: break;
    }
    return QStringLiteral("work");
}

QString iconFor(const QString &menuOptIco, OptionKind kind)
{
    const QString icon = menuOptIco.trimmed();
    return icon.isEmpty() ? defaultIcon(kind) : icon;
}

QChar nodeType(OptionKind kind)
{
    switch (kind) {
    case OptionKind::SubMenu: return SubMenuType;
    case OptionKind::TaskMenu: return TaskMenuType;
    case OptionKind::Work: break;
    }
    return WorkType;
}

int childMenu(const QString &menuOptPrg)
{
    // The node key keeps characters 2-10 and reads the first four of them.
    return int(fixedwidth::numberAt(menuOptPrg, 2, MenuCodWidth));
}

bool menuOptInRange(int menuOpt)
{
    return menuOpt >= MinMenuOpt && menuOpt <= MaxMenuOpt;
}

bool optionKeyable(int menuCod, int menuOpt)
{
    // The menu code is tested by writing it out: 9999 fits the four places, 10000 overflows them.
    return menuOptInRange(menuOpt) && !fixedwidth::overflowed(fixedwidth::number(menuCod, MenuCodWidth));
}

QString outOfRangeMark(int menuCod, int menuOpt)
{
    // The option number is tested first, so when both numbers are out of range the mark names the
    // option. The last return relies on the caller having found the option not keyable.
    if (!menuOptInRange(menuOpt))
        return QStringLiteral(" [opción %1 fuera de rango]").arg(menuOpt);
    return QStringLiteral(" [menú %1 fuera de rango]").arg(menuCod);
}

QString outOfRangeText(const QString &name)
{
    return QStringLiteral("\"%1\" tiene un número de opción o de menú que los menús no pueden usar (las opciones "
                          "van de 1 a 99 y los menús de 1 a 9999): no se puede usar desde aquí. El supervisor debe "
                          "numerarla de nuevo en el mantenimiento del menú.")
        .arg(name.trimmed());
}

QString rootKey()
{
    return QStringLiteral("R000000100000000S") + QStringLiteral("Menú Principal");
}

QString favouritesKey()
{
    return QStringLiteral("F000000100000000S") + QStringLiteral("Favoritos");
}

QString nodeKey(QChar type, int menuCod, int menuOpt, const QString &menuOptPrg, QChar loaded,
                const QString &menuOptHlp)
{
    // Padding to ten places first makes the slice below nine characters even for a short program
    // name, so the loaded flag lands on 17 (1 + 4 + 2 + 9 come before it). The program's first
    // letter is not kept; the type letter stands in its place.
    const QString prg = fixedwidth::text(menuOptPrg, PrgWidth);
    return QString(type) + fixedwidth::number(menuCod, MenuCodWidth) + fixedwidth::number(menuOpt, MenuOptWidth) +
           fixedwidth::mid(prg, 2, PrgWidth - 1) + QString(loaded) + fixedwidth::text(menuOptHlp, HlpWidth);
}

QString markLoaded(const QString &key)
{
    return fixedwidth::place(key, 17, QString(Loaded));
}

NodeKeyFields Clave(const QString &extra)
{
    NodeKeyFields f;
    f.type = charAt(extra, 1);
    f.MCod = int(fixedwidth::numberAt(extra, 2, MenuCodWidth));
    f.MOpt = int(fixedwidth::numberAt(extra, 6, MenuOptWidth));
    // The root key holds "1000" in positions 8-11, so its child menu is set to 1 here instead of
    // being read.
    f.MHijo = f.type == RootType ? 1 : int(fixedwidth::numberAt(extra, 8, MenuCodWidth));
    f.Cargad = charAt(extra, 17);
    f.MHlp = fixedwidth::mid(extra, 18);
    f.numbersFit = !fixedwidth::overflowed(fixedwidth::mid(extra, 2, MenuCodWidth)) &&
                   !fixedwidth::overflowed(fixedwidth::mid(extra, 6, MenuOptWidth));
    return f;
}

QString itemKey(int menuCod, int menuOpt, const QString &menuOptPrg, bool favourite)
{
    return fixedwidth::number(menuCod, MenuCodWidth) + fixedwidth::number(menuOpt, MenuOptWidth) +
           fixedwidth::text(menuOptPrg, PrgWidth) + (favourite ? FavouriteMark : QChar(u' '));
}

ItemKey parseItemKey(const QString &ana)
{
    ItemKey k;
    k.MCod = int(fixedwidth::numberAt(ana, 1, MenuCodWidth));
    k.MOpt = int(fixedwidth::numberAt(ana, 5, MenuOptWidth));
    // Padding again after the cut gives ten places even when the item is short.
    k.MPrg = fixedwidth::text(fixedwidth::mid(ana, 7, PrgWidth), PrgWidth);
    k.favourite = fixedwidth::mid(ana, 17, 1) == QString(FavouriteMark);
    // The item key has no type letter, so the kind is worked out again from the program text.
    k.kind = optionKind(k.MPrg);
    k.blank = ana.trimmed().isEmpty();
    const bool fits = !fixedwidth::overflowed(fixedwidth::mid(ana, 1, MenuCodWidth)) &&
                      !fixedwidth::overflowed(fixedwidth::mid(ana, 5, MenuOptWidth));
    // A blank item is exempt: its option number is 0, which would count as out of range although
    // nothing was selected.
    k.outOfRange = !k.blank && (!fits || !menuOptInRange(k.MOpt));
    return k;
}

QString favouriteEntry(int menuCod, int menuOpt, const QString &menuOptPrg, const QString &menuOptNom)
{
    // The cut to 16 drops the favourite mark, so the false passed here has no effect; the name
    // takes the remaining 29 places.
    return fixedwidth::mid(itemKey(menuCod, menuOpt, menuOptPrg, false), 1, 16) +
           fixedwidth::text(menuOptNom, FavouriteEntryLength - 16);
}

bool isEmptyEntry(const QString &entry)
{
    return entry.trimmed().isEmpty();
}

QString favouriteItemKey(const QString &entry)
{
    // Fixing the width at 16 puts the mark on position 17, where parseItemKey looks for it.
    return fixedwidth::text(entry, 16) + FavouriteMark;
}

QString favouriteText(const QString &entry)
{
    return fixedwidth::mid(entry, 17);
}

} // namespace menukeys
