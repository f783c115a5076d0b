#pragma once

#include "core/sql/ast/ast_test_fixture.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/node.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/fast_builder.h"

#include <gtest/gtest.h>

#include <memory>

// A dialect whose optional-keyword and bracket rules a test can switch.
class TStatementTestProvider : public TIdentifierProvider {
public:
    bool InnerMandatory = false;
    bool OuterMandatory = false;
    bool AsInObjectAliasMandatory = false;
    bool AsInExpressionAliasMandatory = false;
    bool BracketsInComplexJoin = false;
    bool EmptyBracketsInStoredProcs = true;

    bool IsInnerKeywordInLinksMandatory() const override { return InnerMandatory; }
    bool IsOuterKeywordInLinksMandatory() const override { return OuterMandatory; }
    bool IsAsKeywordInObjectAliasMandatory() const override { return AsInObjectAliasMandatory; }
    bool IsAsKeywordInExpressionAliasMandatory() const override {
        return AsInExpressionAliasMandatory;
    }
    bool IsBracketsInComplexJoinMandatory() const override { return BracketsInComplexJoin; }
    bool IsSupportEmptyBracketsInStoredProcs() const override { return EmptyBracketsInStoredProcs; }
};

// A context on that dialect, a second context for copies across contexts, and a
// one-line builder.
class StatementTest : public ::testing::Test {
protected:
    StatementTest() {
        fContext->SetSyntaxProvider(fProvider.get());
        fOtherContext->SetSyntaxProvider(fOtherProvider.get());
    }

    TqvBaseSQLContext* Context() { return fContext.get(); }
    TqvBaseSQLContext* OtherContext() { return fOtherContext.get(); }
    TStatementTestProvider* Provider() { return fProvider.get(); }
    TSQLBuilderFast* Builder() { return &fBuilder; }

    QString Text(TastNode* ANode) { return ANode->SimpleSQL(&fBuilder); }

    // The lines of a text, each without its surrounding blanks.
    static QStringList Lines(const QString& AText) {
        QStringList lines;
        for (const QString& line : AText.split(QChar('\n')))
            lines << line.trimmed();
        return lines;
    }

    // One-token expressions: an identifier or a number.
    std::unique_ptr<TSQLExpressionItem> Id(const QString& AName) {
        auto constant = TSQLExpressionConstant::Create(Context());
        constant->AddIdentifier(AName);
        return constant;
    }
    std::unique_ptr<TSQLExpressionItem> Num(const QString& AText) {
        auto constant = TSQLExpressionConstant::Create(Context());
        constant->AddNumber(AText);
        return constant;
    }
    // A database object name from its written parts, leftmost first.
    std::unique_ptr<TSQLDatabaseObject> Obj(std::initializer_list<const char*> AParts) {
        auto name = TSQLDatabaseObject::Create(Context());
        for (const char* part : AParts)
            name->AddName(QString::fromLatin1(part), false);
        return name;
    }

    // The node writes AExpected; so do its clone in this and in the other context,
    // and a node of its class assigned from it.
    void ExpectTextAndCopies(TastNode* ANode, const QString& AExpected) {
        EXPECT_EQ(Text(ANode), AExpected);
        auto clone = qvAstDowncast<TastNode>(ANode->TastNodeBase::Clone(Context()));
        EXPECT_EQ(clone->ClassInfo(), ANode->ClassInfo());
        EXPECT_EQ(Text(clone.get()), AExpected);
        auto assigned = qvAstDowncast<TastNode>(ANode->ClassInfo()->NewInstance(Context()));
        assigned->Assign(ANode);
        EXPECT_EQ(Text(assigned.get()), AExpected);
        auto other = qvAstDowncast<TastNode>(ANode->TastNodeBase::Clone(OtherContext()));
        EXPECT_EQ(other->SQLContext(), OtherContext());
    }

private:
    std::unique_ptr<TStatementTestProvider> fProvider = std::make_unique<TStatementTestProvider>();
    std::unique_ptr<TStatementTestProvider> fOtherProvider =
        std::make_unique<TStatementTestProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvBaseSQLContext> fOtherContext = std::make_unique<TqvBaseSQLContext>();
    TSQLBuilderFast fBuilder;
};
