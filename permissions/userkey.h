#pragma once

#include <QString>

// The key of the items of both user lists of the permissions screen, 9 characters:
// 1-4 menu code, 5-6 option number, 7-9 user code, each right-aligned.
namespace userkey {

inline constexpr int KeyLength = 9;
// User codes that fit the 3 places of the key (and the screen's table of listed users).
inline constexpr int MinUserCode = 1;
inline constexpr int MaxUserCode = 999;

bool keyable(int usuaCod);

QString userItemKey(int menuCod, int menuOpt, int usuaCod);

struct UserItemKey
{
    int MCod = 0;
    int MOpt = 0;
    int MUsu = 0;
};

// A blank or damaged key gives zeros, never a crash.
UserItemKey parse(const QString &ana);

} // namespace userkey
