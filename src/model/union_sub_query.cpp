#include "model/union_sub_query.h"
#include "model/control_interface_cast.h"

#include "core/sql/ast/statements/select_statement.h"
#include "model/first_error.h"
#include "model/select_list.h"
#include "model/sub_query.h"
#include "platform/runtime/exceptions.h"

TqvUnionSubQuery::TqvUnionSubQuery(TqvQueryBuilderControlOwner* AOwner,
                                   IqvQueryBuilder* AQueryBuilder)
    : TqvQueryBase(AOwner, AQueryBuilder) {
    TqvSubQuery* root = RootQuery();
    QV_ASSERT_MSG(root != nullptr, "A union sub-query is created inside a sub-query");
    fSelectList = new TqvSelectList(this, AQueryBuilder);
    try {
        if (!root->ActiveUnionSubquery())
            root->SetActiveUnionSubquery(this);
        root->AddPlainUnionSubQuery(this);
    } catch (...) {
        root->ActiveUnionSubQueryFreed(this);
        root->RemovePlainUnionSubQuery(this);
        throw;
    }
}

TqvUnionSubQuery* TqvUnionSubQuery::NextActiveAfterRemoval() const {
    const QList<TqvUnionSubQuery*>& parts = RootQuery()->PlainUnionSubQueries();
    if (parts.size() <= 1)
        return nullptr;
    const int index = int(parts.indexOf(const_cast<TqvUnionSubQuery*>(this)));
    if (index < 0)
        return RootQuery()->ActiveUnionSubquery() == this ? nullptr
                                                          : RootQuery()->ActiveUnionSubquery();
    if (index + 1 < int(parts.size()))
        return parts[index + 1];
    return parts[index - 1];
}

void TqvUnionSubQuery::Destroy() {
    TqvFirstError errors;
    TqvSubQuery* root = RootQuery();
    if (Owner() && !Owner()->IsDestroying())
        errors.Run([this, root] {
            root->SetActiveUnionSubquery(NextActiveAfterRemoval());
            root->Remove(this);
        });
    if (!root->IsDestroying())
        root->RemovePlainUnionSubQuery(this);
    // The root forgets this part as its active one even when the host vetoed a change.
    errors.Run([this, root] { root->ActiveUnionSubQueryFreed(this); });
    errors.Run([this] { TqvQueryBase::Destroy(); });
    errors.Rethrow();
}

TSQLSubQuerySelectExpression* TqvUnionSubQuery::UnionSubQueryAST() const {
    return static_cast<TSQLSubQuerySelectExpression*>(QueryBaseAST());
}

void TqvUnionSubQuery::LoadFromAST(std::unique_ptr<TSQLSubQueryExpression> astQuery) {
    TqvQueryBase::LoadFromAST(qvAstDowncast<TSQLSubQuerySelectExpression>(std::move(astQuery)));
    TqvModelUpdateScope update(this, QStringLiteral("LoadFromAST"));
    // Every sub-select of the SELECT stands for a sub-query owned by this part until the
    // datasources and select items that hold them take them over.
    LoadSubQueriesFromAST(UnionSubQueryAST());
    NotifySQLUpdated();
}

std::unique_ptr<TastNode> TqvUnionSubQuery::BuildResultAST() {
    TSQLSubQuerySelectExpression* node = UnionSubQueryAST();
    return node ? node->Clone(SQLContext()) : nullptr;
}

std::unique_ptr<TSQLSubQuerySelectExpression> TqvUnionSubQuery::ResultQueryAST() {
    return qvAstDowncast<TSQLSubQuerySelectExpression>(ResultAST());
}

IqvUnionSubQueryControl* TqvUnionSubQuery::IUnionPage() const {
    return qvControlInterface<IqvUnionSubQueryControl>(UnionPage());
}

IqvUnionSubQueryNavButtonControl* TqvUnionSubQuery::IUnionButton() const {
    return qvControlInterface<IqvUnionSubQueryNavButtonControl>(UnionButton());
}

QObject* TqvUnionSubQuery::CreateControlAt(int i) {
    return CreateControlOfKind(i, {ckUnionSubQueryTabSheet, ckUnionButton, ckUnionOperator});
}
