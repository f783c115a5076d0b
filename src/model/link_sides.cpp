// The sides of a link: which keeps all its rows, written as the owner's join kind for a
// link in FROM, and as outer-join marks (+) or starred comparisons (*=, =*) for a link
// in WHERE where the dialect has them.

#include "model/link.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource.h"
#include "model/tree_operations.h"

namespace {

TqvFromSourcesList SourcesOf(TSQLExpressionItem* AExpression) {
    TqvFromSourcesList sources;
    // No expression gives an empty list, which IsWhereSideOuter relies on when the operator is
    // neither *= nor =*.
    if (AExpression)
        qvGetReferencedDatasourcesRecursive(AExpression, sources);
    return sources;
}

TqvQueryBuilderLinkSideType SideType(bool AOuter) {
    return AOuter ? ltOuter : ltInner;
}

} // namespace

void TqvLink::SetSideTypesInternal(TqvQueryBuilderLinkSideType ALeft,
                                   TqvQueryBuilderLinkSideType ARight) {
    fLeftType = ALeft;
    fRightType = ARight;
}

// ---- computing the sides ----

void TqvLink::CalcLeftType() {
    // For A LEFT JOIN B owned by B, the left side A becomes outer and B stays inner. A missing
    // owner, or one without a join kind, counts as inner.
    if (fPlace == lpFrom) {
        TSQLJoinKind* kind = fDatasourceOwner ? fDatasourceOwner->JoinKind() : nullptr;
        fLeftType = SideType(kind && kind->IsLeftOuter());
    } else {
        fLeftType = SideType(IsWhereSideOuter(true));
    }
}

void TqvLink::CalcRightType() {
    if (fPlace == lpFrom) {
        TSQLJoinKind* kind = fDatasourceOwner ? fDatasourceOwner->JoinKind() : nullptr;
        fRightType = SideType(kind && kind->IsRightOuter());
    } else {
        fRightType = SideType(IsWhereSideOuter(false));
    }
}

bool TqvLink::IsWhereSideOuter(bool ALeft) const {
    // A mark (+) on a column of the other side keeps all rows of this side: for the
    // left side the marked column lies in the owner, for the right side outside it.
    TqvColumnsList columns;
    qvGetReferencedColumnsRecursive(astLinkExpression.get(), columns);
    // For a.id = b.id(+) owned by b, the marked column lies in the owner, so the test holds for
    // ALeft true and fails for false: a keeps all its rows and b does not.
    for (TSQLObjectColumn* column : std::as_const(columns)) {
        TqvDatasourceBase* datasource = qvDatasourceOfSource(column->Datasource());
        if (column->OuterJoin() && datasource && fDatasourceOwner &&
            fDatasourceOwner->ContainsDatasource(datasource, true) == ALeft)
            return true;
    }
    TSQLExpressionOperatorBinary* comparison =
        BinaryOperatorWithinBrackets(astLinkExpression.get());
    TqvDatasource* side = ALeft ? fLeftDatasource : fRightDatasource;
    if (!comparison || !side)
        return false;
    // The star stands beside the operand that keeps its rows, and that operand can be on either
    // side of the link: a.id *= b.id and b.id =* a.id both make a outer. With another operator
    // operand stays null and the answer is false.
    const QString name = comparison->OperatorName();
    TSQLExpressionItem* operand = nullptr;
    if (name == QStringLiteral("*="))
        operand = comparison->LExpression();
    else if (name == QStringLiteral("=*"))
        operand = comparison->RExpression();
    const TqvFromSourcesList sources = SourcesOf(operand);
    // An operand that draws on several datasources, or on none, cannot be assigned to one side.
    return sources.size() == 1 && sources.first() == side->FromSource();
}

bool TqvLink::IsSupportOuterJoins() const {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (!provider)
        return false;
    // These dialects can express an outer join whatever the condition is, while the starred form
    // below needs an equality to put its star on.
    if (provider->IsSupportANSIJoins() || provider->IsSupportOracleJoins())
        return true;
    if (!provider->IsSupportTransactSQLJoins())
        return false;
    TSQLExpressionOperatorBinary* comparison =
        BinaryOperatorWithinBrackets(astLinkExpression.get());
    if (!comparison)
        return false;
    const QString name = comparison->OperatorName();
    return name == QStringLiteral("=") || name == QStringLiteral("*=") ||
           name == QStringLiteral("=*");
}

// ---- setting the sides ----

