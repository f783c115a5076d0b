// The query-structure tree: the rebuild from the model, and the navigation and renaming
// its nodes offer.

#include "widgets/trees/query_structure_tree.h"

#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/control_interfaces.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/datasource_query.h"
#include "model/edit_messages.h"
#include "model/query.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "model/sub_queries_list.h"
#include "model/sub_query.h"
#include "model/union_group.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/application.h"
#include "widgets/options/tree_options.h"
#include "widgets/query_builder_site.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPair>

#include <memory>

namespace {

// A CTE's caption starts with this prefix; the node shows the name after it.
constexpr int kCTECaptionPrefixLength = 4;
// The text of a nested bracket group of a union.
const QString kBracketGroupText = QStringLiteral("()");

// The select item whose sub-queries are looked for, and those found so far.
void CollectColumnSubQueries(const TqvSubQuery* AQuery, const TqvSelectItem* AItem,
                             QList<TqvSubQuery*>& AFound) {
    // The search goes depth first and ends at the first level that has a match, so AFound must
    // come in empty: once it holds something, the loop condition stops every caller up the
    // recursion.
    const TqvSubQueriesList& children = AQuery->SubQueries();
    for (int i = 0; i < children.Count() && AFound.isEmpty(); ++i) {
        TqvSubQuery* child = children.GetItem(i);
        if (child->IsDestroying())
            continue;
        if (child->SubQuerySelectItem() == AItem) {
            // The other sub-queries of the same item at this level still join the list.
            for (int j = i; j < children.Count(); ++j) {
                // Starting at i puts the matching child itself in the list first. With children A,
                // B, C where A and C belong to the item, i stops at 0 and j collects A, skips B
                // and collects C.
                TqvSubQuery* sibling = children.GetItem(j);
                if (!sibling->IsDestroying() && sibling->SubQuerySelectItem() == AItem)
                    AFound.append(sibling);
            }
            return;
        }
        CollectColumnSubQueries(child, AItem, AFound);
    }
}

// With ACTEOnly false a live CTE counts too, so true means only that some child exists.
// AddSubQueryNodes relies on that loose answer and drops the group again if it stays empty.
bool HasLiveChild(const TqvSubQuery* AQuery, bool ACTEOnly) {
    const TqvSubQueriesList& children = AQuery->SubQueries();
    for (int i = 0; i < children.Count(); ++i) {
        const TqvSubQuery* child = children.GetItem(i);
        if (!child->IsDestroying() && (!ACTEOnly || child->IsSubQueryCTE()))
            return true;
    }
    return false;
}

QString SubQueryText(TqvSubQuery* ASubQuery) {
    // The prefix is cut by length, not by content, so it must stay in step with what Caption()
    // puts before a CTE's name. The trim removes blanks left between prefix and name.
    const QString caption = ASubQuery->Caption();
    return ASubQuery->IsSubQueryCTE() ? caption.mid(kCTECaptionPrefixLength).trimmed() : caption;
}

// The alias comes first: alias "total" over Sum(x) shows as "total Sum(x)", and without an alias
// the expression stands alone. StartLabelEdit puts just the alias into the editor, since this
// joined text is no name.
QString ColumnText(const TqvSelectItem* AItem) {
    const QString alias = AItem->AliasString();
    const QString expression = AItem->ExpressionString();
    return alias.isEmpty() ? expression : alias + QLatin1Char(' ') + expression;
}

// The CTE a datasource of the FROM clause refers to; null for any other datasource.
TqvSubQuery* ReferencedCTE(TqvDatasource* ADatasource) {
    auto* object = dynamic_cast<TqvDataSourceObject*>(ADatasource);
    return object ? object->SubQueryCTE() : nullptr;
}

// Derived-table aliases compare in ASCII upper case.
QString AsciiUpper(const QString& AText) {
    // Only a to z are changed, each moved by the fixed distance between the two cases, so other
    // letters keep theirs: "straße1" becomes "STRAßE1". QString::toUpper would turn the ß into SS
    // and match more names.
    QString result = AText;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

} // namespace

TqvTreeViewQueryStructure::TqvTreeViewQueryStructure(IqvQueryBuilderSite& AQueryBuilder,
                                                     QWidget* AParent)
    : TqvTreeView(AQueryBuilder, AParent) {
    // Every node is one line of the same font beside an icon of the tree's image list, so
    // the rows are measured once instead of each row at every layout: the tree is rebuilt
    // and laid out after every change of the query, and a large query has many rows.
    setUniformRowHeights(true);
    // The signal comes for clicks and keys but also for setCurrentItem calls made by this class,
    // which is why those calls run between BeginTreeUpdate and EndTreeUpdate.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* ACurrent) { SelectionChanged(ACurrent); });
}

TqvTreeViewQueryStructure::~TqvTreeViewQueryStructure() {
    // No selection handling while the nodes go.
    ++fUpdating;
}

TqvQueryBuilderControlOwner*
TqvTreeViewQueryStructure::NodeModelObject(const QTreeWidgetItem* ANode) {
    // The cast reads the object's type information, so it may be used only while the node's object
    // is alive. Code that may meet nodes of freed objects compares the NodeObject pointer instead.
    return dynamic_cast<TqvQueryBuilderControlOwner*>(NodeObject(ANode));
}

// The counter goes up before the view's update starts and comes down after it ends, so whatever
// EndUpdate sets off still counts as part of the update. Being a counter, it lets updates nest.
// Each call needs its EndTreeUpdate on every way out, exceptions included.
void TqvTreeViewQueryStructure::BeginTreeUpdate() {
    ++fUpdating;
    BeginUpdate();
}

void TqvTreeViewQueryStructure::EndTreeUpdate() {
    EndUpdate();
    --fUpdating;
}

// ---- rebuild ----

void TqvTreeViewQueryStructure::UpdateQueryStructure() {
    if (!QueryBuilder().TreeOptions()->TreeVisible() || !QueryBuilder().Query())
        return;
    BeginTreeUpdate();
    try {
        // The state is read from the old nodes, so this has to come before Clear.
        SaveState();
        // An edit in progress is dropped because its node is about to go. With fEditedObject null,
        // a closeEditor that arrives later finds nothing to apply.
        fEditedNode = nullptr;
        fEditedObject = nullptr;
        Clear();
        fSkipQuery.clear();
        fNodesToExpand.clear();
        // The nodes are built apart from the tree and handed over at once: a node added
        // to the tree itself is announced to the view, one at a time. A node expands only
        // once it is in the tree.
        const auto holder = std::make_unique<QTreeWidgetItem>();
        // The holder owns the whole subtree until takeChild, so if building throws, the nodes made
        // so far are deleted with it. The main query's node is its only child, hence index 0.
        AddSubQueryNodes(holder.get(), QueryBuilder().Query());
        QTreeWidgetItem* root = holder->takeChild(0);
        addTopLevelItem(root);
        for (QTreeWidgetItem* node : std::as_const(fNodesToExpand))
            node->setExpanded(true);
        fNodesToExpand.clear();
        root->setExpanded(true);
        // This runs after the expansions asked for by the options, so for an object that was in
        // the old tree the user's own expanded or collapsed state wins. Objects new to the tree
        // keep what the options gave them.
        RestoreState();
    } catch (...) {
        // The list holds plain pointers to nodes that may have been destroyed with the holder, so
        // it must not survive the failure.
        fNodesToExpand.clear();
        EndTreeUpdate();
        throw;
    }
    EndTreeUpdate();
}

void TqvTreeViewQueryStructure::SaveState() {
    const QString unionsText = QueryBuilder().TreeOptions()->UnionsNodeText();
    TreeData.clear();
    for (QTreeWidgetItem* node : GetAllItems()) {
        TTreeNodeData data;
        // A node without children is saved as expanded: it had nothing to open, and if the rebuild
        // gives it children they show at once instead of staying hidden.
        data.Expanded = node->childCount() == 0 || node->isExpanded();
        data.Focused = node == currentItem();
        // A sub-query's own node and its UNIONS node carry the same object, so the pointer alone
        // can't tell them apart. The caption supplies the missing half of the key.
        data.Unions = node->text(0) == unionsText;
        // Only compared: the object may be gone already.
        data.Obj = NodeObject(node);
        TreeData.append(data);
    }
}

void TqvTreeViewQueryStructure::RestoreState() {
    const QString unionsText = QueryBuilder().TreeOptions()->UnionsNodeText();
    // The first saved entry of each object (and UNIONS flag) decides.
    QHash<QPair<TqvObject*, bool>, int> firstEntry;
    // QHash::insert replaces the value of an existing key, so walking backwards leaves the lowest
    // index. If entries 2 and 5 share a key, 5 goes in first and 2 then overwrites it.
    for (int i = TreeData.size() - 1; i >= 0; --i)
        firstEntry.insert(qMakePair(TreeData[i].Obj, TreeData[i].Unions), i);
    // The current node is set after all expansions: setting it lays the tree out, and
    // every expansion after that would lay it out once more.
    QTreeWidgetItem* focused = nullptr;
    for (QTreeWidgetItem* node : GetAllItems()) {
        const auto key = qMakePair(NodeObject(node), node->text(0) == unionsText);
        const auto found = firstEntry.constFind(key);
        // No saved entry means the node is new, and it is left as the options set it.
        if (found == firstEntry.constEnd())
            continue;
        const TTreeNodeData& data = TreeData[found.value()];
        node->setExpanded(data.Expanded);
        if (data.Focused)
            focused = node;
    }
    if (focused)
        setCurrentItem(focused);
}

// A null AObject makes a pure grouping node, such as the ones over CTEs and sub-queries.
// Selection, double click, context menu and renaming all ignore such nodes.
QTreeWidgetItem* TqvTreeViewQueryStructure::AddNode(QTreeWidgetItem* AParent,
                                                    TqvQueryBuilderControlOwner* AObject,
                                                    const QString& AText, int AImage) {
    QTreeWidgetItem* node = AddChildObject(AParent, AObject);
    SetNodeText(node, AText);
    node->setIcon(0, NodeIcon(QueryBuilder().TreeOptions()->ImageList(), AImage));
    return node;
}

// Only notes the wish, because the node is not in the tree yet; UpdateQueryStructure carries it
// out. False needs no action since a new item starts collapsed.
void TqvTreeViewQueryStructure::SetExpanded(QTreeWidgetItem* ANode, bool AExpand) {
    if (AExpand)
        fNodesToExpand.append(ANode);
}

// Builds one sub-query's subtree and calls itself for the nested ones. The order of steps matters:
// both group nodes are made first so that they stand above the fields and FROM nodes, but they are
// filled last, when fSkipQuery knows which sub-queries have already been placed.
QTreeWidgetItem* TqvTreeViewQueryStructure::AddSubQueryNodes(QTreeWidgetItem* AParent,
                                                             TqvSubQuery* ASubQuery) {
    const TqvTreeOptions& options = *QueryBuilder().TreeOptions();
    const int image = options.QueriesImageIndex();
    QTreeWidgetItem* node = AddNode(AParent, ASubQuery, SubQueryText(ASubQuery), image);
    QTreeWidgetItem* cteGroup = HasLiveChild(ASubQuery, true)
                                    ? AddNode(node, nullptr, options.CTEsNodeText(), image)
                                    : nullptr;
    QTreeWidgetItem* subQueriesGroup =
        HasLiveChild(ASubQuery, false) ? AddNode(node, nullptr, options.SubQueriesNodeText(), image)
                                       : nullptr;
    // A query of one plain SELECT shows its fields and FROM directly under its node. Several
    // parts, or a single item that is a bracket group, go through a UNIONS node instead.
    auto* onlyPart =
        ASubQuery->Count() == 1 ? dynamic_cast<TqvUnionSubQuery*>(ASubQuery->Items(0)) : nullptr;
    if (onlyPart)
        AddFieldsAndFromNodes(node, onlyPart);
    else
        AddUnionGroupNodes(node, ASubQuery, options.UnionsNodeText());

    const TqvSubQueriesList& children = ASubQuery->SubQueries();
    if (cteGroup) {
        for (int i = 0; i < children.Count(); ++i) {
            TqvSubQuery* child = children.GetItem(i);
            if (!child->IsDestroying() && child->IsSubQueryCTE())
                AddSubQueryNodes(cteGroup, child);
        }
        SetExpanded(cteGroup, options.ExpandCTENodes());
    }
    // Take a query whose children are one CTE and one derived table with alias d. The group was
    // made because live children exist, yet the CTE is listed elsewhere and d stands under FROM,
    // so nothing is added and the group is deleted. That leaves no stale pointer, because this
    // group is never passed to SetExpanded.
    if (subQueriesGroup) {
        for (int i = 0; i < children.Count(); ++i) {
            TqvSubQuery* child = children.GetItem(i);
            if (!child->IsDestroying() && !child->IsSubQueryCTE() &&
                !fSkipQuery.contains(child->FirstSelect()))
                AddSubQueryNodes(subQueriesGroup, child);
        }
        // Derived tables and column sub-queries went under their FROM and column nodes.
        if (subQueriesGroup->childCount() == 0)
            delete subQueriesGroup;
    }
    SetExpanded(node, options.ExpandQueryNodes());
    return node;
}

// For a UNION (b UNION c), the UNIONS node gets the part a and a "()" node, which holds the parts
// b and c. Each part is captioned with its own generated SQL, as it has no name.
void TqvTreeViewQueryStructure::AddUnionGroupNodes(QTreeWidgetItem* AParent, TqvUnionGroup* AGroup,
                                                   const QString& AText) {
    const TqvTreeOptions& options = *QueryBuilder().TreeOptions();
    const int image = options.QueriesImageIndex();
    QTreeWidgetItem* groupNode = AddNode(AParent, AGroup, AText, image);
    TSQLBuilder* builder = QueryBuilder().SQLContext()->SQLBuilderExpression();
    for (int i = 0; i < AGroup->Count(); ++i) {
        TqvQueryBase* item = AGroup->Items(i);
        if (auto* part = dynamic_cast<TqvUnionSubQuery*>(item)) {
            QTreeWidgetItem* partNode =
                AddNode(groupNode, part, part->GetResultSQL(builder), image);
            AddFieldsAndFromNodes(partNode, part);
            SetExpanded(partNode, options.ExpandQueryNodes());
        } else if (auto* nested = dynamic_cast<TqvUnionGroup*>(item)) {
            AddUnionGroupNodes(groupNode, nested, kBracketGroupText);
        }
    }
    SetExpanded(groupNode, options.ExpandQueryNodes());
}

void TqvTreeViewQueryStructure::AddFieldsAndFromNodes(QTreeWidgetItem* AParent,
                                                      TqvUnionSubQuery* APart) {
    const TqvTreeOptions& options = *QueryBuilder().TreeOptions();
    if (options.ShowFields()) {
        TqvSelectList* list = APart->SelectList();
        QTreeWidgetItem* fields =
            AddNode(AParent, list, options.FieldsNodeText(), options.FieldsImageIndex());
        // A null list still gives a FIELDS node, just without columns. Items whose Select() is
        // false are left out.
        for (int i = 0; list && i < list->Count(); ++i)
            if (list->GetItems(i)->Select())
                AddColumnNode(fields, list->GetItems(i));
        SetExpanded(fields, options.ExpandFieldsNodes());
    }
    if (APart->FromClause() && options.ShowFrom()) {
        QTreeWidgetItem* from =
            AddNode(AParent, APart->FromClause(), options.FromNodeText(), options.FromImageIndex());
        AddDatasourceNodes(from, APart->FromClause());
        SetExpanded(from, options.ExpandFromNodes());
    }
}

void TqvTreeViewQueryStructure::AddColumnNode(QTreeWidgetItem* AFields, TqvSelectItem* AItem) {
    QTreeWidgetItem* column =
        AddNode(AFields, AItem, ColumnText(AItem), QueryBuilder().TreeOptions()->FieldImageIndex());
    QList<TqvSubQuery*> subQueries;
    // The search starts at the main query rather than at the part being shown, so every column
    // walks the sub-query tree from the top until it finds a match. This is a cost to keep in mind
    // for queries with many columns.
    CollectColumnSubQueries(QueryBuilder().Query(), AItem, subQueries);
    for (TqvSubQuery* subQuery : std::as_const(subQueries))
        PlaceSubQuery(column, subQuery);
}

// Puts a sub-query at the place where it is used and records its first SELECT, so that the later
// pass in AddSubQueryNodes doesn't list it a second time. The record must exist before that pass
// runs, which holds because columns and FROM are built earlier.
void TqvTreeViewQueryStructure::PlaceSubQuery(QTreeWidgetItem* AParent, TqvSubQuery* ASubQuery) {
    AddSubQueryNodes(AParent, ASubQuery);
    fSkipQuery.append(ASubQuery->FirstSelect());
}

// Nested groups add no level of their own: the recursion passes the same AFrom, so every
// datasource of a join tree ends up directly under the one FROM node.
void TqvTreeViewQueryStructure::AddDatasourceNodes(QTreeWidgetItem* AFrom,
                                                   TqvDatasourceGroup* AGroup) {
    for (int i = 0; i < AGroup->Count(); ++i) {
        TqvDatasourceBase* item = AGroup->GetItems(i);
        if (auto* nested = dynamic_cast<TqvDatasourceGroup*>(item))
            AddDatasourceNodes(AFrom, nested);
        else if (auto* datasource = dynamic_cast<TqvDatasource*>(item))
            AddDatasourceNode(AFrom, datasource);
    }
}

void TqvTreeViewQueryStructure::AddDatasourceNode(QTreeWidgetItem* AFrom,
                                                  TqvDatasource* ADatasource) {
    const int image = QueryBuilder().TreeOptions()->FromObjImageIndex();
    QString text;
    // A reference to a CTE shows the CTE's whole caption, prefix included, which sets it apart
    // from a table of the same name. Without a CTE or a syntax tree the text stays empty.
    if (TqvSubQuery* cte =
            ADatasource->DatasourceType() == dtOther ? ReferencedCTE(ADatasource) : nullptr)
        text = cte->Caption();
    else if (ADatasource->DatasourceAST())
        text = ADatasource->DatasourceAST()->GetSimpleExpression(
            QueryBuilder().SQLContext()->SQLBuilderExpression());
    const QString alias = ADatasource->Alias();
    // A derived table without an alias also ends here, as a plain node with its SQL. It is not
    // entered in fSkipQuery, so its sub-query still appears in the sub-queries group.
    if (alias.isEmpty()) {
        AddNode(AFrom, ADatasource, text, image);
        return;
    }
    if (auto* derived = dynamic_cast<TqvDatasourceQuery*>(ADatasource);
        derived && ADatasource->DatasourceType() == dtSubQuery) {
        // The sub-query's node takes the place of the datasource's node, which means that
        // selecting or renaming it acts on the sub-query. A derived table with no query gets no
        // node.
        if (derived->Query())
            PlaceSubQuery(AFrom, derived->Query());
        return;
    }
    AddNode(AFrom, ADatasource, alias + QLatin1Char(' ') + text, image);
}

// ---- selecting a node of an object ----

void TqvTreeViewQueryStructure::UpdateTreePosition(TqvQueryBuilderControlOwner* AObject) {
    BeginTreeUpdate();
    const QList<QTreeWidgetItem*> nodes = GetAllItems();
    // The walk goes up the owners until one of them has a node, so an object the tree doesn't show
    // selects its nearest shown owner. If none is found, the current node stays.
    for (TqvQueryBuilderControlOwner* object = AObject; object; object = object->Owner()) {
        for (QTreeWidgetItem* node : nodes) {
            // Compared only: nodes may still show objects the model has freed.
            if (NodeObject(node) == static_cast<TqvObject*>(object)) {
                setCurrentItem(node);
                EndTreeUpdate();
                return;
            }
        }
    }
    EndTreeUpdate();
}

// ---- interaction ----

void TqvTreeViewQueryStructure::ActivateUnionPart(TqvUnionSubQuery* APart) {
    if (!APart)
        return;
    // The sub-query is made active first and then the part within it, so the part is switched in
    // the sub-query that is already on show.
    QueryBuilder().SetActiveSubQuery(APart->RootQuery());
    APart->RootQuery()->SetActiveUnionSubquery(APart);
}

void TqvTreeViewQueryStructure::SelectionChanged(QTreeWidgetItem* ANode) {
    // IsActive is asked before the node's object is looked at, since NodeModelObject needs a live
    // one.
    TqvQueryBuilderControlOwner* object = IsActive() ? NodeModelObject(ANode) : nullptr;
    if (!object)
        return;
    try {
        if (auto* subQuery = dynamic_cast<TqvSubQuery*>(object)) {
            QueryBuilder().SetActiveSubQuery(subQuery);
        } else if (auto* part = dynamic_cast<TqvUnionSubQuery*>(object)) {
            ActivateUnionPart(part);
        } else if (auto* datasource = dynamic_cast<TqvDatasource*>(object)) {
            ActivateUnionPart(datasource->ParentUnionSubQuery());
        } else if (auto* list = dynamic_cast<TqvSelectList*>(object)) {
            ActivateUnionPart(list->UnionSubQuery());
        } else if (auto* item = dynamic_cast<TqvSelectItem*>(object)) {
            TqvSelectList* itemList = item->SelectList();
            ActivateUnionPart(itemList->UnionSubQuery());
            // The grid is optional. When there is one, its current row follows the column, by the
            // item's position in the whole select list and not among the shown columns only.
            if (IqvSelectListControl* grid = itemList->ISelectListControl())
                grid->SetCurrentRowIndex(itemList->IndexOf(item));
        } else {
            // FROM nodes and nested bracket groups have nothing to activate, so for them the
            // selection is left as it is.
            return;
        }
        // Activating a sub-query selects its own node; the clicked node stays selected.
        UpdateTreePosition(object);
    } catch (...) {
        // Qt doesn't support exceptions leaving a slot or an event handler, so they are reported
        // here. The other handlers that call into the model do the same.
        qvHandleException(std::current_exception());
    }
}

void TqvTreeViewQueryStructure::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    TqvTreeView::mouseDoubleClickEvent(AEvent);
    // The base class has handled the event by now. The object is taken from the current node, not
    // from the mouse position.
    TqvQueryBuilderControlOwner* object = IsActive() ? NodeModelObject(currentItem()) : nullptr;
    if (!object)
        return;
    try {
        object->EditProps(poMainFormCenter);
    } catch (...) {
        qvHandleException(std::current_exception());
    }
}

