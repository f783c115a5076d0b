/*
 * Checks the builder that writes SQL on one line. BuildText wraps the calls in BeginBuild and
 * EndBuild and returns the text; blanks and line breaks are only requests until a further element
 * is written. The builder can write directly or through overridable slots, so a descendant that
 * overrides one slot serves as the reference for the direct way. The last test covers when calls
 * per node are made.
 */
#include "builder_test_support.h"

#include "core/sql/builder/fast_builder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <vector>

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
        // A space and two line breaks in a row still add up to the single blank between "a" and
        // "FROM".
        builder.Space(0);
        builder.NewLine();
        builder.NewLine();
        builder.WriteKeyword(QStringLiteral("From"));
        builder.WriteIndent();
        // Closes the level opened by AddIndent above; neither call leaves a trace in the text.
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
    // The pending space is paid for now, as one blank whatever number was requested: 6 for
    // "Select", 1 for the blank and 4 for the quoted emoji make 11.
    EXPECT_EQ(builder.GetLength(), 11);
    builder.EndBuild();
    EXPECT_EQ(builder.Result().length(), 11);
}

// A descendant with a slot of its own: its builds go through the slots and make the
// per-node calls, which the fast builder itself skips.
class TSlotFastBuilder : public TSQLBuilderFast {
public:
    QStringList Identifiers;

protected:
    void DoWriteIdentifier(const QString& AText) override {
        Identifiers << AText;
        // Passes the text on to the inherited slot, so recording it does not alter the output.
        TSQLBuilderFast::DoWriteIdentifier(AText);
    }
};

TEST(FastBuilderTest, DirectOutputWritesWhatTheSlotsWrite) {
    using TScript = std::function<void(TSQLBuilder&)>;
    // The scripts take the base class, so the very same calls can be played on both builders. No
    // text is spelled out: what the slots write is the expected value.
    const std::vector<TScript> scripts = {
        [](TSQLBuilder& b) {
            b.Space(0); // before the first element: dropped
            b.WriteKeyword(QStringLiteral("Select"));
            b.Space(2);
            b.Space(1);
            b.WriteBuiltin(QStringLiteral("Count"));
            b.WriteSymbol(QStringLiteral("("));
            b.WriteSymbol(QStringLiteral("*"));
            b.WriteSymbol(QStringLiteral(")"));
            b.Space(3);
            b.WriteIdentifier(QStringLiteral("n"));
        },
        [](TSQLBuilder& b) {
            b.WriteIdentifier(QStringLiteral("a_rather_long_identifier_name"));
            b.NewLine();
            b.WriteNumber(QStringLiteral("12345"));
            b.NewLineOrSpace(false, 3);
            b.WriteString(QStringLiteral("'x'"));
            b.WriteIdentifier(QString()); // a null text adds nothing
            b.WriteKeywordAndSpace(QStringLiteral("From"), 1);
            b.WriteIdentifier(QString::fromUtf8("t\xC3\xA4"));
        },
    };
    // Paired by index with the builtin formats below: three runs per script, not all nine
    // combinations.
    const TqvKeywordFormat keywordFormats[] = {akfFirstUpper, akfUpperCase, akfLowerCase};
    const TqvBuiltinFormat builtinFormats[] = {abfPascalCase, abfUpperCase, abfLowerCase};
    for (const TScript& script : scripts) {
        for (int format = 0; format < 3; ++format) {
            TSQLBuilderFast direct;
            TSlotFastBuilder slots;
            // The casts give both pointers one type, which a braced list in a range-based for
            // needs.
            for (TSQLBuilder* builder :
                 {static_cast<TSQLBuilder*>(&direct), static_cast<TSQLBuilder*>(&slots)}) {
                builder->SetKeywordFormat(keywordFormats[format]);
                builder->SetBuiltinFormat(builtinFormats[format]);
            }
            const QString expected = BuildText(slots, [&] { script(slots); });
            // Without this check the comparison could pass with both builders taking the same
            // path.
            EXPECT_FALSE(slots.Identifiers.isEmpty()) << "the descendant's slot is used";
            EXPECT_EQ(BuildText(direct, [&] { script(direct); }), expected) << format;
        }
    }
}

TEST(FastBuilderTest, PerNodeCallsAreSkippedOnlyWithoutHandlersAndOwnCalls) {
    // Declared before the builders, so it outlives the one that keeps a handler pointing at it.
    struct TListener {
        void End(TqvObject*, TastNode*) {}
    } listener;
    TSQLBuilderFast fast;
    TSlotFastBuilder descendant;
    EXPECT_TRUE(fast.CallsNodeHooks()) << "outside a build";
    BuildText(fast, [&] {
        EXPECT_FALSE(fast.CallsNodeHooks());
        fast.SetOnEndBuildSQLForNode(TqvOnEndBuildSQLForNode(&listener, &TListener::End));
        EXPECT_TRUE(fast.CallsNodeHooks()) << "a handler set while building";
    });
    // The handler stays set after the build that installed it, so this build makes the calls from
    // its start.
    BuildText(fast, [&] { EXPECT_TRUE(fast.CallsNodeHooks()); });
    // No handler here: overriding a slot is enough to keep the calls.
    BuildText(descendant, [&] { EXPECT_TRUE(descendant.CallsNodeHooks()); });
}

} // namespace
