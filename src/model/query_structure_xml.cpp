/*
 * Turns a parsed SELECT into XML by one walk over its syntax tree. For each node CreateParam opens
 * an element under the parent's element, or passes the parent's element on, and the returned
 * parameter carries that element to the node's children. NameChildren also records in the
 * parameter which element names some children shall get, and a child asks its parent's parameter
 * for its own name. Elements are appended as the walk reaches them, so the order of visits is the
 * order of the XML. One SQL builder, held by the creator, serves for all the SQL text.
 */
#include "model/query_structure_xml.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>

namespace {

// The cast is unchecked. It holds because CreateParam hands out no other parameter class; the null
// of the root stays null.
TqvQueryXMLCreatorParam* ParamOf(TqvObject* AParam) {
    return static_cast<TqvQueryXMLCreatorParam*>(AParam);
}

// The byte array from toUtf8 lives until the end of the statement, so the pointer to its data is
// good only for the set_value call.
void SetAttribute(IqvXMLDOMElement AElement, const char* AName, const QString& AValue) {
    AElement.append_attribute(AName).set_value(AValue.toUtf8().constData());
}

// A name without parts still counts as filled when its link has parts, so the test goes down the
// chain of links until it meets a null or a part.
bool IsEmptyName(const TSQLQualifiedName* AName) {
    return !AName || (AName->Count() == 0 && IsEmptyName(AName->DBLink()));
}

} // namespace

// ---- the parameter ----

void TqvQueryXMLCreatorParam::AddNodeName(const TastNodeBase* ANode, const QString& AName) {
    // The two lists run in parallel: the name at an index belongs to the node at the same index,
    // so both must grow together.
    fNodes.push_back(ANode);
    fNames.append(AName);
}

// Nodes are compared by address, and the first entry wins if one was added twice. OpenElement
// takes an empty answer as a reason to use its default name, WriteValueElement as a reason to
// write nothing.
QString TqvQueryXMLCreatorParam::GetNodeName(const TastNodeBase* ANode) const {
    const auto found = std::find(fNodes.begin(), fNodes.end(), ANode);
    return found == fNodes.end() ? QString() : fNames[found - fNodes.begin()];
}

// ---- the writer ----

void WriteQueryStructureXML(TSQLSelectStatement* AStatement, TSQLBuilderFast* ASQLBuilder,
                            IqvXMLDOMDocument& ADocument) {
    // The null parameter marks the root: OpenElement then attaches the element to the document
    // itself and adds the schema attributes.
    TqvQueryXMLCreator creator(ADocument, ASQLBuilder);
    creator.Visit(AStatement, nullptr);
}

TqvQueryXMLCreator::TqvQueryXMLCreator(IqvXMLDOMDocument& ADocument, TSQLBuilder* ASQLBuilder)
    : fDocument(ADocument)
    , fSQLBuilder(ASQLBuilder) {}

TastNodeBaseList TqvQueryXMLCreator::CreateChildrenList(TastNodeBase* ANode, TqvObject* AParam,
                                                        TastNodeBase* AParentNode,
                                                        TqvObject* AParentParam) {
    TastNodeBaseList children =
        TastNodeVisitor::CreateChildrenList(ANode, AParam, AParentNode, AParentParam);
    // A statement's ORDER BY comes after its union parts.
    auto* statement = qvAstCast<TSQLSubSelectStatement>(ANode);
    // Elements are written in the order of this list, so moving the child to its end moves its
    // element too: ORDER BY, part 1, part 2 becomes part 1, part 2, ORDER BY.
    if (statement && statement->OrderBy()) {
        const auto found = std::find(children.begin(), children.end(), statement->OrderBy());
        // A clause that the base list does not hold is not added here, so the move cannot make it
        // visited twice.
        if (found != children.end()) {
            children.erase(found);
            children.push_back(statement->OrderBy());
        }
    }
    return children;
}

// A missing node gives an empty text, which lets callers pass optional names without a test.
QString TqvQueryXMLCreator::Text(TastNode* ANode) {
    return ANode ? ANode->SimpleSQL(fSQLBuilder) : QString();
}

