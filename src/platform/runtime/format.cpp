/*
 * Expands "%" placeholders of the form %[index:][-][width][.precision]type against a list of
 * variant arguments. Both qvFormat overloads build a short-lived Formatter, whose run() copies
 * literal text and hands each placeholder to placeholder(), which parses the parts in order and
 * calls convert() for the value. A single cursor, fNext, is shared by "*" widths, "*" precisions
 * and values, so the parsing order decides which argument each one gets. A missing argument or a
 * type letter that does not fit the argument raises EqvConvertError.
 */
#include "platform/runtime/format.h"

#include "platform/runtime/exceptions.h"

#include <QLocale>

#include <cmath>

// Reduces a QVariant to the few alternatives that the type letters test for. The choice matters
// later: an integer is not accepted by %s, nor a text by %d.
TqvFormatArg::TqvFormatArg(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        // A boolean becomes a number, so true prints as 1 with %d and is refused by %s.
        fValue = qint64(v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        fValue = v.toLongLong();
        break;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        fValue = v.toULongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        fValue = v.toDouble();
        break;
    case QMetaType::VoidStar:
        fValue = static_cast<const void*>(v.value<void*>());
        break;
    default:
        // Everything else becomes text; an invalid variant or a type without a text conversion
        // gives an empty string.
        fValue = v.toString();
        break;
    }
}