void TqvTreeViewQueryStructure::contextMenuEvent(QContextMenuEvent* AEvent) {
    TqvQueryBuilderControlOwner* object = IsActive() ? NodeModelObject(currentItem()) : nullptr;
    if (object && object->GetPopupMenu(nullptr))
        QueryBuilder().PopupMenuAt(AEvent->globalPos());
}

void TqvTreeViewQueryStructure::showEvent(QShowEvent* AEvent) {
    // Rebuilding on every show brings the nodes in line with the model before the user can act on
    // them.
    TqvTreeView::showEvent(AEvent);
    UpdateQueryStructure();
}

// ---- renaming ----

void TqvTreeViewQueryStructure::keyPressEvent(QKeyEvent* AEvent) {
    QTreeWidgetItem* node = currentItem();
    TqvQueryBuilderControlOwner* object = IsActive() ? NodeModelObject(node) : nullptr;
    // Only F2 on a node with an object is taken over. It must not reach the base class as well,
    // because the editor has to open on the bare name that StartLabelEdit prepares and not on the
    // full caption.
    if (AEvent->key() != Qt::Key_F2 || !object) {
        TqvTreeView::keyPressEvent(AEvent);
        return;
    }
    AEvent->accept();
    StartLabelEdit(node, object);
}

// For a datasource shown as "o Orders" the editor opens on "o". An object without an alias is
// edited starting from its full caption.
void TqvTreeViewQueryStructure::StartLabelEdit(QTreeWidgetItem* ANode,
                                               TqvQueryBuilderControlOwner* AObject) {
    QString editText = ANode->text(0);
    if (auto* datasource = dynamic_cast<TqvDatasource*>(AObject)) {
        if (!datasource->Alias().isEmpty())
            editText = datasource->Alias();
    } else if (auto* item = dynamic_cast<TqvSelectItem*>(AObject)) {
        if (item->IsSupportsAlias() && !item->AliasString().isEmpty())
            editText = item->AliasString();
    } else if (!dynamic_cast<TqvSubQuery*>(AObject)) {
        // Union parts, FIELDS, FROM and UNIONS nodes have no name to change.
        return;
    }
    fEditedNode = ANode;
    fEditedObject = AObject;
    // The full caption is kept before setText replaces it, so that FinishLabelEdit can put it back
    // whatever the outcome.
    fTextBeforeEdit = ANode->text(0);
    fEditConfirmed = false;
    ANode->setText(0, editText);
    // Nodes are editable only while an edit started here runs, since editItem opens no editor on
    // an item without this flag.
    ANode->setFlags(ANode->flags() | Qt::ItemIsEditable);
    editItem(ANode, 0);
}