// Chooses the element for a node by its class. The first match wins, so a derived class has to be
// tested before its base, as TSQLFromGroup is before TSQLFromSource. The name given to OpenElement
// is only the default; one recorded by the parent goes first. Branches that write a bare value
// return null, as they leave no element for children to attach to.
std::unique_ptr<TqvObject> TqvQueryXMLCreator::CreateParam(TastNodeBase* ANodeBase,
                                                           TastNodeBase* /*AParentNode*/,
                                                           TqvObject* AParentParam) {
    TqvQueryXMLCreatorParam* parent = ParamOf(AParentParam);
    auto* node = dynamic_cast<TastNode*>(ANodeBase);
    if (!node)
        return PassThrough(parent);
    std::unique_ptr<TqvQueryXMLCreatorParam> param;
    // A sub-query in FROM is written as "derived_table" and one in WITH as "with_subquery",
    // because their parents named them; "subquery" is left for one in another place, such as
    // inside an expression.
    if (qvAstCast<TSQLSubSelectStatement>(node)) {
        param = OpenElement(node, parent,
                            qvAstCast<TSQLSelectStatement>(node) ? QStringLiteral("statement")
                                                                 : QStringLiteral("subquery"),
                            true, true);
    } else if (qvAstCast<TSQLSubQueryExpressions>(node)) {
        param = OpenElement(node, parent, QStringLiteral("union_group"), true, false);
    } else if (qvAstCast<TSQLSubQuerySelectExpression>(node)) {
        param = OpenElement(node, parent, QStringLiteral("union_subquery"), true, true);
    } else if (qvAstCast<TSQLSelectItems>(node)) {
        // With no default name, a select list gets an element only when its parent named it, as a
        // SELECT does with "select_clause".
        param = OpenElement(node, parent, QString(), true, false);
    } else if (qvAstCast<TSQLSelectItem>(node)) {
        param = OpenElement(node, parent, QStringLiteral("select_item"), true, true);
    } else if (qvAstCast<TSQLExpressionItem>(node)) {
        // Only named expressions get an element. For a = 1 AND b = 2 the AND names both
        // comparisons, so each becomes an "and" element, while the columns and constants below
        // them have no name and pass that element through.
        param = OpenElement(node, parent, QString(), true, true);
    } else if (auto* alias = qvAstCast<TSQLAliasExpression>(node)) {
        WriteValueElement(node, parent, alias->Alias() ? alias->Alias()->Token() : QString());
        return nullptr;
    } else if (auto* objectAlias = qvAstCast<TSQLAliasObjectAlias>(node)) {
        WriteValueElement(node, parent,
                          objectAlias->Alias() ? objectAlias->Alias()->Token() : QString());
        return nullptr;
    } else if (qvAstCast<TSQLFromClause>(node)) {
        param = OpenElement(node, parent, QString(), false, false);
    } else if (qvAstCast<TSQLFromGroup>(node)) {
        param = OpenElement(node, parent, QStringLiteral("from_group"), false, false);
    } else if (qvAstCast<TSQLJoinKind>(node)) {
        // The name is tested here, before the call, although WriteValueElement tests it again:
        // JoinWord raises for a kind it does not know, and a kind that nobody named must not stop
        // the walk.
        if (parent && !parent->GetNodeName(node).isEmpty())
            WriteValueElement(node, parent, JoinWord(node));
        return nullptr;
    } else if (qvAstCast<TSQLFromSource>(node)) {
        // Has to stay below the test for TSQLFromGroup, which is a FROM source too and would
        // otherwise be written as "from_item".
        param = OpenElement(node, parent, QStringLiteral("from_item"), true, true);
    } else if (qvAstCast<TSQLGroupByList>(node) || qvAstCast<TSQLOrderByClause>(node) ||
               qvAstCast<TSQLOrderByItem>(node)) {
        param = OpenElement(node, parent, QString(), true, true);
    } else if (qvAstCast<TSQLWithClause>(node)) {
        param = OpenElement(node, parent, QStringLiteral("with_clause"), false, false);
    } else if (qvAstCast<TSQLWithClauseItem>(node)) {
        param = OpenElement(node, parent, QStringLiteral("with_item"), true, true);
    } else if (auto* token = qvAstCast<TastToken>(node)) {
        // Tokens are written only where a parent named them, such as the symbol and the name of a
        // parameter.
        WriteValueElement(node, parent, token->Token());
        return nullptr;
    } else {
        // Other nodes are transparent: their children attach to the nearest element above. Names
        // recorded by the node's own parent do not reach those children.
        return PassThrough(parent);
    }
    // This runs for a passed-through parameter too. In (a AND b) OR c the brackets are an "or"
    // element; the AND inside has no name and opens none, yet it names a and b, which become "and"
    // elements directly under that "or".
    NameChildren(node, param.get());
    return param;
}

