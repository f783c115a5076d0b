/*
 * Writes the SQL text of the small expression nodes and builds constants out of tokens. A node's
 * BuildSQLDirect sends fixed punctuation straight to the builder and hands its children to
 * BuildSQLChild, passing AFormat on. Field selections and method calls implement
 * BuildSQLAfterOperand instead, which adds only what follows the left operand. A constant is
 * filled through its Add methods or their chaining forms and written back in the same order. Nodes
 * with data besides their children copy it in ConditionalAssign, so that clones keep it.
 */
#include "core/sql/ast/expressions/simple_expressions.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/layout_nodes.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"

#include <utility>

// The second argument repeats the base class that the class has in the header; change both
// together.
QV_AST_CLASS_IMPL(TSQLExpressionConstant, TSQLExpressionItemWithList)
QV_AST_CLASS_IMPL(TSQLExpressionVariable, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionParameter, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionSelect, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionTableRow, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionFieldSelection, TSQLExpressionExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionMethodCall, TSQLExpressionExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionFulltextSearchItem, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionNodesList, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionExpressionsList, TSQLExpressionItem)

// ---- TSQLExpressionConstant ----

void TSQLExpressionConstant::AddSpace(int ANewLineIndex) {
    // BuildSQLDirect puts nothing between items, so a space node is the way to get a blank inside
    // a constant.
    Add(TastNodeSpace::Create(SQLContext(), ANewLineIndex));
}

// The typed Add methods all end here. A requested space becomes an item of its own: AddNumber("1",
// true) on an empty constant leaves Count() at 2, the space first and the number last.
// EndsWithNumber relies on the token coming after its space.
void TSQLExpressionConstant::AddNode(std::unique_ptr<TastNode> ANode, bool ASpaceBefore,
                                     int ANewLineIndex) {
    if (ASpaceBefore)
        AddSpace(ANewLineIndex);
    // The constant takes the node over; the caller's pointer is null afterwards.
    Add(std::move(ANode));
}

void TSQLExpressionConstant::AddKeyword(const QString& AText, bool ASpaceBefore,
                                        int ANewLineIndex) {
    AddNode(TastTokenKeyword::Create(SQLContext(), AText), ASpaceBefore, ANewLineIndex);
}

void TSQLExpressionConstant::AddBuiltin(const QString& AText, bool ASpaceBefore,
                                        int ANewLineIndex) {
    AddNode(TastTokenBuiltin::Create(SQLContext(), AText), ASpaceBefore, ANewLineIndex);
}

void TSQLExpressionConstant::AddIdentifier(const QString& AText, bool ASpaceBefore,
                                           int ANewLineIndex) {
    AddNode(TastTokenIdentifier::Create(SQLContext(), AText, false), ASpaceBefore, ANewLineIndex);
}

void TSQLExpressionConstant::AddSymbol(const QString& AText, bool ASpaceBefore, int ANewLineIndex) {
    AddNode(TastTokenSymbol::Create(SQLContext(), AText), ASpaceBefore, ANewLineIndex);
}

void TSQLExpressionConstant::AddNumber(const QString& AText, bool ASpaceBefore, int ANewLineIndex) {
    // The class of the token matters beyond its text: EndsWithNumber looks for TastTokenNumber, so
    // digits added as a symbol would not get the blank that a method call needs before its dot.
    AddNode(TastTokenNumber::Create(SQLContext(), AText), ASpaceBefore, ANewLineIndex);
}

void TSQLExpressionConstant::AddString(const QString& AText, bool ASpaceBefore, int ANewLineIndex) {
    AddNode(TastTokenString::Create(SQLContext(), AText), ASpaceBefore, ANewLineIndex);
}

// Returning the constant itself lets calls be strung together:
// Keyword("DATE").Space(2).String_(text) leaves three items, the middle one a space node. The
// reference is good only as long as the constant lives.
TSQLExpressionConstant& TSQLExpressionConstant::Space(int ANewLineIndex) {
    AddSpace(ANewLineIndex);
    return *this;
}

