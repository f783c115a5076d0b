#include "expression_test_fixture.h"

#include "core/sql/ast/expressions/separated_list.h"
#include "core/sql/ast/tokens.h"

namespace {

// An extender of symbols that writes a semicolon in place of its symbol.
class TSemicolonSymbol : public TastExtender {
    QV_AST_CLASS(TSemicolonSymbol)

    void BuildSQLForNode(TastNode*, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat*) override {
        ABuilder->WriteSymbol(";");
    }

protected:
    using TastExtender::TastExtender;
};

} // namespace

QV_AST_CLASS_IMPL(TSemicolonSymbol, TastExtender)

namespace {

class SeparatedListTest : public ExpressionTest {
protected:
    SeparatedListTest() { fList->Keyword("Alpha").Keyword("Beta").Keyword("Gamma"); }

    // One build of ABuilder around AWrite.
    static QString Text(TSQLBuilder* ABuilder, const std::function<void()>& AWrite) {
        ABuilder->BeginBuild();
        AWrite();
        ABuilder->EndBuild();
        return ABuilder->Result();
    }
    // The list after a keyword, written by AWriteList.
    QString Written(TSQLBuilder* ABuilder, const std::function<void()>& AWriteList) {
        return Text(ABuilder, [&] {
            ABuilder->WriteKeyword("Select");
            ABuilder->AddIndent(7, -1);
            ABuilder->Space(3);
            AWriteList();
            ABuilder->EndIndent();
        });
    }
    // The list written with qvBuildSeparatedList, and written with a separator node.
    QString Written(TSQLBuilder* ABuilder, const TSQLBuilderItemsListFormat* AListFormat,
                    const TSQLBuilderSelectFormat* AFormat) {
        return Written(ABuilder,
                       [&] { qvBuildSeparatedList(fList.get(), ABuilder, AFormat, AListFormat); });
    }
    QString WrittenAsNodes(TSQLBuilder* ABuilder, const TSQLBuilderItemsListFormat* AListFormat,
                           const TSQLBuilderSelectFormat* AFormat) {
        return Written(ABuilder, [&] {
            auto separator = fList->MakeSeparator(ABuilder, AListFormat, AFormat);
            fList->BuildList(ABuilder, AFormat, separator.get());
        });
    }

    std::unique_ptr<TastNodeWithList> fList = TastNodeWithList::Create(Context());
};

// The separator written straight to the builder gives the text of the separator node,
// for every layout of the list and for the builders that lay it out differently.
TEST_F(SeparatedListTest, WritesTheTextOfTheSeparatorNode) {
    TSQLBuilderFast fast;
    TSQLBuilderPiped piped;
    TSQLBuilderPiped dynamic;
    dynamic.SetDynamicIndents(true);
    TSQLBuilderPiped narrow;
    narrow.SetRightMargin(12);
    TSQLBuilder* builders[] = {&fast, &piped, &dynamic, &narrow};
    for (TSQLBuilder* builder : builders) {
        for (int layout = 0; layout < 8; ++layout) {
            TSQLBuilderItemsListFormat listFormat(nullptr);
            listFormat.SetNewLineBeforeComma(layout & 1);
            listFormat.SetNewLineAfterItem(layout & 2);
            TSQLBuilderSelectFormat format(nullptr);
            format.SetNewLineAfterPartKeywords(layout & 4);
            SCOPED_TRACE(layout);
            EXPECT_EQ(Written(builder, &listFormat, &format),
                      WrittenAsNodes(builder, &listFormat, &format));
        }
        EXPECT_EQ(Written(builder, nullptr, nullptr), WrittenAsNodes(builder, nullptr, nullptr));
    }
    EXPECT_EQ(Written(&fast, nullptr, nullptr), "Select Alpha, Beta, Gamma");
}

TEST_F(SeparatedListTest, ADialectsExtenderOfASeparatorNodeWritesTheSeparator) {
    Provider()->RegisterExtender(TastTokenSymbol::StaticClassInfo(),
                                 TSemicolonSymbol::StaticClassInfo());
    auto list = TastNodeWithList::Create(Context());
    list->Keyword("a").Keyword("b");
    EXPECT_EQ(
        Text(Builder(), [&] { qvBuildSeparatedList(list.get(), Builder(), nullptr, nullptr); }),
        "a; b");
}

} // namespace