std::unique_ptr<TqvQueryXMLCreatorParam>
TqvQueryXMLCreator::PassThrough(TqvQueryXMLCreatorParam* AParent) const {
    // Takes over the element but not the names: these were chosen for the parent's direct children
    // and are looked up by address there. Without a parent the element handle stays empty.
    auto param = std::make_unique<TqvQueryXMLCreatorParam>();
    if (AParent)
        param->Node = AParent->Node;
    return param;
}

// Opens the element of a node and fills in all that comes from the node itself. Since this happens
// before the children are visited, the statistics and object names stand ahead of the children's
// elements.
std::unique_ptr<TqvQueryXMLCreatorParam>
TqvQueryXMLCreator::OpenElement(TastNode* ANode, TqvQueryXMLCreatorParam* AParent,
                                const QString& ADefaultName, bool AStatistics, bool ASQL) {
    QString name = AParent ? AParent->GetNodeName(ANode) : QString();
    if (name.isEmpty())
        name = ADefaultName;
    // Neither the parent nor the caller has a name for the node, so it gets no element, no
    // statistics and no SQL, and its children go to the parent's element.
    if (name.isEmpty())
        return PassThrough(AParent);
    IqvXMLDOMElement element;
    if (AParent) {
        // The parent's element receives the child at the level of the nearest opened ancestor, not
        // necessarily of the direct parent node.
        element = AddChildElement(fDocument, AParent->Node, name);
    } else {
        element = AddChildElement(fDocument, fDocument, name);
        SetAttribute(element, "xmlns:xsi",
                     QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
        SetAttribute(element, "xsi:noNamespaceSchemaLocation",
                     QString::fromLatin1(kqvQueryXMLSchemaLocation));
    }
    if (AStatistics)
        WriteStatistics(ANode, element);
    if (ASQL)
        SetAttribute(element, "sql", Text(ANode));
    SetExtraAttributes(ANode, element);
    // Only a FROM object bound to metadata gets the name elements; an unbound one still has its
    // "sql" attribute.
    auto* object = qvAstCast<TSQLFromObject>(ANode);
    if (object && object->MetadataObject())
        WriteObjectNames(object->MetadataObject(), element);
    auto param = std::make_unique<TqvQueryXMLCreatorParam>();
    param->Node = element;
    return param;
}

void TqvQueryXMLCreator::WriteValueElement(TastNode* ANode, TqvQueryXMLCreatorParam* AParent,
                                           const QString& AText) {
    // Without a parent the name stays empty, so a name that is not empty also proves that AParent
    // may be used below.
    const QString name = AParent ? AParent->GetNodeName(ANode) : QString();
    if (!name.isEmpty())
        AddChildValueElement(fDocument, AParent->Node, name, AText);
}

void TqvQueryXMLCreator::SetExtraAttributes(TastNode* ANode, IqvXMLDOMElement AElement) {
    if (auto* item = qvAstCast<TSQLSelectItem>(ANode)) {
        // The last case takes every select item that is neither an expression nor the columns of
        // one table.
        SetAttribute(AElement, "type",
                     qvAstCast<TSQLSelectItemExpression>(item) ? QStringLiteral("expression")
                     : qvAstCast<TSQLSelectItemAllTableColumns>(item)
                         ? QStringLiteral("all_object_columns")
                         : QStringLiteral("all_columns"));
    } else if (qvAstCast<TSQLFromObject>(ANode)) {
        SetAttribute(AElement, "type", QStringLiteral("object"));
    } else if (qvAstCast<TSQLFromQuery>(ANode)) {
        SetAttribute(AElement, "type", QStringLiteral("derived_table"));
    } else if (qvAstCast<TSQLFromFunction>(ANode)) {
        SetAttribute(AElement, "type", QStringLiteral("function"));
    } else if (auto* orderItem = qvAstCast<TSQLOrderByItem>(ANode)) {
        // Only descending order is written; an item without "sort_type" is ascending.
        if (orderItem->Sort == obDesc)
            SetAttribute(AElement, "sort_type", QStringLiteral("desc"));
    } else if (auto* part = qvAstCast<TSQLSubQueryExpression>(ANode);
               part && !qvAstCast<TSQLSubSelectStatement>(ANode) &&
               !part->UnionOperator.isEmpty()) {
        // A nested sub-select statement is left out by the test above, and a part with an empty
        // operator gets no attribute.
        SetAttribute(AElement, "union_operator", part->UnionOperator);
    }
}

// Records the names before the walk goes down to the children. Only direct children may be named
// here, as a child looks no further than its parent's parameter.
void TqvQueryXMLCreator::NameChildren(TastNode* ANode, TqvQueryXMLCreatorParam* AParam) const {
    // Absent clauses are skipped here, so the branches below can pass optional parts without
    // testing them.
    auto name = [&](const TastNodeBase* AChild, const char* AName) {
        if (AChild)
            AParam->AddNodeName(AChild, QString::fromLatin1(AName));
    };
    // The condition tests the list for null on each round, so a missing list names nothing.
    auto nameAll = [&](const auto* AList, const char* AName) {
        for (int i = 0; AList && i < AList->Count(); ++i)
            name(AList->GetItems(i), AName);
    };
    if (auto* statement = qvAstCast<TSQLSubSelectStatement>(ANode)) {
        // The union parts need no entry, since CreateParam has default names for them.
        name(statement->OrderBy(), "order_by_clause");
    } else if (auto* select = qvAstCast<TSQLSubQuerySelectExpression>(ANode)) {
        name(select->SelectItems(), "select_clause");
        name(select->From(), "from_clause");
        name(select->Where(), "where_clause");
        name(select->GroupBy(), "group_by_clause");
        name(select->Having(), "having_clause");
        name(select->OrderBy(), "order_by_clause");
    } else if (auto* item = qvAstCast<TSQLSelectItemExpression>(ANode)) {
        name(item->Expression(), "expression");
        name(item->Alias(), "expression_alias");
    } else if (auto* orList = qvAstCast<TSQLExpressionOr>(ANode)) {
        // The operands share one name: a OR b OR c gives three sibling "or" elements.
        nameAll(orList, "or");
    } else if (auto* andList = qvAstCast<TSQLExpressionAnd>(ANode)) {
        nameAll(andList, "and");
    } else if (auto* notNode = qvAstCast<TSQLExpressionNot>(ANode)) {
        name(notNode->LExpression(), "not");
    } else if (auto* param = qvAstCast<TSQLExpressionParameter>(ANode)) {
        name(param->Symbol(), "param_symbol");
        name(param->Name(), "param_name");
    } else if (auto* source = qvAstCast<TSQLFromSource>(ANode)) {
        // The join kind and condition are children of the source that carries them, so they land
        // in that source's element and not between two sources.
        name(source->JoinKind(), "join_kind");
        name(source->JoinOn(), "join_expression");
        // A group's alias gets no name and is therefore not written.
        if (!qvAstCast<TSQLFromGroup>(ANode))
            name(source->Alias(), "object_alias");
        if (auto* derived = qvAstCast<TSQLFromQuery>(ANode))
            name(derived->SubQuery(), "derived_table");
    } else if (auto* groupBy = qvAstCast<TSQLGroupByList>(ANode)) {
        nameAll(groupBy, "group_by_item");
    } else if (auto* orderBy = qvAstCast<TSQLOrderByClause>(ANode)) {
        nameAll(orderBy, "order_by_item");
    } else if (auto* orderItem = qvAstCast<TSQLOrderByItem>(ANode)) {
        name(orderItem->Expression(), "expression");
    } else if (auto* withItem = qvAstCast<TSQLWithClauseItem>(ANode)) {
        name(withItem->Name(), "with_name");
        name(withItem->SubQuery(), "with_subquery");
    }
}

// ---- statistics and names ----

void TqvQueryXMLCreator::WriteObjectNames(TqvMetadataObject* AObject, IqvXMLDOMElement AElement) {
    // The database part may consist of nothing but a link, which is why it is tested with
    // IsEmptyName and not like the schema and the name below.
    if (!IsEmptyName(AObject->Database()))
        AddChildValueElement(fDocument, AElement, QStringLiteral("database"),
                             Text(AObject->Database()));
    if (AObject->Schema() && !AObject->Schema()->IsEmpty())
        AddChildValueElement(fDocument, AElement, QStringLiteral("schema"),
                             Text(AObject->Schema()));
    if (AObject->Name() && !AObject->Name()->IsEmpty())
        AddChildValueElement(fDocument, AElement, QStringLiteral("name"), Text(AObject->Name()));
}

// Both containers are written even when nothing is used, so a reader finds "used_objects" and then
// "used_columns" in each element with statistics.
void TqvQueryXMLCreator::WriteStatistics(TastNode* ANode, IqvXMLDOMElement AElement) {
    IqvXMLDOMElement objects = AddChildElement(fDocument, AElement, QStringLiteral("used_objects"));
    const TqvStatsObjects* usedObjects = ANode->UsedDatabaseObjects();
    for (int i = 0; usedObjects && i < usedObjects->Count(); ++i) {
        const TqvStatsObject* entry = usedObjects->GetItems(i);
        IqvXMLDOMElement element =
            AddChildElement(fDocument, objects, QStringLiteral("used_object"));
        TqvMetadataObject* object = entry->MetadataObject();
        // An object found in the metadata is shown by its full name there; one that was not found
        // keeps the name from the statistics and gets no name elements.
        SetAttribute(element, "object_name", Text(object ? object->FullName() : entry->Name()));
        if (object)
            WriteObjectNames(object, element);
    }
    IqvXMLDOMElement columns = AddChildElement(fDocument, AElement, QStringLiteral("used_columns"));
    const TqvStatsColumns* usedColumns = ANode->UsedDatabaseObjectColumns();
    for (int i = 0; usedColumns && i < usedColumns->Count(); ++i) {
        const TqvStatsColumn* entry = usedColumns->GetItems(i);
        IqvXMLDOMElement element =
            AddChildElement(fDocument, columns, QStringLiteral("used_column"));
        TqvMetadataObject* object = entry->MetadataObject();
        // Same choice as for the objects above, so a column's "object_name" matches that of its
        // object when both were resolved.
        SetAttribute(element, "object_name",
                     Text(object ? object->FullName() : entry->ObjectName()));
        if (object)
            WriteObjectNames(object, element);
        // A resolved field gives its metadata name. The extra "column" element comes only when the
        // object has a name of its own, next to the "name" element that WriteObjectNames wrote
        // under the same test.
        if (TqvMetadataField* field = entry->MetadataField()) {
            const QString fieldName = Text(field->Name());
            SetAttribute(element, "column_name", fieldName);
            if (object && object->Name() && !object->Name()->IsEmpty())
                AddChildValueElement(fDocument, element, QStringLiteral("column"), fieldName);
        } else {
            // An unresolved column has only the attribute, with the name from the statistics.
            SetAttribute(element, "column_name", Text(entry->Name()));
        }
    }
}

// The word depends on the class of the node, not on its SQL text. The plain outer kind is tested
// last, so a kind accepted by an earlier test keeps the more exact word.
QString TqvQueryXMLCreator::JoinWord(TastNode* AJoinKind) {
    if (qvAstCast<TSQLJoinKindCross>(AJoinKind))
        return QStringLiteral("cross");
    if (qvAstCast<TSQLJoinKindInner>(AJoinKind))
        return QStringLiteral("inner");
    if (qvAstCast<TSQLJoinKindLeft>(AJoinKind))
        return QStringLiteral("left");
    if (qvAstCast<TSQLJoinKindRight>(AJoinKind))
        return QStringLiteral("right");
    if (qvAstCast<TSQLJoinKindFull>(AJoinKind))
        return QStringLiteral("full");
    // A join written only as OUTER JOIN.
    if (qvAstCast<TSQLJoinKindOuter>(AJoinKind))
        return QStringLiteral("outer");
    // Raising in the middle of the walk leaves the elements written so far in the document.
    throw EqvException(QStringLiteral("Don't know how to write join class: ") +
                       AJoinKind->ClassName());
}
