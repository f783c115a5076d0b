/*
 * Checks the builder that breaks SQL into lines at a right margin. Play turns a compact script
 * into builder calls, and BuildText runs it within one build. Each layout is played on the builder
 * itself and on a descendant whose elements pass through the slots, and both must give the same
 * lines; a long generated script repeats this for text written while the line is still growing.
 * The remaining tests cover break scores, saved positions, recovery after a failed build, and
 * copying and recognising the dynamic modes.
 */
#include "builder_test_support.h"

#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/piped_builder.h"
#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Plays a compact script of builder calls, separated by blanks:
//   K:text keyword   I:text identifier   S:text symbol   _n Space(n)   NL NewLine
//   Pn GoodNewLinePos(n)   +n AddIndent(n, -1)   +@ AddIndent(0, last saved position)
//   - EndIndent   SAVE SavePosition
void Play(TSQLBuilder& b, const QString& script) {
    // Until SAVE is played, "+@" passes -1, the same value "+n" uses for no saved position. The
    // index lasts for one call of Play only.
    int saved = -1;
    // Skipping empty parts lets generated scripts be joined with extra blanks. It also means that
    // a text in a script cannot contain a blank.
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString arg = step.mid(2);
        // Order matters for "+@": it must be matched before the general "+" branch, which would
        // read "@" as the number 0 and open a level without the saved position. The "_" branch
        // also takes negative numbers, as in "_-1".
        if (step.startsWith(QLatin1String("K:")))
            b.WriteKeyword(arg);
        else if (step.startsWith(QLatin1String("I:")))
            b.WriteIdentifier(arg);
        else if (step.startsWith(QLatin1String("S:")))
            b.WriteSymbol(arg);
        else if (step == QLatin1String("NL"))
            b.NewLine();
        else if (step == QLatin1String("SAVE"))
            saved = b.SavePosition();
        else if (step == QLatin1String("+@"))
            b.AddIndent(0, saved);
        else if (step == QLatin1String("-"))
            b.EndIndent();
        else if (step.startsWith(QLatin1Char('_')))
            b.Space(step.mid(1).toInt());
        else if (step.startsWith(QLatin1Char('P')))
            b.GoodNewLinePos(step.mid(1).toInt());
        else if (step.startsWith(QLatin1Char('+')))
            b.AddIndent(step.mid(1).toDouble(), -1);
        else
            ADD_FAILURE() << "bad script step " << step.toStdString();
    }
}

// Unbroken this is 29 units long, so a margin of 20 forces a break. "Select aaaa, bbbb," takes 18
// units, and adding "cccc," would make 24.
const char* const kFourItems = "K:Select _3 I:aaaa S:, _2 I:bbbb S:, _2 I:cccc S:, _2 I:dddd";

// The first argument is the number given to Space, the second the room left on the line; a higher
// score is a better place to break. The values for rooms 2 and 8 agree with 100 - n * (10 + room /
// 10), as in 100 - 2 * 10.8 = 78.4, and those for rooms 10 and 14 with 100 - n * room, as in 100 -
// 3 * 14 = 58.
TEST(PipedBuilderTest, BreakScoresOfTheMarginTwentyLine) {
    // Room left after "Select" (14), after "aaaa," (8) and after "bbbb," (2).
    EXPECT_DOUBLE_EQ(TSQLBuilderPiped::BreakScore(3, 14), 58.0);
    EXPECT_DOUBLE_EQ(TSQLBuilderPiped::BreakScore(2, 8), 78.4);
    EXPECT_DOUBLE_EQ(TSQLBuilderPiped::BreakScore(2, 2), 79.6);
    EXPECT_DOUBLE_EQ(TSQLBuilderPiped::BreakScore(0, 3), 100.0);
    EXPECT_DOUBLE_EQ(TSQLBuilderPiped::BreakScore(1, 10), 90.0);
}

struct LayoutCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    // Zero or a negative value switches breaking at the margin off.
    int rightMargin;
    bool dynamicRightMargin;
    bool dynamicIndents;
    const char* script;
    // Line breaks are written as "\r\n", and the blank before a break is dropped.
    const char* expected;
};

class PipedLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// A descendant with a slot of its own: its elements go through the slots, which the
// piped builder itself bypasses.
class TSlotPipedBuilder : public TSQLBuilderPiped {
public:
    int Identifiers = 0;

protected:
    void DoWriteIdentifier(const QString& AText) override {
        ++Identifiers;
        TSQLBuilderPiped::DoWriteIdentifier(AText);
    }
};

TEST_P(PipedLayoutTest, WritesTheExpectedLines) {
    const LayoutCase& c = GetParam();
    TSQLBuilderPiped piped;
    TSlotPipedBuilder slots;
    for (TSQLBuilderPiped* builder : {&piped, static_cast<TSQLBuilderPiped*>(&slots)}) {
        // The settings are made before the build starts, so they hold for the whole script.
        builder->SetRightMargin(c.rightMargin);
        builder->SetDynamicRightMargin(c.dynamicRightMargin);
        builder->SetDynamicIndents(c.dynamicIndents);
        const QString text =
            BuildText(*builder, [&] { Play(*builder, QString::fromUtf8(c.script)); });
        EXPECT_EQ(text.toStdString(), std::string(c.expected))
            << (builder == &piped ? "piped" : "through the slots");
    }
    // The row RepeatedNewLineAndDroppedSpace writes keywords only, so there the overridden slot is
    // rightly never called.
    if (QString::fromUtf8(c.script).contains(QLatin1String("I:"))) {
        EXPECT_GT(slots.Identifiers, 0) << "the descendant's slot is used";
    }
}

// A line may fill the margin exactly: "ab=cccc dddd" has 12 units at margin 12 and only "eeee"
// moves down. Where the first element alone passes the margin, the spaces after it are no longer
// used as breaks, so "averyverylongname x y" stays whole at margin 10. In the bracket rows "("
// stands after 9 units, hence the 9 blanks of the dynamic variant.
const LayoutCase kLayoutCases[] = {
    // Of 58, 78.4 and 79.6 the last wins: the line ends after the second comma.
    {"MarginTwenty", 20, false, false, kFourItems, "Select aaaa, bbbb,\r\ncccc, dddd"},
    // A weaker second separator (69.4) loses to the first comma (78.4).
    {"WeakerSeparator", 20, false, false,
     "K:Select _3 I:aaaa S:, _2 I:bbbb S:, _3 I:cccc S:, _2 I:dddd",
     "Select aaaa,\r\nbbbb, cccc, dddd"},
    {"NoMargin", 0, false, false, kFourItems, "Select aaaa, bbbb, cccc, dddd"},
    {"NegativeMargin", -5, false, false, kFourItems, "Select aaaa, bbbb, cccc, dddd"},
    {"LongStringWithoutEarlierBreak", 10, false, false, "I:averyverylongname _3 I:x _3 I:y",
     "averyverylongname x y"},
    {"SpaceThatNeverBreaks", 10, false, false, "I:aaaaaa _-1 I:bbbbbb", "aaaaaa bbbbbb"},
    {"NewLinePointBeatsLaterSpace", 12, false, false, "I:aaaa S:+ P1 I:bbbb S:+ _3 I:cccc",
     "aaaa+\r\nbbbb+ cccc"},
    {"NoBreakBeforeAnythingOnTheLine", 10, false, false, "P0 I:averyverylongname",
     "averyverylongname"},
    {"RepeatedNewLineAndDroppedSpace", 80, false, false, "K:Select _3 NL NL K:From",
     "Select\r\nFrom"},
    {"IndentedContinuation", 20, false, false,
     "K:Select +4 NL I:aaaa S:, _2 I:bbbb S:, _2 I:cccc S:, _2 I:dddd",
     "Select\r\n    aaaa, bbbb,\r\n    cccc, dddd"},
    // The margin counts from the indentation: 17 units after 4 blanks fit in 20.
    {"DynamicRightMargin", 20, true, false,
     "K:Select +4 NL I:aaaa S:, _2 I:bbbb S:, _2 I:cccc S:, _2 I:dddd",
     "Select\r\n    aaaa, bbbb, cccc,\r\n    dddd"},
    {"FixedIndentInBrackets", 20, false, false,
     "K:Select _3 I:f _3 SAVE +@ S:( I:aaaa S:, _2 I:bbbb S:, _2 I:cccc S:, _2 I:dddd S:) -",
     "Select f (aaaa,\r\nbbbb, cccc, dddd)"},
    // Lines inside the brackets start at the column of "(".
    {"DynamicIndentInBrackets", 20, false, true,
     "K:Select _3 I:f _3 SAVE +@ S:( I:aaaa S:, _2 I:bbbb S:, _2 I:cccc S:, _2 I:dddd S:) -",
     "Select f (aaaa,\r\n         bbbb, cccc,\r\n         dddd)"},
    // Without a saved position the level lands where the line stands.
    {"DynamicIndentAtCurrentColumn", 12, false, true, "I:ab S:= +0 I:cccc _3 I:dddd _3 I:eeee -",
     "ab=cccc dddd\r\n   eeee"},
};