void TqvLink::SetJoinKindClass(const TastClassInfo* AJoinKindClass) {
    // The join kind of a link in FROM belongs to its owner and is changed there; no mark in the
    // condition is touched.
    if (fPlace != lpWhere) {
        if (fDatasourceOwner)
            fDatasourceOwner->SetJoinKindClass(AJoinKindClass);
        return;
    }
    // A link among the WHERE conditions that is not simple stays unchanged, and a null class makes
    // a simple one inner on both sides.
    if (!fSimple)
        return;
    bool leftOuter = false;
    bool rightOuter = false;
    if (AJoinKindClass) {
        // A temporary instance is made from the class just to ask which sides it keeps.
        const std::unique_ptr<TSQLJoinKind> kind =
            qvAstDowncast<TSQLJoinKind>(AJoinKindClass->NewInstance(SQLContext()));
        leftOuter = kind->IsLeftOuter();
        rightOuter = kind->IsRightOuter();
    }
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    {
        TqvModelUpdateScope update(this, QStringLiteral("SetJoinKindClass"));
        // When a dialect supports both notations, the (+) marks win.
        if (provider && provider->IsSupportOracleJoins()) {
            SetOracleSides(leftOuter, rightOuter);
        } else if (provider && provider->IsSupportTransactSQLJoins()) {
            SetTransactSQLSides(leftOuter, rightOuter);
        } else {
            // With neither notation available, stars and marks left in the condition are removed.
            SetSideTypesInternal(ltInner, ltInner);
            SetTransactSQLOuterMark(false, fLeftDatasource);
            SetTransactSQLOuterMark(false, fRightDatasource);
            SetOuterJoinMarks(fLeftDatasource, false);
            SetOuterJoinMarks(fRightDatasource, false);
        }
        NotifySQLUpdated();
    }
    // Runs after the update scope above has closed.
    RefreshLine();
}

void TqvLink::SetOracleSides(bool ALeftOuter, bool ARightOuter) {
    // The mark goes on the columns of the side whose missing rows are filled in.
    const bool left = ALeftOuter && LeftTypeSupportOuter();
    const bool right = ARightOuter && RightTypeSupportOuter();
    SetSideTypesInternal(SideType(left), SideType(right));
    // Both calls are needed because false also clears an old mark: changing a.id = b.id(+) from
    // left to right outer yields a.id(+) = b.id.
    SetOuterJoinMarks(fLeftDatasource, right);
    SetOuterJoinMarks(fRightDatasource, left);
}

void TqvLink::SetTransactSQLSides(bool ALeftOuter, bool ARightOuter) {
    // The types are stored before the stars are written because the two calls below read them
    // back.
    SetSideTypesInternal(SideType(ALeftOuter && LeftTypeSupportOuter()),
                         SideType(ARightOuter && RightTypeSupportOuter()));
    SetTransactSQLOuterMark(fLeftType == ltOuter, fLeftDatasource);
    SetTransactSQLOuterMark(fRightType == ltOuter, fRightDatasource);
}

void TqvLink::SetOuterJoinMarks(const TqvDatasource* ADatasource, bool AValue) {
    if (!ADatasource || !astLinkExpression)
        return;
    TqvColumnsList columns;
    qvGetReferencedColumnsRecursive(astLinkExpression.get(), columns);
    for (TSQLObjectColumn* column : std::as_const(columns))
        if (qvDatasourceOfSource(column->Datasource()) == ADatasource)
            column->SetOuterJoin(AValue);
}

void TqvLink::SetTransactSQLOuterMark(bool AOuter, const TqvDatasource* ADatasource) {
    TSQLExpressionOperatorBinary* comparison =
        BinaryOperatorWithinBrackets(astLinkExpression.get());
    if (!ADatasource || !comparison || !comparison->LExpression() || !comparison->OperatorObj())
        return;
    QString name = comparison->OperatorName();
    if (name.isEmpty())
        return;
    const TSQLFromSource* source = ADatasource->FromSource();
    const auto star = QLatin1Char('*');
    // The operand that mentions the datasource decides which end of the operator changes. Going
    // from left to right outer on a.id *= b.id, the call for a strips the star to leave =, and the
    // call for b appends one, giving =*. The prefix and suffix tests keep a star from being
    // doubled.
    if (SourcesOf(comparison->LExpression()).contains(source)) {
        if (AOuter && !name.startsWith(star))
            name.prepend(star);
        else if (!AOuter && name.startsWith(star))
            name.remove(0, 1);
    }
    if (SourcesOf(comparison->RExpression()).contains(source)) {
        if (AOuter && !name.endsWith(star))
            name.append(star);
        else if (!AOuter && name.endsWith(star))
            name.chop(1);
    }
    comparison->OperatorObj()->SetOperatorName(name);
}

namespace {

// The join kind that keeps all rows of the sides marked outer.
const TastClassInfo* JoinKindClassFor(bool ALeftOuter, bool ARightOuter) {
    if (ALeftOuter)
        return ARightOuter ? TSQLJoinKindFull::StaticClassInfo()
                           : TSQLJoinKindLeft::StaticClassInfo();
    return ARightOuter ? TSQLJoinKindRight::StaticClassInfo()
                       : TSQLJoinKindInner::StaticClassInfo();
}

} // namespace

void TqvLink::SetLeftType(TqvQueryBuilderLinkSideType AValue) {
    // The other side keeps its current type, so making the left side outer while the right is
    // already outer asks for a full join.
    SetJoinKindClass(JoinKindClassFor(AValue == ltOuter, fRightType == ltOuter));
}

void TqvLink::SetRightType(TqvQueryBuilderLinkSideType AValue) {
    SetJoinKindClass(JoinKindClassFor(fLeftType == ltOuter, AValue == ltOuter));
}

void TqvLink::SetDefaultLinkType(TqvQueryBuilderDefaultLinkType ALinkType) {
    const bool leftOuter = ALinkType == dltRight || ALinkType == dltFull;
    const bool rightOuter = ALinkType == dltLeft || ALinkType == dltFull;
    // The change runs in two steps, and each setter reads the stored type of the other side: the
    // second call builds on the left type the first leaves behind.
    SetLeftType(SideType(leftOuter));
    SetRightType(SideType(rightOuter));
}