void TqvTreeViewQueryStructure::commitData(QWidget* AEditor) {
    // The node keeps its text; the confirmed text is applied once the editor is closed.
    if (auto* line = qobject_cast<QLineEdit*>(AEditor)) {
        fTypedText = line->text();
        fEditConfirmed = true;
    }
}

void TqvTreeViewQueryStructure::closeEditor(QWidget* AEditor,
                                            QAbstractItemDelegate::EndEditHint AHint) {
    // The base class closes the editor widget first, so the model is changed, and the tree
    // possibly rebuilt, when no editor hangs on a node any more.
    TqvTreeView::closeEditor(AEditor, AHint);
    if (!fEditedObject)
        return;
    // Everything is copied before FinishLabelEdit resets the members and the node's text. At this
    // point the node still shows the text the edit started from: with "o" shown and "ord" typed
    // the two differ, the caption returns to "o Orders", and then the alias is changed.
    TqvQueryBuilderControlOwner* object = fEditedObject;
    const bool confirmed = fEditConfirmed && AHint != QAbstractItemDelegate::RevertModelCache;
    const QString typed = fTypedText;
    const QString shown = fEditedNode ? fEditedNode->text(0) : QString();
    FinishLabelEdit();
    if (!confirmed || typed == shown)
        return;
    try {
        LabelEdited(object, typed);
    } catch (...) {
        qvHandleException(std::current_exception());
    }
}

