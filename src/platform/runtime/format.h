#pragma once

#include <QString>
#include <QVariant>

#include <concepts>
#include <initializer_list>
#include <variant>

// One argument of qvFormat: an integer, an unsigned integer, a floating-point
// number, a text or a pointer.
class TqvFormatArg {
public:
    using Value = std::variant<qint64, quint64, double, QString, const void*>;

    template <std::signed_integral T>
    TqvFormatArg(T v) : fValue(qint64(v)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    TqvFormatArg(T v) : fValue(quint64(v)) {}
    TqvFormatArg(bool v) : fValue(qint64(v ? 1 : 0)) {}
    TqvFormatArg(double v) : fValue(v) {}
    TqvFormatArg(const QString& v) : fValue(v) {}
    TqvFormatArg(QStringView v) : fValue(v.toString()) {}
    TqvFormatArg(QChar v) : fValue(QString(v)) {}
    TqvFormatArg(const char* v) : fValue(QString::fromUtf8(v)) {}
    TqvFormatArg(const void* v) : fValue(v) {}
    // A variant is taken by its natural kind: integers, floats, otherwise its text.
    explicit TqvFormatArg(const QVariant& v);

    const Value& value() const { return fValue; }

private:
    Value fValue;
};

// Delphi-style formatting: "%" [index ":"] ["-"] [width] ["." precision] type, where
// type is one of d u e f g n m p s x (either case) and "%%" is a literal percent.
// An index selects the argument for this and the following unindexed placeholders;
// width and precision may be "*" to take them from the argument list.
// A placeholder that does not fit its argument raises EqvConvertError
// ("Format '...' invalid or incompatible with argument"), and so does a missing one
// ("No argument for format '...'"). Numbers are written with "." as the decimal
// separator whatever the locale.
QString qvFormat(const QString& format, std::initializer_list<TqvFormatArg> args);
QString qvFormat(const QString& format, const QList<TqvFormatArg>& args);