TSQLExpressionConstant& TSQLExpressionConstant::Node(std::unique_ptr<TastNode> ANode) {
    // The default arguments apply here, so no space is added; call Space first where one is
    // wanted.
    AddNode(std::move(ANode));
    return *this;
}

TSQLExpressionConstant& TSQLExpressionConstant::Keyword(const QString& AText) {
    AddKeyword(AText);
    return *this;
}

TSQLExpressionConstant& TSQLExpressionConstant::Builtin(const QString& AText) {
    AddBuiltin(AText);
    return *this;
}

TSQLExpressionConstant& TSQLExpressionConstant::Identifier(const QString& AText) {
    AddIdentifier(AText);
    return *this;
}

TSQLExpressionConstant& TSQLExpressionConstant::Symbol(const QString& AText) {
    AddSymbol(AText);
    return *this;
}

TSQLExpressionConstant& TSQLExpressionConstant::Number(const QString& AText) {
    AddNumber(AText);
    return *this;
}

TSQLExpressionConstant& TSQLExpressionConstant::String_(const QString& AText) {
    AddString(AText);
    return *this;
}

void TSQLExpressionConstant::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    // An empty constant writes nothing.
    for (int i = 0; i < Count(); ++i)
        BuildSQLChild(GetItems(i), ABuilder, AFormat, false);
}

// ---- TSQLExpressionVariable ----

void TSQLExpressionVariable::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    // The marker is not part of the Variable token, so the token must hold the name without it.
    ABuilder->WriteSymbol(QStringLiteral("@@"));
    BuildSQLChild(fVariable.get(), ABuilder, AFormat, false);
}

// ---- TSQLExpressionParameter ----

std::unique_ptr<TSQLExpressionParameter>
TSQLExpressionParameter::Create(TqvBaseSQLContext* ASQLContext,
                                std::unique_ptr<TastTokenIdentifier> AName) {
    // Only the name is set here. Symbol and Value stay as the plain Create leaves them, so a
    // caller that wants a marker before the name sets Symbol itself.
    std::unique_ptr<TSQLExpressionParameter> node = Create(ASQLContext);
    node->SetName(std::move(AName));
    return node;
}

// Copies the plain data that is not held in child nodes. A source of another class gets no further
// than the base call and leaves these fields as they were. A data field added to the class has to
// be added here too, or clones lose it.
void TSQLExpressionParameter::ConditionalAssign(const TastNodeBase* ASource,
                                                const TastCloneFilter& AFilter,
                                                const TastCloneMapping& AMapping) {
    TSQLExpressionItem::ConditionalAssign(ASource, AFilter, AMapping);
    const auto* source = qvAstCast<TSQLExpressionParameter>(ASource);
    if (!source)
        return;
    fCompareOperator = source->fCompareOperator;
    fComparedField = source->fComparedField;
    fComparedObject = source->fComparedObject;
    // Only the pointer is copied, so the clone refers to the same metadata object, which must
    // outlive both.
    fMetadataObject = source->fMetadataObject;
    // Goes through the setter instead of a plain assignment, so that qvFieldCopyIn works with the
    // context of this node and not with that of the source.
    SetMetadataField(source->fMetadataField);
    // The number holds until a fix-up pass visits the clone and sets its group anew.
    fGroup = source->fGroup;
}

void TSQLExpressionParameter::SetMetadataField(std::shared_ptr<const TqvMetadataField> AValue) {
    fMetadataField = qvFieldCopyIn(std::move(AValue), SQLContext());
}

void TSQLExpressionParameter::BuildSQLDirect(TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat* AFormat) {
    // A value wins over symbol and name, which stay in the tree unwritten. With symbol ":" and
    // name "id" the text is ":id"; once Value holds the number 5 it is "5".
    if (fValue) {
        BuildSQLChild(fValue.get(), ABuilder, AFormat, false);
        return;
    }
    BuildSQLChild(fSymbol.get(), ABuilder, AFormat, false);
    BuildSQLChild(fName.get(), ABuilder, AFormat, false);
}

