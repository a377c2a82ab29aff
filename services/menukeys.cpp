#include "services/menukeys.h"

#include "components/fixedwidth.h"

namespace menukeys {

namespace {

QChar firstUpper(const QString &text)
{
    return text.isEmpty() ? QChar(u' ') : text.at(0).toUpper();
}

} // namespace

OptionKind optionKind(const QString &menuOptPrg)
{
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
    const QString prg = fixedwidth::text(menuOptPrg, PrgWidth);
    return QString(type) + fixedwidth::number(menuCod, MenuCodWidth) + fixedwidth::number(menuOpt, MenuOptWidth) +
           fixedwidth::mid(prg, 2, PrgWidth - 1) + QString(loaded) + fixedwidth::text(menuOptHlp, HlpWidth);
}

QString markLoaded(const QString &key)
{
    QString marked = fixedwidth::text(key, qMax(fixedwidth::length(key), 17));
    marked[16] = Loaded;
    return marked;
}

NodeKeyFields Clave(const QString &extra)
{
    NodeKeyFields f;
    f.type = extra.isEmpty() ? QChar(u' ') : extra.at(0);
    f.MCod = int(fixedwidth::numberAt(extra, 2, 4));
    f.MOpt = int(fixedwidth::numberAt(extra, 6, 2));
    f.MHijo = f.type == RootType ? 1 : int(fixedwidth::numberAt(extra, 8, 4));
    const QString cargad = fixedwidth::mid(extra, 17, 1);
    f.Cargad = cargad.isEmpty() ? QChar(u' ') : cargad.at(0);
    f.MHlp = fixedwidth::mid(extra, 18);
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
    k.MCod = int(fixedwidth::numberAt(ana, 1, 4));
    k.MOpt = int(fixedwidth::numberAt(ana, 5, 2));
    k.MPrg = fixedwidth::text(fixedwidth::mid(ana, 7, PrgWidth), PrgWidth);
    k.favourite = fixedwidth::mid(ana, 17, 1) == QString(FavouriteMark);
    k.kind = optionKind(k.MPrg);
    return k;
}

QString favouriteEntry(int menuCod, int menuOpt, const QString &menuOptPrg, const QString &menuOptNom)
{
    return itemKey(menuCod, menuOpt, menuOptPrg, false).left(16) +
           fixedwidth::text(menuOptNom, FavouriteEntryLength - 16);
}

bool isEmptyEntry(const QString &entry)
{
    return entry.trimmed().isEmpty();
}

QString favouriteItemKey(const QString &entry)
{
    return fixedwidth::text(entry.left(16), 16) + FavouriteMark;
}

QString favouriteText(const QString &entry)
{
    return fixedwidth::mid(entry, 17);
}

} // namespace menukeys