// Names each instance after its row, so a failing layout is reported by name instead of by index.
INSTANTIATE_TEST_SUITE_P(Layouts, PipedLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A line far longer than the buffer the piped builder keeps: it writes the lines whose
// breaks are settled as it goes. The descendant, whose elements go through the slots,
// buffers each line whole; both must write the same text, in every mode.
TEST(PipedBuilderTest, LongLinesWrittenAsTheyGoMatchWholeLines) {
    // One term such as "aaa <> b0 And " writes at least 14 units, so a chain of them runs past
    // 42000 units without a forced line break.
    constexpr int kTerms = 3000;
    const QString term = QStringLiteral("I:aaa _3 S:<> _2 I:b%1 _2 K:And _1 ");
    // Opens and closes its level within the one piece, so it can be repeated any number of times
    // and leave the levels balanced. P1 adds a break point that writes no blank.
    const QString bracket =
        QStringLiteral("SAVE +@ S:( I:ccc _3 S:= P1 I:d%1 _2 K:Or _1 I:eeeeeeee S:) - _2 ");
    QString chain;
    QString nested;
    QString unbreakable = QStringLiteral("I:averyveryverylongnameindeed ");
    for (int i = 0; i < kTerms; ++i) {
        chain += term.arg(i);
        nested += (i % 3 == 0 ? bracket : term).arg(i);
        // These spaces never break, so the third script opens with a run far beyond the margin
        // that offers no place to split it.
        unbreakable += QStringLiteral("_-1 I:x%1 ").arg(i);
    }
    // The first two open a level before the long line and close it only after the last term, so
    // the indentation must hold through everything written in between. The third plays the chain
    // again after a forced line break, on a fresh line.
    const QString scripts[] = {
        QStringLiteral("K:Select _3 I:a NL K:Where +2 _3 ") + chain + QStringLiteral("I:z -"),
        QStringLiteral("K:Where +4 NL ") + nested + QStringLiteral("I:z - NL K:From _3 I:t"),
        unbreakable + QStringLiteral("_3 ") + chain + QStringLiteral("NL ") + chain,
    };
    for (const QString& script : scripts)
        for (const bool dynamicIndents : {false, true})
            for (const bool dynamicRightMargin : {false, true}) {
                QString texts[2];
                TSQLBuilderPiped piped;
                TSlotPipedBuilder slots;
                TSQLBuilderPiped* builders[] = {&piped, &slots};
                for (int b = 0; b < 2; ++b) {
                    builders[b]->SetRightMargin(60);
                    builders[b]->SetDynamicIndents(dynamicIndents);
                    builders[b]->SetDynamicRightMargin(dynamicRightMargin);
                    texts[b] = BuildText(*builders[b], [&] { Play(*builders[b], script); });
                }
                // Broken into lines (a bracket's dynamic indent near the margin leaves the
                // rest of its line unbroken).
                EXPECT_GT(texts[0].count(QLatin1String("\r\n")), 5);
                // The count above matters for this comparison: two texts that were never broken
                // would match as well and prove nothing.
                EXPECT_EQ(texts[0].toStdString(), texts[1].toStdString())
                    << "dynamic indents " << dynamicIndents << ", dynamic margin "
                    << dynamicRightMargin;
            }
}

TEST(PipedBuilderTest, SavedPositionIndexesKeepCountingAcrossBuilds) {
    TSQLBuilderPiped builder;
    // Starts at -2, which is neither an index nor the -1 that the fast builder returns for having
    // no positions.
    int first = -2;
    int second = -2;
    BuildText(builder, [&] { first = builder.SavePosition(); });
    BuildText(builder, [&] { second = builder.SavePosition(); });
    EXPECT_EQ(first, 0);
    // The second build goes on at 1, so callers must pass on the index they were given and not
    // assume that a build starts at 0.
    EXPECT_EQ(second, 1);
    TSQLBuilderFast fast;
    BuildText(fast, [&] { EXPECT_EQ(fast.SavePosition(), -1); });
}

TEST(PipedBuilderTest, FaultWhileFlushingReleasesTheBuild) {
    TSQLBuilderPiped builder;
    builder.BeginBuild();
    builder.WriteKeyword(QStringLiteral("Select"));
    // The call itself does not throw; the missing level comes to light when EndBuild writes the
    // pending line.
    builder.EndIndent(); // unbalanced: found when the line is written
    EXPECT_THROW(builder.EndBuild(), EqvAssertionFailed);
    EXPECT_THROW(builder.EndBuild(), EqvAssertionFailed) << "the build was closed";
    // Saved positions shift lines only in this mode, as the two bracket layouts show, so the
    // unknown index 99 is tried with it on.
    builder.SetDynamicIndents(true);
    EXPECT_THROW(BuildText(builder,
                           [&] {
                               builder.WriteIdentifier(QStringLiteral("a"));
                               builder.AddIndent(0, 99);
                               builder.WriteIdentifier(QStringLiteral("b"));
                           }),
                 EqvAssertionFailed)
        << "a position that was never saved";
    // After two failed builds the same builder must start afresh: no "Select", "a" or open level
    // may turn up in this text.
    EXPECT_EQ(BuildText(builder, [&] { Play(builder, "I:x"); }), QStringLiteral("x"));
}

TEST(PipedBuilderTest, AssignCopiesTheDynamicModesInOneReport) {
    TSQLBuilderPiped source;
    source.SetDynamicIndents(true);
    source.SetDynamicRightMargin(true);
    source.SetRightMargin(30);
    TUpdateCounter parent;
    // Only the target reports to the counter. Assign changes three of its settings, yet the parent
    // must hear of it once.
    TSQLBuilderPiped target(parent.Parent());
    target.Assign(&source);
    EXPECT_TRUE(target.DynamicIndents());
    EXPECT_TRUE(target.DynamicRightMargin());
    EXPECT_EQ(target.RightMargin(), 30);
    EXPECT_EQ(parent.Updates(), 1);

    TSQLBuilderFast fast; // a plain builder gives only the common settings
    fast.SetRightMargin(50);
    target.Assign(&fast);
    EXPECT_EQ(target.RightMargin(), 50);
    // The fast builder has no dynamic modes to give, so the target keeps its own while the margin
    // goes from 30 to 50.
    EXPECT_TRUE(target.DynamicIndents());
}

TEST(PipedBuilderTest, DynamicIndentsBuilderIsRecognised) {
    TSQLBuilderPiped plain;
    TSQLBuilderPiped dynamic;
    dynamic.SetDynamicIndents(true);
    TSQLBuilderFast fast;
    // The setting decides, not the class: a piped builder with dynamic indents off gives false,
    // and so does a null pointer.
    const std::pair<const TSQLBuilder*, bool> cases[] = {
        {nullptr, false}, {&fast, false}, {&plain, false}, {&dynamic, true}};
    for (const auto& [builder, expected] : cases)
        EXPECT_EQ(IsDynamicIndentsBuilder(builder), expected);
}

} // namespace