namespace {

[[noreturn]] void invalidFormat(const QString& format) {
    throw EqvConvertError(
        QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

[[noreturn]] void noArgument(const QString& format) {
    throw EqvConvertError(QStringLiteral("No argument for format '%1'").arg(format));
}

// Holds the format by reference and the arguments by pointer, so both must outlive it. The cursor
// only moves forward unless an index resets it, so one object serves one run().
class Formatter {
public:
    Formatter(const QString& format, const TqvFormatArg* args, qsizetype count)
        : fFormat(format), fArgs(args), fCount(count) {}

    QString run() {
        QString out;
        out.reserve(fFormat.size() + 16 * fCount);
        qsizetype i = 0;
        const qsizetype n = fFormat.size();
        while (i < n) {
            const qsizetype pct = fFormat.indexOf(QLatin1Char('%'), i);
            if (pct < 0) {
                out += QStringView(fFormat).mid(i);
                break;
            }
            out += QStringView(fFormat).mid(i, pct - i);
            i = pct + 1;
            // "%%" must be caught before placeholder() is called, so that it takes no argument. A
            // lone "%" at the end goes on to placeholder(), which raises.
            if (i < n && fFormat[i] == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            i = placeholder(i, out);
        }
        return out;
    }

private:
    const TqvFormatArg& nextArg() {
        if (fNext >= fCount)
            noArgument(fFormat);
        return fArgs[fNext++];
    }

    // Reads digits or "*"; returns -1 when there is neither.
    qint64 number(qsizetype& i) {
        const qsizetype n = fFormat.size();
        if (i < n && fFormat[i] == QLatin1Char('*')) {
            ++i;
            // "*" takes its number from the next argument and so moves the cursor on before the
            // value is read.
            const auto& v = nextArg().value();
            if (const auto* s = std::get_if<qint64>(&v))
                return *s;
            if (const auto* u = std::get_if<quint64>(&v))
                return qint64(*u);
            invalidFormat(fFormat);
        }
        if (i >= n || fFormat[i].unicode() < '0' || fFormat[i].unicode() > '9')
            return -1;
        qint64 value = 0;
        while (i < n && fFormat[i].unicode() >= '0' && fFormat[i].unicode() <= '9') {
            value = value * 10 + (fFormat[i].unicode() - '0');
            // Checking after every digit also keeps the multiplication far from overflowing,
            // however long the run of digits.
            if (value > 1000000)
                invalidFormat(fFormat);
            ++i;
        }
        return value;
    }

    qsizetype placeholder(qsizetype i, QString& out) {
        const qsizetype n = fFormat.size();
        // The first number may be an index or a width; only a following ":" tells. In "%5d" it is
        // the width 5, in "%1:5d" it is the index 1 and the width comes next.
        qint64 first = number(i);
        if (i < n && fFormat[i] == QLatin1Char(':')) {
            if (first < 0)
                invalidFormat(fFormat);
            // An index moves the cursor for later placeholders too: "%1:s %s" prints arguments 1
            // and 2, and "%0:s %0:s" prints argument 0 twice.
            fNext = first;
            ++i;
            // Clearing first lets the "-" and the width be read after the index.
            first = -1;
        }
        bool left = false;
        if (first < 0 && i < n && fFormat[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        const qint64 width = first >= 0 ? first : number(i);
        qint64 precision = -1;
        if (i < n && fFormat[i] == QLatin1Char('.')) {
            ++i;
            precision = number(i);
            // A "." with no digits means precision 0, which differs from no precision at all (-1).
            if (precision < 0)
                precision = 0;
        }
        if (i >= n)
            invalidFormat(fFormat);
        const QChar type = fFormat[i].toLower();
        ++i;
        // The value is taken last, after any "*": "%*.*f" with 8, 3 and 3.14159 reads width 8 and
        // precision 3, giving "3.142" padded to eight characters.
        QString text = convert(type, precision);
        // Width is a minimum; a longer text is never cut.
        if (width > text.size()) {
            const QString pad(width - text.size(), QLatin1Char(' '));
            text = left ? text + pad : pad + text;
        }
        out += text;
        return i;
    }

    static QString padDigits(QString digits, qint64 precision) {
        if (precision > digits.size())
            digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
        return digits;
    }

    // Precision is the least number of digits and the sign is not counted, so %.4d of -7 gives
    // "-0007". With asUnsigned a negative value is printed by its 64-bit pattern, -1 as
    // 18446744073709551615.
    QString integer(const TqvFormatArg::Value& v, qint64 precision, bool asUnsigned) {
        if (const auto* s = std::get_if<qint64>(&v)) {
            if (asUnsigned)
                return padDigits(QString::number(quint64(*s)), precision);
            const QString digits = padDigits(QString::number(qAbs(*s)), precision);
            return *s < 0 ? QLatin1Char('-') + digits : digits;
        }
        if (const auto* u = std::get_if<quint64>(&v))
            return padDigits(QString::number(*u), precision);
        invalidFormat(fFormat);
    }

    double floating(const TqvFormatArg::Value& v) {
        if (const auto* d = std::get_if<double>(&v))
            return *d;
        if (const auto* s = std::get_if<qint64>(&v))
            return double(*s);
        if (const auto* u = std::get_if<quint64>(&v))
            return double(*u);
        invalidFormat(fFormat);
    }

    // "-d.dddE+ddd": precision significant digits, an exponent of at least three digits.
    static QString scientific(double value, qint64 precision) {
        // An absent or out-of-range precision falls back to 15 significant digits.
        if (precision < 0 || precision > 18)
            precision = 15;
        if (precision == 0)
            precision = 1;
        // 'E' counts digits after the point, hence one less than the significant digits. With
        // precision 3, 1234.5 becomes "1.23E+03" here and "1.23E+003" once the exponent is
        // widened.
        QString text = QString::number(value, 'E', int(precision - 1));
        const qsizetype e = text.indexOf(QLatin1Char('E'));
        if (e < 0)
            return text; // INF or NAN
        // Skips the "E" and the sign that follows it, so zeros go between the sign and the digits.
        QString exponent = text.mid(e + 2);
        while (exponent.size() < 3)
            exponent.prepend(QLatin1Char('0'));
        return text.left(e + 2) + exponent;
    }

    static QString general(double value, qint64 precision) {
        if (precision < 0 || precision > 18)
            precision = 15;
        if (precision == 0)
            precision = 1;
        // Here the precision counts significant digits directly. Upper case turns the exponent
        // mark into "E", so 0.00001 gives "1E-05".
        return QString::number(value, 'g', int(precision)).toUpper();
    }

    static QString thousands(double value, qint64 precision) {
        QLocale c(QLocale::C);
        // The C locale omits group separators by default; resetting the options turns them on, so
        // 1234567.891 with precision 2 gives "1,234,567.89" whatever the user's locale.
        c.setNumberOptions(QLocale::DefaultNumberOptions);
        return c.toString(value, 'f', int(precision));
    }

    QString convert(QChar type, qint64 precision) {
        const TqvFormatArg::Value& v = nextArg().value();
        switch (type.unicode()) {
        case 'd':
            return integer(v, precision, false);
        case 'u':
            return integer(v, precision, true);
        case 'x': {
            quint64 bits = 0;
            // Negative numbers print as their two's complement bits, so -1 gives sixteen F digits.
            if (const auto* s = std::get_if<qint64>(&v))
                bits = quint64(*s);
            else if (const auto* u = std::get_if<quint64>(&v))
                bits = *u;
            else
                invalidFormat(fFormat);
            return padDigits(QString::number(bits, 16).toUpper(), precision);
        }
        case 'p': {
            const auto* p = std::get_if<const void*>(&v);
            if (p == nullptr)
                invalidFormat(fFormat);
            // The precision given in the format is ignored: a pointer is padded to its full size,
            // 16 digits where pointers have 8 bytes.
            return padDigits(QString::number(quintptr(*p), 16).toUpper(),
                             qint64(sizeof(void*) * 2));
        }
        case 's': {
            const auto* s = std::get_if<QString>(&v);
            if (s == nullptr)
                invalidFormat(fFormat);
            // For text, precision is a maximum length: %.3s of "abcd" gives "abc".
            return precision >= 0 && precision < s->size() ? s->left(precision) : *s;
        }
        case 'f':
            return QString::number(floating(v), 'f', int(precision < 0 ? 2 : precision));
        case 'm':
        case 'n':
            return thousands(floating(v), precision < 0 ? 2 : precision);
        case 'e':
            return scientific(floating(v), precision);
        case 'g':
            return general(floating(v), precision);
        default:
            invalidFormat(fFormat);
        }
    }

    const QString& fFormat;
    const TqvFormatArg* fArgs;
    qsizetype fCount;
    qsizetype fNext = 0;
};

} // namespace

// The list's array lives until the caller's full expression ends, so the pointer stays valid
// throughout run().
QString qvFormat(const QString& format, std::initializer_list<TqvFormatArg> args) {
    return Formatter(format, args.begin(), qsizetype(args.size())).run();
}

QString qvFormat(const QString& format, const QList<TqvFormatArg>& args) {
    return Formatter(format, args.constData(), args.size()).run();
}
