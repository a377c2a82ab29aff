#pragma once

#include <QChar>
#include <QString>

// The texts that carry a menu option from OPCION/RIGHTS into the menu trees and the option list
// and back. Both menu screens build and read them here, so the layouts live in one place.
namespace menukeys {

// What an option does, from the first letter of MenuOptPrg (either case).
enum class OptionKind {
    SubMenu,  // M: opens another menu
    TaskMenu, // Z: opens another menu, never shown in the main menu
    Work,     // anything else: runs the module named by MenuOptPrg
};

OptionKind optionKind(const QString &menuOptPrg);
// Icon used when MenuOptIco is blank: "folder", "task" or "work".
QString defaultIcon(OptionKind kind);
// MenuOptIco trimmed, or the default icon of the kind when it is blank.
QString iconFor(const QString &menuOptIco, OptionKind kind);
// Type letter of a tree node for an option of that kind: M, Z or W.
QChar nodeType(OptionKind kind);
// The menu a sub-menu or task menu opens: the number written after the first character.
int childMenu(const QString &menuOptPrg);

// Field widths of the keys.
inline constexpr int MenuCodWidth = 4;
inline constexpr int MenuOptWidth = 2;
inline constexpr int UsuaCodWidth = 3;
inline constexpr int PrgWidth = 10;
inline constexpr int NomWidth = 30;
inline constexpr int HlpWidth = 70;
inline constexpr int IcoWidth = 8;

// Option numbers the menus can use: the two places of the keys carry 1 to 99, and 0 there means
// "no option". A number outside (the column holds any SMALLINT) is never written into a key as
// if it were another option: the screens show such an option flagged and refuse to act on it.
inline constexpr int MinMenuOpt = 1;
inline constexpr int MaxMenuOpt = 99;
bool menuOptInRange(int menuOpt);
// Whether the keys can carry the option: its number in range and its menu code in four places.
bool optionKeyable(int menuCod, int menuOpt);
// The mark that follows the name of an option the keys cannot carry: " [opción 120 fuera de rango]".
QString outOfRangeMark(int menuCod, int menuOpt);
// Said when the user acts on such an option; `name` is the option as the screen shows it.
QString outOfRangeText(const QString &name);

// ---- Tree node key -------------------------------------------------------------------------
// 1 type letter, 2-5 MenuCod, 6-7 MenuOpt, 8-16 MenuOptPrg characters 2-10, 17 loaded flag,
// 18.. help text (or the node's text for the root and the favourites node).

inline constexpr QChar RootType = u'R';
inline constexpr QChar FavouritesType = u'F';
inline constexpr QChar SubMenuType = u'M';
inline constexpr QChar TaskMenuType = u'Z';
inline constexpr QChar WorkType = u'W';
inline constexpr QChar Loaded = u'S';
inline constexpr QChar NotLoaded = u'N';

QString rootKey();
QString favouritesKey();

// A node key for an OPCION row; the help text is kept as read, padded to 70.
QString nodeKey(QChar type, int menuCod, int menuOpt, const QString &menuOptPrg, QChar loaded,
                const QString &menuOptHlp);
// The same key with position 17 set to "S".
QString markLoaded(const QString &key);

// The fields of a node key, named as the screens' variables.
struct NodeKeyFields
{
    QChar type;    // position 1
    int MCod = 0;  // positions 2-5
    int MOpt = 0;  // positions 6-7
    int MHijo = 0; // positions 8-11; 1 for the root, whose children are menu 1's options
    QChar Cargad;  // position 17
    QString MHlp;  // positions 18 onward
    // False when the menu code or the option number was written as asterisks: it did not fit.
    bool numbersFit = true;
};

// Parses a node key; a short or damaged key gives zeros and blanks, never a crash.
NodeKeyFields Clave(const QString &extra);

// ---- Option-list item key ------------------------------------------------------------------
// 1-4 MenuCod, 5-6 MenuOpt, 7-16 MenuOptPrg (10 characters), 17 " " or "F" for a favourite.

inline constexpr QChar FavouriteMark = u'F';
inline constexpr int ItemKeyLength = 17;

QString itemKey(int menuCod, int menuOpt, const QString &menuOptPrg, bool favourite);

struct ItemKey
{
    int MCod = 0;
    int MOpt = 0;
    QString MPrg; // positions 7-16, blanks kept
    bool favourite = false;
    OptionKind kind = OptionKind::Work;
    // Blank: nothing was selected.
    bool blank = true;
    // An item of an option the keys cannot carry (asterisks, or a number outside 1 to 99).
    bool outOfRange = false;
};

ItemKey parseItemKey(const QString &ana);

// ---- Favourites entry ----------------------------------------------------------------------
// 45 characters: 1-16 as the item key, 17-45 the option's name (29 characters).

inline constexpr int FavouriteEntryLength = 45;
inline constexpr int FavouritesCapacity = 100;

QString favouriteEntry(int menuCod, int menuOpt, const QString &menuOptPrg, const QString &menuOptNom);
// An entry that ends the favourites list.
bool isEmptyEntry(const QString &entry);
// Item key of a listed favourite: positions 1-16 of the entry and "F".
QString favouriteItemKey(const QString &entry);
// Text shown for a favourite: position 17 onward.
QString favouriteText(const QString &entry);

} // namespace menukeys
