/*
 * Writes the items of a node list with a separator between them, by one of two routes. If an
 * extender is bound to a class used in separators, real separator nodes are built; otherwise the
 * same steps go straight to the builder without creating nodes.
 */
#include "core/sql/ast/expressions/separated_list.h"

#include "core/sql/ast/layout_nodes.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/separator_layout.h"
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
    // Without a provider or registered extenders the direct route is chosen at once. A node class
    // newly used by MakeSeparator has to join the list below, or its extenders would be bypassed.
    const TqvBaseSyntaxProvider* provider = AList->SQLContext()->SyntaxProvider();
    if (!provider || provider->Extenders().Count() == 0)
        return false;
    for (const TastClassInfo* nodeClass :
         {TastNodeWithList::StaticClassInfo(), TastTokenSymbol::StaticClassInfo(),
          TastNodeSpace::StaticClassInfo(), TastNodeNewLine::StaticClassInfo(),
          TastNodeAddIndent::StaticClassInfo(), TastNodeEndIndent::StaticClassInfo()})
        if (provider->FindExtenderClassFromParent(nodeClass))
            return true;
    return false;
}

// The separator's steps written straight to a builder.
struct TBuilderSink {
    // Borrowed, not owned. The method names are what TqvSeparatorLayout::WriteTo calls on its
    // sink.
    TSQLBuilder* Builder;
    void Indent(double AIndent, int APosition) { Builder->AddIndent(AIndent, APosition); }
    void NewLine() { Builder->NewLine(); }
    void Comma() { Builder->WriteSymbol(QStringLiteral(",")); }
    void Space() { Builder->Space(kqvBreakInList); }
    void EndIndent() { Builder->EndIndent(); }
};

} // namespace

void qvBuildSeparatedList(TastNodeWithList* AList, TSQLBuilder* ABuilder,
                          const TSQLBuilderSelectFormat* AFormat,
                          const TSQLBuilderItemsListFormat* AListFormat) {
    if (SeparatorNodesHaveExtenders(AList)) {
        const std::unique_ptr<TastNodeWithList> separator =
            AList->MakeSeparator(ABuilder, AListFormat, AFormat);
        // The separator stays owned here and outlives the call, which gets a plain pointer.
        AList->BuildList(ABuilder, AFormat, separator.get());
        return;
    }
    // laid out once, before the first item, as MakeSeparator lays out its nodes
    const TqvSeparatorLayout separator = TqvSeparatorLayout::For(ABuilder, AListFormat, AFormat);
    TBuilderSink sink{ABuilder};
    const int count = AList->Count();
    for (int i = 0; i < count; ++i) {
        AList->BuildSQLChild(AList->GetItems(i), ABuilder, AFormat, false);
        // Separators go between items: three items get two, while one item or an empty list gets
        // none.
        if (i < count - 1)
            separator.WriteTo(sink);
    }
}
