/*
 * Builds the fixed-width text key of a user-list item and splits it back into its numbers.
 */
#include "permissions/userkey.h"

#include "components/fixedwidth.h"
#include "services/menukeys.h"

namespace userkey {

bool keyable(int usuaCod)
{
    return usuaCod >= MinUserCode && usuaCod <= MaxUserCode;
}

QString userItemKey(int menuCod, int menuOpt, int usuaCod)
{
    return fixedwidth::number(menuCod, menukeys::MenuCodWidth) + fixedwidth::number(menuOpt, menukeys::MenuOptWidth) +
           fixedwidth::number(usuaCod, menukeys::UsuaCodWidth);
}

UserItemKey parse(const QString &ana)
{
    UserItemKey key;
    // Positions count from 1, so the fields start at 1, 5 and 7: "  12 3 45" gives menu 12, option
    // 3, user 45.
    key.MCod = int(fixedwidth::numberAt(ana, 1, menukeys::MenuCodWidth));
    key.MOpt = int(fixedwidth::numberAt(ana, 1 + menukeys::MenuCodWidth, menukeys::MenuOptWidth));
    key.MUsu = int(
        fixedwidth::numberAt(ana, 1 + menukeys::MenuCodWidth + menukeys::MenuOptWidth, menukeys::UsuaCodWidth));
    return key;
}

} // namespace userkey
