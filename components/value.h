#pragma once

#include <QDate>
#include <QString>

#include <stdexcept>

// Raised when two values of different kinds are compared or added where that makes no sense.
class ValueTypeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one cell type of the containers: null, logical, number, text, date or a reference to an
// object that the value does not own. A default-constructed value is logical false, which is
// what a cell that was never written holds.
class Value
{
public:
    enum class Type { Null, Logical, Number, Text, Date, Object };

    Value() = default;
    Value(bool logical);
    Value(int number);
    Value(long number);
    Value(long long number);
    Value(unsigned int number);
    Value(unsigned long number);
    Value(unsigned long long number);
    Value(double number);
    Value(const QString &text);
    Value(const char *text);
    Value(const QDate &date);
    // Pointers must go through object(): a bare pointer would otherwise turn into a logical.
    template<typename T>
    Value(T *) = delete;

    static Value null();
    static Value object(const void *reference);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isLogical() const { return m_type == Type::Logical; }
    bool isNumber() const { return m_type == Type::Number; }
    bool isText() const { return m_type == Type::Text; }
    bool isDate() const { return m_type == Type::Date; }
    bool isObject() const { return m_type == Type::Object; }

    // Null, false, 0, a blank text, the empty date and a null reference are empty.
    bool isEmpty() const;

    // Readers give the natural zero of their kind when the value holds another kind.
    bool toBool() const;
    double toNumber() const;
    long long toInt() const; // rounded to the nearest whole number
    QString toText() const;
    QDate toDate() const;
    const void *toObject() const;
    template<typename T>
    const T *objectAs() const
    {
        return static_cast<const T *>(toObject());
    }

    // Plain text form: texts as they are, numbers in decimal, ".T."/".F.", dates dd/mm/yy
    // (the empty date "  /  /  "), "object" for a reference, ".NULL." for null.
    QString plainText() const;

    // Equality that fails for values of different kinds; texts follow the comparison mode in force.
    static bool equalOrThrow(const Value &a, const Value &b);
    // Total order for sorting: by kind first (null, logical, number, date, text, object), then by
    // value; texts by character code, upper and lower case apart. Negative, 0 or positive.
    static int compare(const Value &a, const Value &b);

    // Sum of two numbers or join of two texts; any other pair fails.
    static Value plus(const Value &a, const Value &b);

private:
    Type m_type = Type::Logical;
    bool m_logical = false;
    double m_number = 0.0;
    QString m_text;
    QDate m_date;
    const void *m_object = nullptr;
};

// Same kind and equal content; texts follow the comparison mode in force. Different kinds differ.
bool operator==(const Value &a, const Value &b);