void TqvTreeViewQueryStructure::FinishLabelEdit() {
    if (fEditedNode) {
        // A cancelled or refused edit shows the node as before; an applied one is shown
        // by the rebuild that follows the model change.
        fEditedNode->setText(0, fTextBeforeEdit);
        fEditedNode->setFlags(fEditedNode->flags() & ~Qt::ItemIsEditable);
    }
    // These are cleared before any model change, so a rebuild or a second closeEditor finds no
    // edit pending.
    fEditedNode = nullptr;
    fEditedObject = nullptr;
    fEditConfirmed = false;
}

void TqvTreeViewQueryStructure::LabelEdited(TqvQueryBuilderControlOwner* AObject,
                                            const QString& AText) {
    // The kinds accepted here match those StartLabelEdit lets through; a new renamable kind has to
    // be added in both.
    if (auto* datasource = dynamic_cast<TqvDatasource*>(AObject)) {
        RenameDatasource(datasource, AText);
    } else if (auto* item = dynamic_cast<TqvSelectItem*>(AObject)) {
        item->SetAliasStringUI(AText);
    } else if (auto* subQuery = dynamic_cast<TqvSubQuery*>(AObject)) {
        RenameSubQuery(subQuery, AText);
    }
}

void TqvTreeViewQueryStructure::RenameDatasource(TqvDatasource* ADatasource, const QString& AText) {
    // An unchanged alias leaves before the uniqueness test.
    if (AText == ADatasource->Alias())
        return;
    const std::unique_ptr<TastTokenIdentifier> alias =
        QueryBuilder().SQLContext()->ParseIdentifierQuoteIfNeed(AText);
    // Text that gives no identifier is refused with the same message as a taken alias. Uniqueness
    // is asked of the datasource's own union part, so another part may use the same alias.
    if (!alias || !ADatasource->ParentUnionSubQuery()->IsUniqueAlias(alias.get()))
        throw EqvException(qvAstMessage(kqvQBDuplicatedAlias, {AText}));
    ADatasource->SetAlias(AText);
}

