#pragma once

// The select list of the model's first union part, driven the way a union part loads
// a parsed SELECT, on a component whose context speaks the universal dialect.

#include "../model_test_fixture.h"

#include "dialects/universal/universal_syntax_provider.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "qt_print.h"

#include <memory>
#include <ostream>

// Outlives the component, whose context refers to the provider.
struct UniversalProviderHolder {
    std::unique_ptr<TqvUniversalSyntaxProvider> Universal =
        std::make_unique<TqvUniversalSyntaxProvider>();
};

class SelectTest : public UniversalProviderHolder, public ModelTest {
protected:
    SelectTest();

    TqvUnionSubQuery* Part();
    TqvSelectList* List();
    TqvSelectItem* Item(int AIndex) { return List()->GetItems(AIndex); }

    // Loads the clauses of one SELECT into the select list in the order of a union part:
    // select list, conditions, GROUP BY, WHERE, HAVING, then ORDER BY.
    void LoadSelect(const QString& ASQL);
    // The SELECT the select list gives back: its select items, WHERE, GROUP BY, HAVING
    // and ORDER BY, as the context's expression builder writes it.
    QString Written();
    // The text of a node, or "" for null.
    QString Text(TastNode* ANode);
    // The texts of the rows' expressions ("" for an empty row).
    QStringList Expressions();
    QString Normal(const QString& ASQL) { return Normalized(ASQL); }
};
