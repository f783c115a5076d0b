#include "builder_test_support.h"

#include "core/sql/builder/fast_builder.h"

#include <gtest/gtest.h>

namespace {

TEST(FastBuilderTest, LineBreaksBecomeOneBlankAndIndentationIsIgnored) {
    TSQLBuilderFast builder;
    builder.SetKeywordFormat(akfUpperCase);
    const QString text = BuildText(builder, [&] {
        builder.NewLine(); // at the start: nothing
        builder.AddIndent(4, -1);
        builder.WriteKeyword(QStringLiteral("Select"));
        builder.NewLine();
        builder.WriteIdentifier(QStringLiteral("a"));
        builder.Space(0);
        builder.NewLine();
        builder.NewLine();
        builder.WriteKeyword(QStringLiteral("From"));
        builder.WriteIndent();
        builder.EndIndent();
        builder.NewLineOrSpace(true, 1);
        builder.WriteIdentifier(QStringLiteral("t"));
    });
    EXPECT_EQ(text, QStringLiteral("SELECT a FROM t"));
}

TEST(FastBuilderTest, SelectNewLineAIsOneLine) {
    TSQLBuilderFast builder;
    EXPECT_EQ(BuildText(builder,
                        [&] {
                            builder.WriteKeyword(QStringLiteral("Select"));
                            builder.NewLine();
                            builder.WriteIdentifier(QStringLiteral("a"));
                        }),
              QStringLiteral("Select a"));
}

TEST(FastBuilderTest, LengthCountsUtf16CodeUnits) {
    TSQLBuilderFast builder;
    builder.BeginBuild();
    EXPECT_EQ(builder.GetLength(), 0);
    builder.WriteKeyword(QStringLiteral("Select"));
    EXPECT_EQ(builder.GetLength(), 6);
    builder.Space(3);
    EXPECT_EQ(builder.GetLength(), 6) << "a requested space costs nothing yet";
    builder.WriteString(QString::fromUtf8("'\xF0\x9F\x98\x80'")); // one emoji: two code units
    EXPECT_EQ(builder.GetLength(), 11);
    builder.EndBuild();
    EXPECT_EQ(builder.Result().length(), 11);
}

} // namespace