// ---- TSQLExpressionSelect ----

void TSQLExpressionSelect::BuildSQLDirect(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    // The sub-query is laid out by the builder's own format for sub-queries in expressions, passed
    // beside the format of the surrounding query.
    BuildSQLSubQuery(fSubQuery.get(), ABuilder, AFormat, ABuilder->ExpressionsSubQueryFormat());
}

// ---- TSQLExpressionTableRow ----

void TSQLExpressionTableRow::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    // Without an object name nothing is written, not even a bare "*".
    if (fObjectName)
        qvBuildAllColumnsOf(fObjectName.get(), ABuilder, AFormat);
}

// ---- TSQLExpressionFieldSelection ----

void TSQLExpressionFieldSelection::BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                                                        const TSQLBuilderSelectFormat* AFormat) {
    // A missing field name is a valid state that means all fields, not an incomplete node.
    if (!fFieldName) {
        ABuilder->WriteSymbol(QStringLiteral(".*"));
        return;
    }
    ABuilder->WriteSymbol(QStringLiteral("."));
    BuildSQLChild(fFieldName.get(), ABuilder, AFormat, false);
}

// ---- TSQLExpressionMethodCall ----

namespace {

// Whether the operand is written ending with a number, which would take a dot written
// right after it as its decimal point.
bool EndsWithNumber(const TSQLExpressionItem* AOperand) {
    // Looks only at constants, and there only at the last item. A constant of the number 2 gives
    // true; the number followed by a space node gives false, since the blank is already there. The
    // Count() test keeps GetItems from being asked for index -1.
    const auto* constant = qvAstCast<TSQLExpressionConstant>(AOperand);
    return constant && constant->Count() > 0 &&
           qvAstCast<TastTokenNumber>(constant->GetItems(constant->Count() - 1)) != nullptr;
}

} // namespace

void TSQLExpressionMethodCall::BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    // "2 .m()" written "2.m()" would read as the number "2." and a call of m.
    if (EndsWithNumber(LExpression()))
        ABuilder->Space(kqvBreakInPart);
    // For the operand 2 the blank is already out, giving "2 .m()"; for a column c the text is
    // "c.m()".
    ABuilder->WriteSymbol(QStringLiteral("."));
    BuildSQLChild(fMethodCall.get(), ABuilder, AFormat, false);
}

// ---- TSQLExpressionFulltextSearchItem ----

void TSQLExpressionFulltextSearchItem::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                      const TSQLBuilderSelectFormat* AFormat) {
    // With the function name CONTAINS, no column and the string 'word', the calls below write
    // CONTAINS, "(", "*", "," and 'word', then ")".
    BuildSQLChild(fFunctionName.get(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral("("));
    // A null column stands for a search in all columns, so it must give "*" and not an empty
    // argument.
    if (fColumn)
        BuildSQLChild(fColumn.get(), ABuilder, AFormat, false);
    else
        ABuilder->WriteSymbol(QStringLiteral("*"));
    ABuilder->WriteSymbol(QStringLiteral(","));
    BuildSQLChild(fWhat.get(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// ---- TSQLExpressionNodesList ----

void TSQLExpressionNodesList::ConditionalAssign(const TastNodeBase* ASource,
                                                const TastCloneFilter& AFilter,
                                                const TastCloneMapping& AMapping) {
    // The flag is no child node, so it is copied by hand. A new clone without it would keep the
    // default false, and IsLogical would deny that it is a condition.
    TSQLExpressionItem::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLExpressionNodesList>(ASource))
        fLogical = source->fLogical;
}

void TSQLExpressionNodesList::BuildSQLDirect(TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fItems.get(), ABuilder, AFormat, false);
}

// ---- TSQLExpressionExpressionsList ----

void TSQLExpressionExpressionsList::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    // The brackets are written even without items, giving "()". The list is called through its
    // pointer, hence the null test.
    ABuilder->WriteSymbol(QStringLiteral("("));
    if (fItems)
        fItems->BuildSQL(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}