void TqvTreeViewQueryStructure::RenameSubQuery(TqvSubQuery* ASubQuery, const QString& AText) {
    const QString conflict = qvAstMessage(kqvQBCteRenameNewNameConflict, {AText});
    if (ASubQuery->IsSubQueryCTE()) {
        const std::unique_ptr<TastTokenIdentifier> name =
            QueryBuilder().SQLContext()->ParseIdentifierQuoteIfNeed(AText);
        // Both checks come before RenameCTE, so a refused name leaves the model as it was.
        // closeEditor reports the exception.
        if (!name || !ASubQuery->CanRenameCTETo(name.get()))
            throw EqvException(conflict);
        ASubQuery->RenameCTE(name.get());
        return;
    }
    // Apart from CTEs, a sub-query has a name only as a derived table with an alias. For any
    // other, such as one inside a column expression, the typed text is dropped without a message.
    TqvDatasourceQuery* derived = ASubQuery->SubQueryDerivedTable();
    if (!derived || derived->Alias().isEmpty())
        return;
    const QString wanted = AsciiUpper(AText);
    for (TqvSubQuery* other : QueryBuilder().SubQueries().GetList()) {
        TqvDatasourceQuery* otherDerived = other->SubQueryDerivedTable();
        if (otherDerived && !otherDerived->Alias().isEmpty() &&
            AsciiUpper(otherDerived->Alias()) == wanted)
            throw EqvException(conflict);
    }
    derived->SetAlias(AText);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_query_structure_tree.cpp"
