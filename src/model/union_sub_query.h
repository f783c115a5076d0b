#pragma once

#include "model/query_base.h"

#include <memory>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

class IqvUnionSubQueryControl;
class IqvUnionSubQueryNavButtonControl;
class TSQLBuilder;
class TSQLSubQuerySelectExpression;
class TqvSelectList;

// One SELECT of a query: an operand of a UNION, or the only SELECT. It is created by
// its union group with the root sub-query as owner, placed through ParentQuery and
// loaded with the SELECT node of its operand; it is registered in the root's flat list
// of union parts from construction to destruction.
//
// This is the part's frame: life, activation, controls, the held node and its result.
// The held node keeps every clause until the FROM clause (datasources and links) and
// the select list with its conditions take theirs over; until then the result SELECT is
// a copy of the held node, with every sub-select in it standing for a sub-query of the
// model, owned by this part.
class TqvUnionSubQuery : public TqvQueryBase {
public:
    // AOwner is the root sub-query.
    TqvUnionSubQuery(TqvQueryBuilderControlOwner* AOwner, IqvQueryBuilder* AQueryBuilder);

    // Takes a TSQLSubQuerySelectExpression over.
    void LoadFromAST(std::unique_ptr<TSQLSubQueryExpression> astQuery) override;
    // The SELECT node the part was last loaded from (not a copy).
    TSQLSubQuerySelectExpression* UnionSubQueryAST() const;
    // A fresh copy of the result SELECT; the caller owns it.
    std::unique_ptr<TSQLSubQuerySelectExpression> ResultQueryAST();
    TqvSelectList* SelectList() const { return fSelectList; }

    // Controls: 0 the union page (created hidden), 1 the union button, 2 the operator.
    QObject* UnionPage() const { return Controls(0); }
    QObject* UnionButton() const { return Controls(1); }
    IqvUnionSubQueryControl* IUnionPage() const;
    IqvUnionSubQueryNavButtonControl* IUnionButton() const;

    // Layout pieces: one "UnionSubQuery" element below the sub-query's element.
    void SaveLayout(pugi::xml_document& ADocument, pugi::xml_node ASubQuery, TSQLBuilder* ABuilder);
    void LoadLayout(pugi::xml_node AUnionSubQuery, TSQLBuilder* ABuilder);

protected:
    void Destroy() override;
    std::unique_ptr<TastNode> BuildResultAST() override;
    QObject* CreateControlAt(int i) override;
    bool IsControlInitiallyVisible(int i) const override { return i != 0; }
    int GetControlsCount() const override { return 3; }
    QObject* GetUnionOperatorControl() const override { return Controls(2); }

private:
    TqvUnionSubQuery* NextActiveAfterRemoval() const;

    TqvSelectList* fSelectList = nullptr;
};
