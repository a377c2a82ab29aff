// The formula explorer's node keys: built from any product and start date, read back; damaged keys
// give an empty or real date, never a crash.
#include "fuzz/fuzzinput.h"
#include "services/formulakey.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    // The index stops at 3, short of the literal's closing NUL.
    const QChar type = QLatin1Char("PMRX"[in.integer(0, 3)]);
    // Either a whole number of up to 15 digits or any bit pattern, so fractions, infinities and
    // NaN reach make as well.
    const double product = in.flag() ? double(in.number(-99999999999999LL, 999999999999999LL)) : in.real();
    const QDate start = in.flag() ? QDate(in.integer(1, 9999), in.integer(1, 12), in.integer(1, 31)) : QDate();

    const QString key = formulakey::make(type, product, start);
    const QString detail = QString::number(product, 'g', 17) + QLatin1Char(' ') + start.toString(Qt::ISODate) +
                           QStringLiteral(" -> ") + shown(key);
    QString c;
    // The starting values are markers: -1 shows a product that was not written, and the date in
    // `before` shows whether Clave touched the date.
    double prod = -1;
    const QDate before(1999, 9, 9);
    QDate fech = before;
    formulakey::Clave(key, c, prod, fech);
    require(c == QString(type), "a formula key keeps its type", detail);
    // Larger and non-finite products are still built and read, but nothing is claimed about their
    // value. Inside the limit a fraction is rounded half away from zero, so 2.5 must read back as
    // 3.
    if (std::isfinite(product) && std::fabs(product) <= 99999999999999.0)
        require(prod == std::round(product), "a formula key keeps its product", detail);
    // A start such as 31 February is invalid and must read back as the empty date, not stay at
    // `before`.
    if (type == formulakey::Formula)
        require(fech == (start.isValid() ? start : QDate()), "a formula key keeps its start date", detail);
    else
        require(fech == before, "only a formula's key sets the date", detail);

    const QString any = in.text(80);
    QString anyType;
    double anyProduct = 0;
    QDate anyDate;
    formulakey::Clave(any, anyType, anyProduct, anyDate);
    require(anyDate.isNull() || anyDate.isValid(), "a damaged key's date is empty or real", shown(any));
    // Infinity and NaN are both refused, whatever the characters in the product's place are.
    require(std::isfinite(anyProduct), "a damaged key's product is a number", shown(any));
    return 0;
}
