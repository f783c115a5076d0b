/*
 * Checks qvFormat against Delphi's format rules: a table of format, arguments and expected text
 * runs through one parameterized test, and separate tests cover pointers, errors and percent signs
 * inside arguments.
 */
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* format;
    QList<TqvFormatArg> args;
    const char* expected;
};

// Makes GoogleTest show the format string when a case fails.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.format; }

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, WritesDelphiStyleFormat) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(qvFormat(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected));
}

// An explicit index also moves the position for what follows: after %0:s a plain %s takes argument
// 1, so "%1:s %0:s %s" gives "b a b". A star takes its width from the arguments, so {4, 9} prints
// 9 in four columns. %u shows -1 as an unsigned 64-bit number.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTest,
    ::testing::Values(
        FormatCase{"plain text", {}, "plain text"},
        FormatCase{"100%%", {}, "100%"},
        FormatCase{"%s and %d", {QStringLiteral("a"), 7}, "a and 7"},
        FormatCase{"select %0:s from %1:s", {QStringLiteral("x"), QStringLiteral("t")},
                   "select x from t"},
        FormatCase{"%1:s %0:s %s", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                   "b a b"},
        FormatCase{"%1:d-%d", {1, 2, 3}, "2-3"},
        FormatCase{"[%5d][%-5d]", {42, 42}, "[   42][42   ]"},
        FormatCase{"%.3d|%.2s|%8.3f", {7, QStringLiteral("abc"), 3.14159}, "007|ab|   3.142"},
        FormatCase{"%*d", {4, 9}, "   9"},
        FormatCase{"%x %u", {255, -1}, "FF 18446744073709551615"},
        FormatCase{"%e", {1234.5}, "1.23450000000000E+003"},
        FormatCase{"%g %n", {0.5, 1234567.891}, "0.5 1,234,567.89"},
        FormatCase{"%S %D", {QStringLiteral("up"), -5}, "up -5"}));

TEST(Format, PointerHasFixedWidthHexDigits) {
    const QString text = qvFormat(QStringLiteral("%p"), {static_cast<const void*>(nullptr)});
    // Two hex digits per byte, so a null pointer of 8 bytes prints as 16 zeros.
    EXPECT_EQ(text, QString(int(sizeof(void*) * 2), QLatin1Char('0')));
}

// Arguments are not converted to fit: a number given to %s raises just as text given to %d does.
TEST(Format, MismatchedOrMissingArgumentsRaise) {
    EXPECT_THROW(qvFormat(QStringLiteral("%d"), {QStringLiteral("x")}), EqvConvertError);
    EXPECT_THROW(qvFormat(QStringLiteral("%s"), {1}), EqvConvertError);
    EXPECT_THROW(qvFormat(QStringLiteral("%s %s"), {QStringLiteral("x")}), EqvConvertError);
    EXPECT_THROW(qvFormat(QStringLiteral("%"), {}), EqvConvertError);
    EXPECT_THROW(qvFormat(QStringLiteral("%q"), {1}), EqvConvertError);
    try {
        qvFormat(QStringLiteral("%d"), {});
        FAIL();
    } catch (const EqvConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No argument for format '%d'"));
    }
}

// Inserted text is not scanned again for specifiers.
TEST(Format, PercentInsideArgumentIsNotInterpreted) {
    EXPECT_EQ(qvFormat(QStringLiteral("[%s]"), {QStringLiteral("%d %s")}), QStringLiteral("[%d %s]"));
}

} // namespace
