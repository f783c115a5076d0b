#include "expression_test_fixture.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"

namespace {

// A dialect with two built-in functions.
class TBuiltinsProvider : public TIdentifierProvider {
public:
    void GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const override {
        Names->AddBuiltin("Abs");
        Names->AddBuiltin("Now");
    }
};

// An extender of qualified names that marks the name it writes.
class TMarkedName : public TastExtender {
    QV_AST_CLASS(TMarkedName)

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override {
        ANode->BuildSQLDirect(ABuilder, AFormat);
        ABuilder->WriteSymbol("!");
    }

protected:
    using TastExtender::TastExtender;
};

} // namespace

QV_AST_CLASS_IMPL(TMarkedName, TastExtender)

namespace {

class FunctionNameTest : public ExpressionTest {
protected:
    FunctionNameTest() { Context()->SetSyntaxProvider(&fDialect); }
    ~FunctionNameTest() override { Context()->SetSyntaxProvider(Provider()); }

    // A call of AName (written parts, leftmost first) with the argument a.
    template <class TName = TSQLQualifiedName>
    std::unique_ptr<TSQLExpressionFunction> Call(const QStringList& AName) {
        auto name = TName::Create(Context());
        for (const QString& part : AName)
            name->AddName(part, false);
        auto call = TSQLExpressionFunction::Create(Context());
        call->SetName(std::move(name));
        auto params = TastNodeWithList::Create(Context());
        params->Add(Id("a"));
        call->SetParams(std::move(params));
        return call;
    }

    TBuiltinsProvider fDialect;
};

// A name in the dialect's list of built-in functions is written in the list's spelling,
// as a built-in; any other name as it stands.
TEST_F(FunctionNameTest, BuiltinNamesAreWrittenInTheListsSpelling) {
    EXPECT_EQ(Sql(Call({"abs"}).get()), "Abs(a)");
    EXPECT_EQ(Sql(Call({"NOW"}).get()), "Now(a)");
    EXPECT_EQ(Sql(Call<TSQLDatabaseObject>({"abs"}).get()), "Abs(a)");
    EXPECT_EQ(Sql(Call({"s", "abs"}).get()), "s.abs(a)");
    EXPECT_EQ(Sql(Call({"absolute"}).get()), "absolute(a)");
    auto linked = Call({"abs"});
    auto link = TSQLQualifiedName::Create(Context());
    link->AddName("l", false);
    linked->Name()->SetDBLink(std::move(link));
    EXPECT_EQ(Sql(linked.get()), "abs@l(a)");

    Builder()->SetBuiltinFormat(abfUpperCase);
    EXPECT_EQ(Sql(Call({"abs"}).get()), "ABS(a)");
    EXPECT_EQ(Sql(Call({"absolute"}).get()), "absolute(a)");
    Builder()->SetBuiltinFormat(abfPascalCase);
}

TEST_F(FunctionNameTest, ADialectsExtenderOfNamesWritesTheBuiltinName) {
    fDialect.RegisterExtender(TSQLQualifiedName::StaticClassInfo(), TMarkedName::StaticClassInfo());
    EXPECT_EQ(Sql(Call({"abs"}).get()), "Abs!(a)");
    EXPECT_EQ(Sql(Call({"f"}).get()), "f!(a)");
}

} // namespace
