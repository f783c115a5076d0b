#include "core/sql/ast/expressions/operators.h"

#include "core/sql/ast/node.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"

QV_AST_CLASS_IMPL(TSQLOperator, TastNode)
QV_AST_CLASS_IMPL(TSQLExpressionOperation, TSQLExpressionExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionOperationExpression, TSQLExpressionOperation)
QV_AST_CLASS_IMPL(TSQLExpressionOperator, TSQLExpressionOperation)
QV_AST_CLASS_IMPL(TSQLExpressionOperatorPrefix, TSQLExpressionOperator)
QV_AST_CLASS_IMPL(TSQLExpressionOperatorPrefixWithSpace, TSQLExpressionOperator)
QV_AST_CLASS_IMPL(TSQLExpressionOperatorPostfix, TSQLExpressionOperator)
QV_AST_CLASS_IMPL(TSQLExpressionOperatorBinary, TSQLExpressionOperator)
QV_AST_CLASS_IMPL(TSQLExpressionIsNullOp, TSQLExpressionOperation)
QV_AST_CLASS_IMPL(TSQLExpressionNotNull, TSQLExpressionOperation)
QV_AST_CLASS_IMPL(TSQLExpressionLogicalOperation, TSQLExpressionOperation)

// ---- TSQLOperator ----

std::unique_ptr<TSQLOperator> TSQLOperator::Create(TqvBaseSQLContext* ASQLContext,
                                                   const QString& AOperatorName) {
    return TastNodeFactory::New<TSQLOperator>(ASQLContext, AOperatorName);
}

void TSQLOperator::ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                     const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLOperator>(ASource))
        fOperatorName = source->fOperatorName;
}

void TSQLOperator::BuildSQLDirect(TSQLBuilder* ABuilder,
                                  const TSQLBuilderSelectFormat* /*AFormat*/) {
    ABuilder->WriteSymbol(fOperatorName);
}

// ---- TSQLExpressionOperation ----

void TSQLExpressionOperation::RemoveLExpression(const TSQLExpressionItem* E) {
    RemoveOwnLExpression(E);
}

void TSQLExpressionOperation::RestoreLExpression(const TSQLExpressionItem* E) {
    RestoreOwnLExpression(E);
}

std::unique_ptr<TSQLExpressionItem>
TSQLExpressionOperation::DoFindExpressionItem(std::unique_ptr<TSQLExpressionItem> ASelf,
                                              TSQLExpressionItem*& ALeft) {
    return FindOwnLExpression(std::move(ASelf), ALeft);
}

// ---- TSQLExpressionOperationExpression ----

std::unique_ptr<TSQLExpressionOperationExpression>
TSQLExpressionOperationExpression::Create(TqvBaseSQLContext* ASQLContext,
                                          std::unique_ptr<TSQLExpressionItem> ALExpression,
                                          std::unique_ptr<TSQLExpressionItem> ARExpression) {
    std::unique_ptr<TSQLExpressionOperationExpression> node = Create(ASQLContext);
    node->SetLExpression(std::move(ALExpression));
    node->SetRExpression(std::move(ARExpression));
    return node;
}

// ---- TSQLExpressionOperator ----

std::unique_ptr<TSQLExpressionOperator>
TSQLExpressionOperator::Create(TqvBaseSQLContext* ASQLContext,
                               std::unique_ptr<TSQLExpressionItem> ALExpression,
                               const QString& AOperatorName) {
    return Make<TSQLExpressionOperator>(ASQLContext, std::move(ALExpression),
                                        TSQLOperator::Create(ASQLContext, AOperatorName));
}

std::unique_ptr<TSQLExpressionOperator>
TSQLExpressionOperator::Create(TqvBaseSQLContext* ASQLContext, const QString& AOperatorName) {
    return Create(ASQLContext, nullptr, AOperatorName);
}

std::unique_ptr<TSQLExpressionOperator>
TSQLExpressionOperator::Create(TqvBaseSQLContext* ASQLContext,
                               std::unique_ptr<TSQLExpressionItem> ALExpression,
                               std::unique_ptr<TSQLOperator> AOperatorObj) {
    return Make<TSQLExpressionOperator>(ASQLContext, std::move(ALExpression),
                                        std::move(AOperatorObj));
}

QString TSQLExpressionOperator::OperatorName() const {
    return fOperatorObj ? fOperatorObj->OperatorName() : QString();
}

// ---- prefix and postfix operators ----

