#pragma once

#include <QString>

// The number, rounded to a whole number, right-aligned in `width` places. A number wider than that
// comes back whole rather than cut or starred, so no digit is ever lost from a caption or message.
QString strx(double number, int width);
