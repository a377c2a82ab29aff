/*
 * Implements a tagged value: m_type says which content member counts, while the others keep their
 * defaults. Constructors and the null() and object() factories set the tag; the readers check it
 * and give a zero of their own kind on a mismatch instead of converting. Equality and ordering
 * follow separate rules: operator== passes texts through textEquals(), while compare() goes by
 * character code, so a result of 0 from compare() is not interchangeable with ==.
 */
#include "components/value.h"

#include "components/textcompare.h"

#include <QLocale>

#include <cmath>

Value::Value(bool logical) : m_type(Type::Logical), m_logical(logical) {}

Value::Value(int number) : m_type(Type::Number), m_number(number) {}

Value::Value(long number) : m_type(Type::Number), m_number(static_cast<double>(number)) {}

// A double holds whole numbers exactly up to 2^53; beyond that the nearest double is stored, so
// 9007199254740993 becomes 9007199254740992.
Value::Value(long long number) : m_type(Type::Number), m_number(static_cast<double>(number)) {}

Value::Value(unsigned int number) : m_type(Type::Number), m_number(number) {}

Value::Value(unsigned long number) : m_type(Type::Number), m_number(static_cast<double>(number)) {}

Value::Value(unsigned long long number) : m_type(Type::Number), m_number(static_cast<double>(number)) {}

Value::Value(double number) : m_type(Type::Number), m_number(number) {}

Value::Value(const QString &text) : m_type(Type::Text), m_text(text) {}

Value::Value(const char *text) : m_type(Type::Text), m_text(QString::fromUtf8(text)) {}

Value::Value(const QDate &date) : m_type(Type::Date), m_date(date) {}

Value Value::null()
{
    Value v;
    v.m_type = Type::Null;
    return v;
}

Value Value::object(const void *reference)
{
    Value v;
    v.m_type = Type::Object;
    v.m_object = reference;
    return v;
}

bool Value::isEmpty() const
{
    switch (m_type) {
    case Type::Null: return true;
    case Type::Logical: return !m_logical;
    case Type::Number: return m_number == 0.0;
    case Type::Text: return m_text.trimmed().isEmpty();
    case Type::Date: return m_date.isNull();
    case Type::Object: return m_object == nullptr;
    }
    return true;
}

bool Value::toBool() const
{
    return m_type == Type::Logical && m_logical;
}

double Value::toNumber() const
{
    return m_type == Type::Number ? m_number : 0.0;
}

long long Value::toInt() const
{
    // Infinity and NaN give 0, since llround() has no defined result for them. Halves round away
    // from zero: 2.5 gives 3 and -2.5 gives -3.
    if (m_type != Type::Number || !std::isfinite(m_number))
        return 0;
    return std::llround(m_number);
}

QString Value::toText() const
{
    return m_type == Type::Text ? m_text : QString();
}

QDate Value::toDate() const
{
    return m_type == Type::Date ? m_date : QDate();
}

const void *Value::toObject() const
{
    return m_type == Type::Object ? m_object : nullptr;
}

namespace {

// The 9.0e15 limit lies below 2^53, where a double still holds whole numbers exactly and the cast
// to long long cannot overflow.
QString numberText(double n)
{
    // Whole numbers as integers, so that node numbers and codes never come out as 1e+06.
    if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9.0e15)
        return QString::number(static_cast<long long>(n));
    // The shortest digits that read back as the same double, with no exponent: 0.1 stays 0.1.
    return QString::number(n, 'f', QLocale::FloatingPointShortest);
}

// Order of the kinds for compare(). It is kept apart from the enum, which declares Text before
// Date, so reordering Type does not change how mixed values sort.
int kindRank(Value::Type t)
{
    switch (t) {
    case Value::Type::Null: return 0;
    case Value::Type::Logical: return 1;
    case Value::Type::Number: return 2;
    case Value::Type::Date: return 3;
    case Value::Type::Text: return 4;
    case Value::Type::Object: return 5;
    }
    return 6;
}

template<typename T>
int threeWay(const T &a, const T &b)
{
    // Needs only operator<, and folds the outcome to -1, 0 or 1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

QString Value::plainText() const
{
    switch (m_type) {
    case Type::Null: return QStringLiteral(".NULL.");
    case Type::Logical: return m_logical ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case Type::Number: return numberText(m_number);
    case Type::Text: return m_text;
    case Type::Date: return m_date.isNull() ? QStringLiteral("  /  /  ") : m_date.toString(QStringLiteral("dd/MM/yy"));
    case Type::Object: return QStringLiteral("object");
    }
    return QString();
}

bool Value::equalOrThrow(const Value &a, const Value &b)
{
    // The kinds are checked first because operator== answers false for a mismatch instead of
    // failing.
    if (a.m_type != b.m_type)
        throw ValueTypeError("Tipos de datos incompatibles en la comparación");
    return a == b;
}

int Value::compare(const Value &a, const Value &b)
{
    // The number 5 against the text "1" compares ranks 2 and 4 and gives -1, whatever the
    // contents.
    if (a.m_type != b.m_type)
        return threeWay(kindRank(a.m_type), kindRank(b.m_type));
    switch (a.m_type) {
    case Type::Null: return 0;
    case Type::Logical: return threeWay(a.m_logical, b.m_logical);
    case Type::Number: return threeWay(a.m_number, b.m_number);
    case Type::Text: return threeWay(a.m_text.compare(b.m_text, Qt::CaseSensitive), 0);
    // With an empty date the flags decide: empty against real is false against true, so -1; two
    // empty dates give 0.
    case Type::Date:
        // The empty date sorts first, as the earliest.
        if (a.m_date.isNull() || b.m_date.isNull())
            return threeWay(!a.m_date.isNull(), !b.m_date.isNull());
        return threeWay(a.m_date, b.m_date);
    case Type::Object: return threeWay(reinterpret_cast<quintptr>(a.m_object), reinterpret_cast<quintptr>(b.m_object));
    }
    return 0;
}

Value Value::plus(const Value &a, const Value &b)
{
    if (a.m_type == Type::Number && b.m_type == Type::Number)
        return Value(a.m_number + b.m_number);
    if (a.m_type == Type::Text && b.m_type == Type::Text)
        return Value(a.m_text + b.m_text);
    throw ValueTypeError("Tipos de datos incompatibles en la suma");
}

bool operator==(const Value &a, const Value &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Value::Type::Null: return true;
    case Value::Type::Logical: return a.toBool() == b.toBool();
    case Value::Type::Number: return a.toNumber() == b.toNumber();
    case Value::Type::Text: return textEquals(a.toText(), b.toText());
    case Value::Type::Date: return a.toDate() == b.toDate();
    case Value::Type::Object: return a.toObject() == b.toObject();
    }
    return false;
}
