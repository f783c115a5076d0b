#include "core/sql/ast/expressions/separated_list.h"

#include "core/sql/ast/layout_nodes.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"

#include <initializer_list>

namespace {

// True when the provider of AList's context binds an extender to a node class that
// MakeSeparator builds a separator of.
bool SeparatorNodesHaveExtenders(const TastNodeWithList* AList) {
    const TqvBaseSyntaxProvider* provider = AList->SQLContext()->SyntaxProvider();
    if (!provider || provider->Extenders().Count() == 0)
        return false;
    for (const TastClassInfo* nodeClass :
         {TastNodeWithList::StaticClassInfo(), TastTokenSymbol::StaticClassInfo(),
          TastNodeSpace::StaticClassInfo(), TastNodeNewLine::StaticClassInfo(),
          TastNodeAddIndent::StaticClassInfo(), TastNodeEndIndent::StaticClassInfo()})
        if (provider->FindExtenderClass(nodeClass, true))
            return true;
    return false;
}

// The requests of MakeSeparator's nodes, in their order. The saved position, when the
// layout needs one, is taken once, before the first item, as MakeSeparator takes it.
class TSeparatorWriter {
public:
    TSeparatorWriter(TSQLBuilder* ABuilder, const TSQLBuilderItemsListFormat* AListFormat,
                     const TSQLBuilderSelectFormat* AFormat)
        : fListFormat(AListFormat) {
        if (!AListFormat || !AListFormat->NewLineBeforeComma())
            return;
        fBeforeComma = true;
        const bool dynamic = IsDynamicIndentsBuilder(ABuilder);
        fPosition = dynamic ? ABuilder->SavePosition() : -1;
        const bool afterKeywords = AFormat && AFormat->NewLineAfterPartKeywords();
        fIndent = !afterKeywords && dynamic ? -1 : -2;
    }

    void Write(TSQLBuilder* ABuilder) const {
        if (fBeforeComma) {
            ABuilder->AddIndent(fIndent, fPosition);
            ABuilder->NewLine();
        }
        ABuilder->WriteSymbol(QStringLiteral(","));
        ABuilder->Space(2);
        if (!fListFormat)
            return;
        if (fBeforeComma)
            ABuilder->EndIndent();
        if (fListFormat->NewLineAfterItem())
            ABuilder->NewLine();
        else if (!fBeforeComma)
            ABuilder->Space(2);
    }

private:
    const TSQLBuilderItemsListFormat* fListFormat;
    bool fBeforeComma = false;
    double fIndent = 0;
    int fPosition = -1;
};

} // namespace

void qvBuildSeparatedList(TastNodeWithList* AList, TSQLBuilder* ABuilder,
                          const TSQLBuilderSelectFormat* AFormat,
                          const TSQLBuilderItemsListFormat* AListFormat) {
    if (SeparatorNodesHaveExtenders(AList)) {
        const std::unique_ptr<TastNodeWithList> separator =
            AList->MakeSeparator(ABuilder, AListFormat, AFormat);
        AList->BuildList(ABuilder, AFormat, separator.get());
        return;
    }
    const TSeparatorWriter separator(ABuilder, AListFormat, AFormat);
    const int count = AList->Count();
    for (int i = 0; i < count; ++i) {
        AList->BuildSQLChild(AList->GetItems(i), ABuilder, AFormat, false);
        if (i < count - 1)
            separator.Write(ABuilder);
    }
}
