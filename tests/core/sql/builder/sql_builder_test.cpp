/*
 * Checks the base SQL builder: how requested spaces, line breaks and indentation become text, how
 * keyword case is applied, and how builds, events and settings behave. Most tests pass a writer
 * function to BuildText and compare the text it returns. A requested space is held until later
 * output settles it, so the order of requests and elements decides the result. TRecordingBuilder
 * logs the calls to the virtual write slots and then lets the base class do the writing. The last
 * tests cover change reports to a parent and what Assign copies.
 */
#include "builder_test_support.h"

#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <climits>
#include <functional>
#include <thread>
#include <vector>

namespace {

// The base builder with its hidden state made visible: which write slot each text
// went through and the new-line index of every written space.
class TRecordingBuilder : public TSQLBuilder {
public:
    using TSQLBuilder::TSQLBuilder;

    // Nothing clears the two logs between builds, so tests that compare them create a new builder
    // for each case.
    QStringList Slots;
    std::vector<int> SpaceIndexes;

    double Weight() const { return RightWeight(); }
    // The sum of the open indentation levels, a double because a level may be fractional.
    double Indent() const { return CurrentIndent(); }
    // The space slot called by a descendant on its own, not as an element begins.
    void CallSpaceSlot() { TSQLBuilder::DoWriteSpace(0); }

protected:
    // The index received here is the one chosen from all pending requests, not that of a single
    // Space call. CallSpaceSlot names the base method explicitly and so bypasses this log.
    void DoWriteSpace(int ANewLineIndex) override {
        SpaceIndexes.push_back(ANewLineIndex);
        TSQLBuilder::DoWriteSpace(ANewLineIndex);
    }
    // The text arrives with its case already applied: "DistinctRow" under akfUpperCase is logged
    // as "keyword:DISTINCTROW".
    void DoWriteKeyword(const QString& AText) override {
        Slots << QStringLiteral("keyword:") + AText;
        TSQLBuilder::DoWriteKeyword(AText);
    }
    // Reached with abfPascalCase. With upper or lower case for builtins the name goes through the
    // keyword slot instead, as the case table below expects.
    void DoWriteBuiltin(const QString& AText) override {
        Slots << QStringLiteral("builtin:") + AText;
        TSQLBuilder::DoWriteBuiltin(AText);
    }
};

TEST(SQLBuilderTest, EmptyBuildAndLeadingRequestsWriteNothing) {
    TSQLBuilder builder;
    EXPECT_EQ(BuildText(builder, [] {}), QString());
    // At the very start of a text there is nothing to separate, so a break or a space asked for
    // before the first element leaves no trace.
    EXPECT_EQ(BuildText(builder,
                        [&] {
                            builder.NewLine();
                            builder.WriteKeyword(QStringLiteral("Select"));
                        }),
              QStringLiteral("Select"));
    EXPECT_EQ(BuildText(builder,
                        [&] {
                            builder.Space(0);
                            builder.WriteKeyword(QStringLiteral("Select"));
                        }),
              QStringLiteral("Select"));
}

TEST(SQLBuilderTest, SpaceRequestsCollapseToOneBlankWithTheSmallestIndex) {
    struct Case {
        std::vector<int> requests;
        int written;
    };
    // The smallest request wins regardless of order: 3, 1, 5 gives 1, and 3, -1, 0 gives -1, so a
    // negative index takes part like any other.
    const Case cases[] = {{{3, 1, 5}, 1}, {{2}, 2}, {{4, 0}, 0}, {{3, -1, 0}, -1}};
    for (const Case& c : cases) {
        TRecordingBuilder builder;
        const QString text = BuildText(builder, [&] {
            builder.WriteIdentifier(QStringLiteral("a"));
            for (int index : c.requests)
                builder.Space(index);
            builder.WriteIdentifier(QStringLiteral("b"));
        });
        EXPECT_EQ(text, QStringLiteral("a b"));
        // Comparing with a one-element list also proves that several requests led to a single call
        // of the slot.
        EXPECT_EQ(builder.SpaceIndexes, std::vector<int>{c.written});
    }
}

// The space slot writes a blank as WriteSymbol does: what is pending (a requested space,
// a fresh line's indentation) comes first.
TEST(SQLBuilderTest, TheSpaceSlotWritesABlankAfterWhatIsPending) {
    struct Case {
        std::function<void(TRecordingBuilder&)> before;
        QString written;
    };
    // Each row ends with the slot's own blank and the one from the final Space(3), which makes
    // two. A space already pending adds a third; a fresh line adds its two blanks of indentation,
    // which makes four after the break.
    const Case cases[] = {
        {[](TRecordingBuilder&) {}, QStringLiteral("a  b")},
        {[](TRecordingBuilder& builder) { builder.Space(3); }, QStringLiteral("a   b")},
        {[](TRecordingBuilder& builder) {
             builder.AddIndent(2, -1);
             builder.NewLine();
         },
         QStringLiteral("a\r\n    b")},
    };
    for (const Case& c : cases) {
        TRecordingBuilder builder;
        const QString text = BuildText(builder, [&] {
            // Written before the row's setup, so the indentation added there applies to the second
            // line and not to this one.
            builder.WriteIdentifier(QStringLiteral("a"));
            c.before(builder);
            builder.CallSpaceSlot();
            builder.Space(3);
            builder.WriteIdentifier(QStringLiteral("b"));
        });
        EXPECT_EQ(text, c.written);
    }
}

TEST(SQLBuilderTest, ConsecutiveNewLinesGiveOneBreak) {
    TSQLBuilder builder;
    EXPECT_EQ(BuildText(builder,
                        [&] {
                            builder.WriteKeyword(QStringLiteral("Select"));
                            builder.NewLine();
                            builder.NewLine();
                            builder.WriteKeyword(QStringLiteral("From"));
                            // With false the call asks for a space instead of a break, hence "From
                            // t" on one line.
                            builder.NewLineOrSpace(false, 2);
                            builder.WriteIdentifier(QStringLiteral("t"));
                        }),
              QStringLiteral("Select\r\nFrom t"));
}

TEST(SQLBuilderTest, KeywordAndBuiltinCaseGoThroughTheirSlots) {
    struct Case {
        TqvKeywordFormat keywordFormat;
        TqvBuiltinFormat builtinFormat;
        const char* keyword;
        QStringList slots;
    };
    // The builtin passed in is "Upper" in each row. Its second slot entry shows both the case it
    // was given and the path it took.
    const Case cases[] = {
        {akfFirstUpper, abfPascalCase, "DistinctRow", {"keyword:DistinctRow", "builtin:Upper"}},
        {akfUpperCase, abfUpperCase, "DistinctRow", {"keyword:DISTINCTROW", "keyword:UPPER"}},
        {akfLowerCase, abfLowerCase, "EndIf", {"keyword:endif", "keyword:upper"}},
        // Full Unicode case mapping, not a per-character one.
        {akfUpperCase, abfPascalCase, "Straße", {"keyword:STRASSE", "builtin:Upper"}},
    };
    for (const Case& c : cases) {
        TRecordingBuilder builder;
        builder.SetKeywordFormat(c.keywordFormat);
        builder.SetBuiltinFormat(c.builtinFormat);
        const QString text = BuildText(builder, [&] {
            // Upper-casing can lengthen a keyword: the six letters of "Straße" become the seven of
            // "STRASSE", so the result's length must not be taken from the input. The UTF-8
            // conversion keeps the non-ASCII letter intact.
            builder.WriteKeywordAndSpace(QString::fromUtf8(c.keyword), 3);
            builder.WriteBuiltin(QStringLiteral("Upper"));
        });
        EXPECT_EQ(builder.Slots, c.slots) << c.keyword;
        // The expected text is built from the slot entries by cutting off everything up to the
        // colon: "keyword:DISTINCTROW" and "keyword:UPPER" give "DISTINCTROW UPPER".
        EXPECT_EQ(text, c.slots[0].section(QLatin1Char(':'), 1) + QLatin1Char(' ') +
                            c.slots[1].section(QLatin1Char(':'), 1));
    }
}

// Consecutive keywords of other lengths and characters each get their own case;
// characters without case stay as they are.
TEST(SQLBuilderTest, EveryKeywordOfABuildGetsItsOwnCase) {
    // Under akfFirstUpper even "ÜBER" and "NULL" stay in capitals: that format writes a keyword as
    // it was passed and does not recase it.
    const QStringList keywords{"DistinctRow", "Or", "Row_Number2", "ÜBER", "Is", "NULL"};
    struct Case {
        TqvKeywordFormat format;
        const char* written;
    } const cases[] = {
        {akfFirstUpper, "DistinctRow Or Row_Number2 ÜBER Is NULL"},
        {akfUpperCase, "DISTINCTROW OR ROW_NUMBER2 ÜBER IS NULL"},
        {akfLowerCase, "distinctrow or row_number2 über is null"},
    };
    for (const Case& c : cases) {
        TSQLBuilder builder;
        builder.SetKeywordFormat(c.format);
        // The second round sends the same keywords through the same builder, so nothing kept from
        // the first build may alter the result.
        for (int round = 0; round < 2; ++round) {
            const QString text = BuildText(builder, [&] {
                for (const QString& keyword : keywords)
                    builder.WriteKeywordAndSpace(keyword, 3);
            });
            // The space requested after the last keyword never appears, since no element follows
            // it.
            EXPECT_EQ(text, QString::fromUtf8(c.written));
        }
    }
}

TEST(SQLBuilderTest, OtherElementsAreWrittenUnchanged) {
    TSQLBuilder builder;
    // Upper case is set so that an element wrongly treated as a keyword would show, for example
    // 1e5 as 1E5.
    builder.SetKeywordFormat(akfUpperCase);
    EXPECT_EQ(BuildText(builder,
                        [&] {
                            // No blank is put between elements unless one is requested, and quotes
                            // are passed in by the caller, already doubled inside the string.
                            builder.WriteIdentifier(QStringLiteral("\"MixedName\""));
                            builder.WriteSymbol(QStringLiteral("="));
                            builder.WriteNumber(QStringLiteral("1e5"));
                            builder.WriteSymbol(QStringLiteral("||"));
                            builder.WriteString(QStringLiteral("'It''s'"));
                        }),
              QStringLiteral("\"MixedName\"=1e5||'It''s'"));
}

TEST(SQLBuilderTest, IndentationLevelsAddUpAndAreWrittenAtLineStart) {
    TRecordingBuilder builder;
    const QString text = BuildText(builder, [&] {
        builder.AddIndent(2, -1);
        builder.AddIndent(2, -1);
        EXPECT_EQ(builder.Indent(), 4.0);
        builder.WriteKeyword(QStringLiteral("Select"));
        // The break is requested at indent 4, but the line is indented when its first element is
        // written. By then one level has closed and 1.5 was added, so 2 + 1.5 = 3.5 counts.
        builder.NewLine();
        builder.EndIndent();
        builder.AddIndent(1.5, -1); // 3.5 is written as three blanks
        builder.WriteIdentifier(QStringLiteral("a"));
        builder.NewLine();
        // Both levels close after the break and before "b", which therefore starts at column zero.
        builder.EndIndent();
        builder.EndIndent();
        EXPECT_EQ(builder.Indent(), 0.0);
        builder.WriteIdentifier(QStringLiteral("b"));
    });
    EXPECT_EQ(text, QStringLiteral("    Select\r\n   a\r\nb"));
}

TEST(SQLBuilderTest, BaseLineBreakWritesAPendingSpaceFirst) {
    // Only the base class does this; both builders in use drop the pending space.
    TSQLBuilder builder;
    EXPECT_EQ(BuildText(builder,
                        [&] {
                            builder.WriteKeyword(QStringLiteral("Select"));
                            // The request is settled when the break arrives, not when the next
                            // element does, so the blank ends up before the line end.
                            builder.Space(3);
                            builder.NewLine();
                            builder.WriteIdentifier(QStringLiteral("a"));
                        }),
              QStringLiteral("Select \r\na"));
}

TEST(SQLBuilderTest, RightMarginGivesTheWeightInWidthUnits) {
    // A margin of zero or less means no limit: the weight becomes the largest 32-bit integer,
    // while RightMargin() still returns the value that was set, -5 included.
    const std::pair<int, double> cases[] = {
        {80, 80.0}, {20, 20.0}, {0, 2147483647.0}, {-5, 2147483647.0}};
    TRecordingBuilder builder;
    EXPECT_EQ(builder.Weight(), 80.0);
    for (const auto& [margin, weight] : cases) {
        builder.SetRightMargin(margin);
        EXPECT_EQ(builder.RightMargin(), margin);
        EXPECT_EQ(builder.Weight(), weight) << margin;
    }
}

TEST(SQLBuilderTest, MisuseIsReportedAsAProgrammingError) {
    TSQLBuilder builder;
    // Writing needs an open build, and so does ending one.
    EXPECT_THROW(builder.WriteKeyword(QStringLiteral("Select")), EqvAssertionFailed);
    EXPECT_THROW(builder.EndBuild(), EqvAssertionFailed);
    builder.BeginBuild();
    // The refused EndIndent leaves the build open, so the EndBuild below still succeeds and the
    // one after it has nothing to end.
    EXPECT_THROW(builder.EndIndent(), EqvAssertionFailed);
    builder.EndBuild();
    EXPECT_THROW(builder.EndBuild(), EqvAssertionFailed);
}

TEST(SQLBuilderTest, NextBuildStartsCleanAfterAWriterRaised) {
    TSQLBuilder builder;
    // The exception must pass through BuildText to the caller with its type unchanged.
    EXPECT_THROW(BuildText(builder,
                           [&] {
                               builder.AddIndent(4, -1);
                               builder.WriteKeyword(QStringLiteral("Select"));
                               builder.Space(1);
                               throw EqvException(QStringLiteral("node failed"));
                           }),
                 EqvException);
    // Text written before the exception stays readable. The space requested last is missing
    // because no element followed it.
    EXPECT_EQ(builder.Result(), QStringLiteral("    Select"));
    // Neither the four-blank indent left open nor the pending space may carry over, or "From"
    // would not start the text.
    EXPECT_EQ(BuildText(builder, [&] { builder.WriteKeyword(QStringLiteral("From")); }),
              QStringLiteral("From"));
}

TEST(SQLBuilderTest, BuildsOfOneBuilderAreSerialisedAcrossThreads) {
    TSQLBuilder builder;
    std::atomic<bool> otherStarted{false};
    std::atomic<bool> otherInside{false};
    // This thread holds the build from here to its EndBuild, and the other thread's BeginBuild has
    // to wait that long.
    builder.BeginBuild();
    builder.WriteIdentifier(QStringLiteral("x"));
    std::thread other([&] {
        // Set before BeginBuild, because a flag set after it could not become true while this
        // build is open and the wait below would never end.
        otherStarted = true;
        builder.BeginBuild();
        otherInside = true;
        builder.WriteIdentifier(QStringLiteral("y"));
        builder.EndBuild();
    });
    while (!otherStarted)
        std::this_thread::yield();
    // The other thread cannot be inside, and cannot end a build it does not hold.
    EXPECT_THROW(
        [&] {
            // An exception that leaves a thread function terminates the program, so it is carried
            // over in this pointer and thrown again on the thread where EXPECT_THROW can see it.
            std::exception_ptr error;
            std::thread intruder([&] {
                try {
                    builder.EndBuild();
                } catch (...) {
                    error = std::current_exception();
                }
            });
            // The join comes before the pointer is read, so the two threads never touch it at the
            // same time.
            intruder.join();
            if (error)
                std::rethrow_exception(error);
        }(),
        EqvAssertionFailed);
    EXPECT_FALSE(otherInside);
    // The intruder's failed EndBuild neither ended this build nor changed its text.
    EXPECT_EQ(builder.Result(), QStringLiteral("x"));
    // The build must end before the join: the other thread waits for it, and joining first would
    // block both for good.
    builder.EndBuild();
    other.join();
    EXPECT_TRUE(otherInside);
    // A new build replaces the previous result, so the text is "y" and not "xy".
    EXPECT_EQ(builder.Result(), QStringLiteral("y"));
}

TEST(SQLBuilderTest, NodeHooksCallTheEvents) {
    // Declared before the builder and so destroyed after it, which keeps the handler's target
    // alive as long as the builder can call it.
    struct TListener : TqvObject {
        QStringList calls;
        void Begin(TqvObject* sender, TastNode* node) {
            // The sender is logged as 1 when it is not null, and the node as its address in
            // decimal, so 0x10 reads 16.
            calls << QStringLiteral("begin %1 %2").arg(sender != nullptr).arg(quintptr(node));
        }
        void End(TqvObject* sender, TastNode* node) {
            calls << QStringLiteral("end %1 %2").arg(sender != nullptr).arg(quintptr(node));
        }
    } listener;
    TSQLBuilder builder;
    auto* node = reinterpret_cast<TastNode*>(quintptr(0x10)); // only passed along
    builder.DoBeginBuildSQLForNode(node);                     // no handler: nothing happens
    builder.SetOnBeginBuildSQLForNode(TqvOnBeginBuildSQLForNode(&listener, &TListener::Begin));
    builder.SetOnEndBuildSQLForNode(TqvOnEndBuildSQLForNode(&listener, &TListener::End));
    builder.DoBeginBuildSQLForNode(node);
    builder.DoEndBuildSQLForNode(node);
    // Exactly two entries: the call made before a handler was set left none.
    EXPECT_EQ(listener.calls, (QStringList{"begin 1 16", "end 1 16"}));
}

TEST(SQLBuilderTest, DefaultSettings) {
    TSQLBuilder builder;
    EXPECT_EQ(builder.RightMargin(), 80);
    EXPECT_EQ(builder.KeywordFormat(), akfFirstUpper);
    EXPECT_EQ(builder.BuiltinFormat(), abfPascalCase);
    EXPECT_EQ(builder.QuoteIdentifiers(), icIfNeed);
    EXPECT_EQ(builder.ObjectPrefixSkipping(), opsSkipAll);
    EXPECT_TRUE(builder.UseAltNames());
    EXPECT_FALSE(builder.ExpandVirtualFields());
    EXPECT_FALSE(builder.ExpandVirtualObjects());
    EXPECT_EQ(builder.OuterKeywordInLinks(), skDontCare);
    EXPECT_EQ(builder.InnerKeywordInLinks(), skDontCare);
    EXPECT_EQ(builder.AsKeywordInExpressionAlias(), skDontCare);
    EXPECT_EQ(builder.AsKeywordInObjectAlias(), skDontCare);
    EXPECT_TRUE(builder.ParenthesizeANDGroups());
    EXPECT_FALSE(builder.ParenthesizeSingleCriterion());
    EXPECT_EQ(builder.MetadataContainer(), nullptr);

    // Sub-queries inside expressions stay on the line; the other three formats
    // keep the defaults.
    const TSQLBuilderSelectFormat* sub = builder.ExpressionsSubQueryFormat();
    // A select format on its own has both of these switched on, so the builder itself turns them
    // off for this one.
    EXPECT_FALSE(sub->MainPartsFromNewLine());
    EXPECT_FALSE(sub->FromClauseFormat()->NewLineAfterDatasource());
    for (const TSQLBuilderSelectFormat* format :
         {builder.MainQueryFormat(), builder.FromSubQueryFormat(), builder.CTESubQueryFormat()}) {
        EXPECT_TRUE(format->MainPartsFromNewLine());
        EXPECT_TRUE(format->FromClauseFormat()->NewLineAfterDatasource());
    }
    // Separate objects, so that changing the layout of the main query leaves sub-queries as they
    // are.
    EXPECT_NE(builder.MainQueryFormat(), builder.FromSubQueryFormat());
}

TEST(SQLBuilderTest, SettersReportChangesOnlyWhenTheValueChanges) {
    TUpdateCounter parent;
    TSQLBuilder builder(parent.Parent());
    // The builder adjusts one of its sub-query formats while it is constructed, and that must not
    // reach the parent as a change.
    EXPECT_EQ(parent.Updates(), 0) << "construction reports nothing";

    // No object exists at this address, so the builder may store and compare the pointer but must
    // not follow it.
    auto* container = reinterpret_cast<TqvMetadataContainer*>(quintptr(0x20));
    // Each entry must set a value other than the current one, such as false for UseAltNames, which
    // starts as true. An entry that changed nothing would leave the count behind its index. The
    // last one reaches the parent through a nested format.
    const std::vector<std::function<void()>> changes = {
        [&] { builder.SetRightMargin(100); },
        [&] { builder.SetKeywordFormat(akfUpperCase); },
        [&] { builder.SetBuiltinFormat(abfLowerCase); },
        [&] { builder.SetQuoteIdentifiers(icAll); },
        [&] { builder.SetObjectPrefixSkipping(opsSkipNone); },
        [&] { builder.SetUseAltNames(false); },
        [&] { builder.SetExpandVirtualFields(true); },
        [&] { builder.SetExpandVirtualObjects(true); },
        [&] { builder.SetOuterKeywordInLinks(skPrintAlways); },
        [&] { builder.SetInnerKeywordInLinks(skSkipIfPossible); },
        [&] { builder.SetAsKeywordInExpressionAlias(skPrintAlways); },
        [&] { builder.SetAsKeywordInObjectAlias(skSkipIfPossible); },
        [&] { builder.SetParenthesizeANDGroups(false); },
        [&] { builder.SetParenthesizeSingleCriterion(true); },
        [&] { builder.SetMetadataContainer(container); },
        [&] { builder.MainQueryFormat()->SetIndentGlobal(4); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        // Counts add up over the loop: after the first change and its repeat the total is 1, after
        // the second pair 2.
        EXPECT_EQ(parent.Updates(), int(i) + 1) << "change " << i;
        changes[i](); // the same value again
        EXPECT_EQ(parent.Updates(), int(i) + 1) << "repeat of change " << i;
    }
    EXPECT_EQ(builder.MetadataContainer(), container);
}

TEST(SQLBuilderTest, AssignCopiesLayoutButNotBuiltinCaseOrKeywordModes) {
    TSQLBuilder source;
    source.SetRightMargin(40);
    source.SetKeywordFormat(akfLowerCase);
    source.SetQuoteIdentifiers(icAll);
    source.SetObjectPrefixSkipping(opsSkipDatabase);
    source.SetUseAltNames(false);
    source.SetExpandVirtualFields(true);
    source.SetExpandVirtualObjects(true);
    source.SetParenthesizeANDGroups(false);
    source.SetParenthesizeSingleCriterion(true);
    // Each of the four query formats gets its own change, one of them a level deeper, so leaving
    // out any of them would show below.
    source.MainQueryFormat()->SetIndentInPart(6);
    source.ExpressionsSubQueryFormat()->SetMainPartsFromNewLine(true);
    source.FromSubQueryFormat()->SetIndentGlobal(3);
    source.CTESubQueryFormat()->SelectListFormat()->SetNewLineBeforeComma(true);
    // These five settings are given values other than the defaults to prove that Assign leaves
    // them behind.
    source.SetBuiltinFormat(abfUpperCase);
    source.SetOuterKeywordInLinks(skPrintAlways);
    source.SetInnerKeywordInLinks(skPrintAlways);
    source.SetAsKeywordInExpressionAlias(skPrintAlways);
    source.SetAsKeywordInObjectAlias(skPrintAlways);

    TUpdateCounter parent;
    TSQLBuilder target(parent.Parent());
    // Kept to check that Assign fills the existing format object instead of replacing it, so
    // pointers callers hold to it stay usable.
    TSQLBuilderSelectFormat* ownMain = target.MainQueryFormat();
    target.Assign(&source);

    EXPECT_EQ(parent.Updates(), 1) << "one report for the whole copy";
    EXPECT_EQ(target.RightMargin(), 40);
    EXPECT_EQ(target.KeywordFormat(), akfLowerCase);
    EXPECT_EQ(target.QuoteIdentifiers(), icAll);
    EXPECT_EQ(target.ObjectPrefixSkipping(), opsSkipDatabase);
    EXPECT_FALSE(target.UseAltNames());
    EXPECT_TRUE(target.ExpandVirtualFields());
    EXPECT_TRUE(target.ExpandVirtualObjects());
    EXPECT_FALSE(target.ParenthesizeANDGroups());
    EXPECT_TRUE(target.ParenthesizeSingleCriterion());
    EXPECT_EQ(target.MainQueryFormat(), ownMain);
    EXPECT_EQ(target.MainQueryFormat()->IndentInPart(), 6);
    EXPECT_TRUE(target.ExpressionsSubQueryFormat()->MainPartsFromNewLine());
    EXPECT_EQ(target.FromSubQueryFormat()->IndentGlobal(), 3);
    EXPECT_TRUE(target.CTESubQueryFormat()->SelectListFormat()->NewLineBeforeComma());

    // The target still has the defaults it was constructed with.
    EXPECT_EQ(target.BuiltinFormat(), abfPascalCase);
    EXPECT_EQ(target.OuterKeywordInLinks(), skDontCare);
    EXPECT_EQ(target.InnerKeywordInLinks(), skDontCare);
    EXPECT_EQ(target.AsKeywordInExpressionAlias(), skDontCare);
    EXPECT_EQ(target.AsKeywordInObjectAlias(), skDontCare);

    // A select format shares the parent mechanism but is not a builder, so it is refused just like
    // null, and the margin copied earlier stays at 40.
    TSQLBuilderSelectFormat notABuilder(nullptr);
    EXPECT_THROW(target.Assign(&notABuilder), EqvConvertError);
    EXPECT_THROW(target.Assign(nullptr), EqvConvertError);
    EXPECT_EQ(target.RightMargin(), 40);
}

} // namespace