namespace {

enum class TOperandEdge { First, Last };

// How far down an operand is searched for the character it starts or ends with.
constexpr int kMaxOperandEdgeSteps = 16;

// True for a character that a scanner may read as part of an operator written right
// against it: anything but a letter, digit, blank, quote, bracket, dot or underscore
// ("- ?" written "-?" reads as one operator in PostgreSQL).
bool MayJoinOperator(QChar AChar) {
    static const QString kApart = QStringLiteral("_.'\"`()[]{}");
    return !AChar.isLetterOrNumber() && !AChar.isSpace() && !kApart.contains(AChar);
}

// True when an operand's character written right against an operator's character may be
// read with it as one token: a character that continues operators, or a digit or dot
// beside a dot (PostgreSQL's prefix ". 3" written ".3" reads as the number .3).
bool MayJoin(QChar AOperatorChar, QChar AOperandChar) {
    return MayJoinOperator(AOperandChar) ||
           (AOperatorChar == u'.' && (AOperandChar.isDigit() || AOperandChar == u'.'));
}

// True when the text's first (or last) character may join the operator's character
// written against it.
bool EdgeMayJoin(const QString& AText, bool AFirst, QChar AOperatorChar) {
    return !AText.isEmpty() && MayJoin(AOperatorChar, AFirst ? AText.front() : AText.back());
}

// True when the operand may be written starting (or ending) with a character that
// would join the operator's character written against it. A nested prefix operator
// writes a blank before itself; an operand not known within a few steps is taken to join.
bool OperandMayJoinOperator(TastNodeBase* AOperand, TOperandEdge AEdge, QChar AOperatorChar) {
    const bool first = AEdge == TOperandEdge::First;
    TastNodeBase* node = AOperand;
    TastNodeBaseList children;
    for (int step = 0; node && step < kMaxOperandEdgeSteps; ++step) {
        if (qvAstCast<TSQLExpressionOperatorPrefix>(node) ||
            qvAstCast<TSQLExpressionOperatorPrefixWithSpace>(node)) {
            if (first)
                return false;
            node = static_cast<TSQLExpressionOperator*>(node)->LExpression();
            continue;
        }
        if (const auto* token = qvAstCast<TastToken>(node))
            return EdgeMayJoin(token->Token(), first, AOperatorChar);
        if (const auto* op = qvAstCast<TSQLOperator>(node))
            return EdgeMayJoin(op->OperatorName(), first, AOperatorChar);
        children.clear();
        node->GetMyChildren(children);
        // A dialect's extender holds extra clauses, not the operand's text.
        const auto* owner = qvAstCast<TastNode>(node);
        std::erase(children, owner ? owner->Extender() : nullptr);
        node = children.empty() ? nullptr : (first ? children.front() : children.back());
    }
    return true;
}

} // namespace

void TSQLExpressionOperatorPrefix::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat* AFormat) {
    if (OperatorObj()) {
        ABuilder->Space(kqvBreakInPart);
        OperatorObj()->BuildSQL(ABuilder, AFormat);
        const QString& name = OperatorObj()->OperatorName();
        if (StartsNames(name) ||
            (!name.isEmpty() &&
             OperandMayJoinOperator(LExpression(), TOperandEdge::First, name.back())))
            ABuilder->Space(kqvBreakInPart);
    }
    BuildSQLExpression(ABuilder, AFormat);
}

// Where the dialect's names may start with the operator ("~x" is a name in the universal
// dialect, "@x" a variable in PostgreSQL), an operand written against it would be read
// back as part of one name.
bool TSQLExpressionOperatorPrefix::StartsNames(const QString& AOperator) const {
    TqvBaseSQLContext* context = SQLContext();
    return !AOperator.isEmpty() && context && context->SyntaxProvider() &&
           (context->SyntaxProvider()->ReadsOperatorAndNameAsOne(AOperator) ||
            context->IsValidIdent(AOperator + QLatin1Char('x')));
}

void TSQLExpressionOperatorPrefixWithSpace::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                           const TSQLBuilderSelectFormat* AFormat) {
    if (OperatorObj()) {
        ABuilder->Space(kqvBreakInPart);
        OperatorObj()->BuildSQL(ABuilder, AFormat);
        ABuilder->Space(kqvBreakInPart);
    }
    BuildSQLExpression(ABuilder, AFormat);
}

void TSQLExpressionOperatorPostfix::BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                                                         const TSQLBuilderSelectFormat* AFormat) {
    const QString name = OperatorObj() ? OperatorObj()->OperatorName() : QString();
    if (!name.isEmpty() && OperandMayJoinOperator(LExpression(), TOperandEdge::Last, name.front()))
        ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(OperatorObj(), ABuilder, AFormat, false);
}

// ---- TSQLExpressionOperatorBinary ----

std::unique_ptr<TSQLExpressionOperatorBinary> TSQLExpressionOperatorBinary::Create(
    TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> ALExpression,
    std::unique_ptr<TSQLOperator> AOperatorObj, std::unique_ptr<TSQLExpressionItem> ARExpression) {
    std::unique_ptr<TSQLExpressionOperatorBinary> node = Make<TSQLExpressionOperatorBinary>(
        ASQLContext, std::move(ALExpression), std::move(AOperatorObj));
    // Parsers give the right operand later: a new node's field is empty already.
    if (ARExpression)
        node->SetRExpression(std::move(ARExpression));
    return node;
}

std::unique_ptr<TSQLExpressionOperatorBinary>
TSQLExpressionOperatorBinary::Create(TqvBaseSQLContext* ASQLContext, const QString& AOperatorName) {
    return Create(ASQLContext, nullptr, AOperatorName);
}

std::unique_ptr<TSQLExpressionOperatorBinary>
TSQLExpressionOperatorBinary::Create(TqvBaseSQLContext* ASQLContext,
                                     std::unique_ptr<TSQLExpressionItem> ALExpression,
                                     const QString& AOperatorName) {
    return Create(ASQLContext, std::move(ALExpression),
                  TSQLOperator::Create(ASQLContext, AOperatorName));
}

bool TSQLExpressionOperatorBinary::IsLogical() const {
    return OperatorObj() && SQLContext()->ComparisonOperators().contains(OperatorName());
}

void TSQLExpressionOperatorBinary::RestoreLExpression(const TSQLExpressionItem* E) {
    TSQLExpressionOperator::RestoreLExpression(E);
    if (fRExpression)
        fRExpression->RestoreLExpression(E);
}

void TSQLExpressionOperatorBinary::BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                                                        const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(OperatorObj(), ABuilder, AFormat, false);
    ABuilder->Space(kqvBreakInList);
    BuildSQLChild(fRExpression.get(), ABuilder, AFormat, false);
}

// ---- IsNull / NotNull operators ----

void TSQLExpressionIsNullOp::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLExpression(ABuilder, AFormat);
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("IsNull"));
}

void TSQLExpressionNotNull::BuildSQLDirect(TSQLBuilder* ABuilder,
                                           const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLExpression(ABuilder, AFormat);
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("NotNull"));
}
