// The database-schema tree: filling it from the metadata container (grouping, sorting,
// filtering, expanding) and adding its objects to the query by double click and drag.

#include "widgets/trees/metadata_tree.h"

#include "core/metadata/metadata_comparers.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/application.h"
#include "widgets/design/metadata_drag_data.h"
#include "widgets/options/tree_options.h"
#include "widgets/query_builder_site.h"
#include "widgets/resources/builder_images.h"
#include "widgets/trees/tree_messages.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace {

// The levels above the objects for each grouping type, outermost first.
using TqvLevels = std::vector<int>;

// A qualified name is written with the at sign before its database link.
const QString kLinkSeparator = QStringLiteral("@");

} // namespace

TqvTreeViewMetadata::TqvTreeViewMetadata(IqvQueryBuilderSite& AQueryBuilder, QWidget* AParent)
    : TqvTreeView(AQueryBuilder, AParent)
    , fMetadataContainer(AQueryBuilder.MetadataContainer())
    , fOptions(AQueryBuilder.TreeOptionsMetadata()) {
    // These subscriptions hold a pointer to this tree, so the destructor takes back both with the
    // same methods.
    fMetadataContainer->OnUpdated().AddHandler(
        TNotifyEvent(this, &TqvTreeViewMetadata::ContainerUpdated));
    fOptions->OnUpdated().AddHandler(TNotifyEvent(this, &TqvTreeViewMetadata::OptionsUpdated));
    setDragEnabled(true);
    // The tree is a source of drags only and accepts no drops.
    setDragDropMode(QAbstractItemView::DragOnly);
    ReloadNodes(true);
}

TqvTreeViewMetadata::~TqvTreeViewMetadata() {
    fOptions->OnUpdated().RemoveHandler(TNotifyEvent(this, &TqvTreeViewMetadata::OptionsUpdated));
    fMetadataContainer->OnUpdated().RemoveHandler(
        TNotifyEvent(this, &TqvTreeViewMetadata::ContainerUpdated));
}

// Null for a database, schema or type node, which is made without an object; callers use this to
// tell grouping nodes from objects.
TqvMetadataObject* TqvTreeViewMetadata::NodeMetadataObject(const QTreeWidgetItem* ANode) {
    return dynamic_cast<TqvMetadataObject*>(NodeObject(ANode));
}

void TqvTreeViewMetadata::ContainerUpdated(TqvObject*) {
    // Not forced: the nodes are rebuilt only if the container reports changed objects.
    ReloadNodes(false);
}

void TqvTreeViewMetadata::OptionsUpdated(TqvObject*) {
    // Forced, because grouping, sorting, captions and icons can change while the objects stay the
    // same.
    ReloadNodes(true);
}

bool TqvTreeViewMetadata::IsVisibleByOptions() const {
    return fOptions->TreeVisible();
}

// ---- reload ----

void TqvTreeViewMetadata::ReloadNodes(bool AForceReload) {
    // Without a syntax provider the present nodes are left alone, even on a forced reload.
    if (!QueryBuilder().SQLContext()->SyntaxProvider())
        return;
    if (!IsVisibleByOptions() || !(AForceReload || fMetadataContainer->ObjectsUpdated()))
        return;
    const std::vector<TqvMetadataObject*> objects = SortedObjects();
    // Settled before Fill(), because LevelNode() reads it for each object that is grouped by
    // database.
    fHideDatabaseLevel = fOptions->HideSingleDatabaseNode() && IsSingleDatabase(objects);
    Fill(objects);
    setCurrentItem(GetFirstNode());
}

std::vector<TqvMetadataObject*> TqvTreeViewMetadata::SortedObjects() const {
    std::vector<TqvMetadataObject*> objects;
    objects.reserve(std::size_t(fMetadataContainer->Count()));
    // Only pointers are collected, so sorting leaves the container's own order alone.
    for (int i = 0; i < fMetadataContainer->Count(); ++i)
        objects.push_back(fMetadataContainer->GetItems(i));
    // Stays null for ostNone, which keeps the container's order.
    int (*compare)(const TqvMetadataObject*, const TqvMetadataObject*) = nullptr;
    switch (fOptions->SortingType()) {
    case ostName:
        compare = &CompareObjectsByFullName;
        break;
    case ostTypeName:
        compare = &CompareObjectsByKindThenFullName;
        break;
    case ostSchemaTypeName:
        compare = &CompareObjectsByPathThenKind;
        break;
    case ostNone:
        break;
    }
    // A stable sort leaves objects that compare equal in the container's order.
    if (compare)
        std::stable_sort(objects.begin(), objects.end(),
                         [compare](const TqvMetadataObject* A, const TqvMetadataObject* B) {
                             // The comparers give a negative, zero or positive number; the sort
                             // needs a strict "comes before".
                             return compare(A, B) < 0;
                         });
    return objects;
}

bool TqvTreeViewMetadata::IsSingleDatabase(const std::vector<TqvMetadataObject*>& AObjects) const {
    // No objects, or just one, count as a single database. Beyond that each object is compared
    // with the first, including objects the options later keep out of the tree.
    if (AObjects.size() <= 1)
        return true;
    TqvBaseSQLContext* context = QueryBuilder().SQLContext();
    const TSQLQualifiedName* first = AObjects.front()->Database();
    return std::all_of(AObjects.begin(), AObjects.end(), [&](const TqvMetadataObject* AObject) {
        return context->IsQualifiedNamesEqual(AObject->Database(), first);
    });
}

// ---- fill ----

void TqvTreeViewMetadata::Fill(const std::vector<TqvMetadataObject*>& AObjects) {
    // Paired with EndUpdate() on both ways out; the handler below repeats it before passing the
    // exception on.
    BeginUpdate();
    try {
        Clear();
        // Icons are made anew on each fill, since the options may now name another image list.
        fIcons.clear();
        fTopNodes.clear();
        fLevelNodes.clear();
        // The nodes are built apart from the view and handed to it at once, which keeps
        // the fill linear in the number of objects.
        for (TqvMetadataObject* object : AObjects)
            AddObjectNode(object);
        addTopLevelItems(fTopNodes);
        // The view owns the nodes now, and these containers hold bare pointers that must not
        // outlast the fill.
        fTopNodes.clear();
        fLevelNodes.clear();
        // Comes after the nodes are handed over, because expanding works through the view's
        // indexes.
        ExpandByOptions();
    } catch (...) {
        fTopNodes.clear();
        fLevelNodes.clear();
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Picks the captions, visibility switches and image indexes by the object's class. The values in
// each braced list are positional: type caption, show user, show system, type image, user image,
// system image. False means a class with no look here, and AddObjectNode() then adds no node.
bool TqvTreeViewMetadata::KindLookOf(const TqvMetadataTreeOptions& AOptions,
                                     const TqvMetadataObject* AObject, TqvKindLook& ALook) {
    const auto& o = AOptions;
    if (dynamic_cast<const TqvMetadataTable*>(AObject))
        ALook = {o.TablesNodeName(),       o.ShowUserTables(),       o.ShowSystemTables(),
                 o.TablesNodeImageIndex(), o.UserTablesImageIndex(), o.SystemTablesImageIndex()};
    else if (dynamic_cast<const TqvMetadataView*>(AObject))
        ALook = {o.ViewsNodeName(),       o.ShowUserViews(),       o.ShowSystemViews(),
                 o.ViewsNodeImageIndex(), o.UserViewsImageIndex(), o.SystemViewsImageIndex()};
    else if (dynamic_cast<const TqvMetadataProcedure*>(AObject))
        ALook = {o.ProceduresNodeName(),       o.ShowUserProcedures(),
                 o.ShowSystemProcedures(),     o.ProceduresNodeImageIndex(),
                 o.UserProceduresImageIndex(), o.SystemProceduresImageIndex()};
    else if (dynamic_cast<const TqvMetadataSynonym*>(AObject))
        ALook = {o.SynonymsNodeName(),       o.ShowUserSynonyms(),
                 o.ShowSystemSynonyms(),     o.SynonymsNodeImageIndex(),
                 o.UserSynonymsImageIndex(), o.SystemSynonymsImageIndex()};
    else
        return false;
    return true;
}

void TqvTreeViewMetadata::AddObjectNode(TqvMetadataObject* AObject) {
    TqvKindLook look;
    if (!KindLookOf(*fOptions, AObject, look) || !AObject->Visible())
        return;
    // System objects and user objects have separate switches for each kind.
    if (!(AObject->System() ? look.ShowSystem : look.ShowUser))
        return;
    // The grouping type is used as the row number, so the rows must stay in the order of that
    // enumeration.
    static const std::vector<TqvLevels> kLevels = {
        {},                              // ogtNone
        {lvDatabase},                    // ogtDatabase
        {lvType},                        // ogtType
        {lvDatabase, lvSchema},          // ogtDatabaseSchema
        {lvDatabase, lvType},            // ogtDatabaseType
        {lvType, lvDatabase},            // ogtTypeDatabase
        {lvDatabase, lvSchema, lvType},  // ogtDatabaseSchemaType
        {lvDatabase, lvType, lvSchema},  // ogtDatabaseTypeSchema
        {lvType, lvDatabase, lvSchema}}; // ogtTypeDatabaseSchema
    QTreeWidgetItem* parent = nullptr;
    // Each level's node becomes the parent of the next. A level that is left out returns the
    // parent it was given, so the next one hangs one step higher. With ogtDatabaseSchema, a hidden
    // database level and an empty schema text, the parent stays null and the object becomes a top
    // node.
    for (int level : kLevels[std::size_t(fOptions->GroupingType())])
        parent = LevelNode(TqvLevel(level), parent, AObject, look);
    AddNode(parent, AObject, ObjectText(AObject),
            AObject->System() ? look.SystemImage : look.UserImage);
}

QTreeWidgetItem* TqvTreeViewMetadata::LevelNode(TqvLevel ALevel, QTreeWidgetItem* AParent,
                                                TqvMetadataObject* AObject,
                                                const TqvKindLook& ALook) {
    switch (ALevel) {
    case lvDatabase:
        if (fHideDatabaseLevel)
            return AParent;
        return FindOrAddLevelNode(AParent, DatabaseText(AObject), fOptions->DatabaseImageIndex());
    case lvSchema: {
        const QString text = SchemaText(AObject);
        // No text means there is no schema to show, so the object goes directly under the level
        // above.
        if (text.isEmpty())
            return AParent;
        return FindOrAddLevelNode(AParent, text, fOptions->SchemaImageIndex());
    }
    case lvType:
        return FindOrAddLevelNode(AParent, ALook.TypeNodeText, ALook.TypeImage);
    }
    return AParent;
}

// Database db with link lnk gives "db@lnk", a link alone gives "@lnk", and neither gives the
// message for the current database. The text is also the grouping key, so objects of one database
// reached through different links get separate nodes.
QString TqvTreeViewMetadata::DatabaseText(TqvMetadataObject* AObject) const {
    TSQLBuilder* builder = QueryBuilder().SQLContext()->SQLBuilderMetadata();
    const bool hasLink = !qvIsQualifiedNameEmpty(AObject->DBLink());
    if (qvIsQualifiedNameEmpty(AObject->Database())) {
        if (hasLink)
            return kLinkSeparator + AObject->DBLink()->SimpleSQL(builder);
        return qvAstMessage(kqvQBMetadataTreeCurrentDatabase);
    }
    QString text = AObject->Database()->SimpleSQL(builder);
    if (hasLink)
        text += kLinkSeparator + AObject->DBLink()->SimpleSQL(builder);
    return text;
}

// An object without a schema is grouped under the provider's name for the empty schema, if it has
// one. An empty result tells LevelNode() to leave the level out.
QString TqvTreeViewMetadata::SchemaText(TqvMetadataObject* AObject) const {
    TqvBaseSQLContext* context = QueryBuilder().SQLContext();
    TSQLBuilder* builder = context->SQLBuilderMetadata();
    if (!AObject->Schema()->IsEmpty())
        return AObject->Schema()->SimpleSQL(builder);
    TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
    if (!provider || !provider->IsSupportSchemas())
        return QString();
    const std::unique_ptr<TastTokenIdentifier> emptySchema = provider->GetEmptySchemaName(context);
    return emptySchema ? emptySchema->SimpleSQL(builder) : QString();
}

QString TqvTreeViewMetadata::ObjectText(TqvMetadataObject* AObject) const {
    TSQLBuilderFast* builder = QueryBuilder().SQLContext()->SQLBuilderMetadata();
    // An alternative name is shown alone, without database or schema, whatever the grouping.
    if (builder->UseAltNames() && AObject->AltNameId() && !AObject->AltNameId()->IsEmpty())
        return AObject->AltNameId()->SimpleSQL(builder);
    // The name carries the prefixes that the grouping does not show as nodes: both when there is
    // no grouping or only by type, the schema alone when grouped by database without schema, and
    // neither when there is a schema level.
    bool database = false;
    bool schema = false;
    switch (fOptions->GroupingType()) {
    case ogtNone:
    case ogtType:
        database = true;
        schema = true;
        break;
    case ogtDatabase:
    case ogtDatabaseType:
    case ogtTypeDatabase:
        schema = true;
        break;
    default:
        break;
    }
    return AObject->GetNameAsString(database, schema, true, builder);
}

QTreeWidgetItem* TqvTreeViewMetadata::FindOrAddLevelNode(QTreeWidgetItem* AParent,
                                                         const QString& AText, int AImage) {
    // The parent is part of the key, so a schema "dbo" under two databases gets two nodes. The key
    // uses the text from before AddNode(), where a handler may change the caption; a changed
    // caption therefore neither splits nor joins groups.
    const QPair<QTreeWidgetItem*, QString> key(AParent, AText);
    if (QTreeWidgetItem* node = fLevelNodes.value(key))
        return node;
    QTreeWidgetItem* node = AddNode(AParent, nullptr, AText, AImage);
    fLevelNodes.insert(key, node);
    return node;
}

QTreeWidgetItem* TqvTreeViewMetadata::AddNode(QTreeWidgetItem* AParent, TqvMetadataObject* AObject,
                                              const QString& AText, int AImage) {
    QTreeWidgetItem* node = NewNode(AObject);
    QString text = AText;
    // A handler may replace the caption here. For a grouping node it receives a null object.
    QueryBuilder().DoMetadataTreeNodeGetCaptionText(this, AObject, text);
    node->setText(0, text);
    node->setIcon(0, Icon(AImage));
    // Top nodes are only gathered here; Fill() gives them to the view in one call.
    if (AParent)
        AParent->addChild(node);
    else
        fTopNodes.append(node);
    return node;
}

// The reference points into fIcons and is good only until the list grows or is cleared, so it
// should be used at once, as AddNode() does.
const QIcon& TqvTreeViewMetadata::Icon(int AIndex) {
    static const QIcon kNoIcon;
    if (AIndex < 0)
        return kNoIcon;
    // The cache grows up to the index asked for: with nothing cached, index 4 makes icons 0 to 4,
    // and a later request for 2 finds its icon ready.
    if (std::size_t(AIndex) >= fIcons.size()) {
        const TqvImageList* images =
            fOptions->ImageList() ? fOptions->ImageList() : qvMetadataTreeImageList();
        const std::size_t first = fIcons.size();
        fIcons.resize(std::size_t(AIndex) + 1);
        for (std::size_t i = first; i < fIcons.size(); ++i)
            fIcons[i] = NodeIcon(images, int(i));
    }
    return fIcons[std::size_t(AIndex)];
}

void TqvTreeViewMetadata::ExpandByOptions() {
    const int level = fOptions->DefaultExpandLevel();
    // A negative level expands everything.
    if (level < 0) {
        expandAll();
        return;
    }
    // Has to return here: the loop would pass 0 - 1 = -1, which Qt takes as no limit, and expand
    // the whole tree.
    if (level == 0)
        return;
    // Qt counts the depth from the given item, where 0 expands that item alone. Level 1 thus opens
    // the top nodes, and level 2 their children too.
    for (int i = 0; i < topLevelItemCount(); ++i)
        expandRecursively(indexFromItem(topLevelItem(i)), level - 1);
}

// ---- loading ----

void TqvTreeViewMetadata::NotifyAsyncLoadingStarted() {
    // The loading message goes only into an empty tree, and only once.
    if (topLevelItemCount() > 0 || fLoadingShown)
        return;
    QTreeWidgetItem* node = AddChildObject(nullptr, nullptr);
    SetNodeText(node, qvAstMessage(kqvQBMetadataTreeLoading));
    fLoadingShown = true;
}

void TqvTreeViewMetadata::NotifyAsyncLoadingCompleted() {
    if (!fLoadingShown)
        return;
    fLoadingShown = false;
    Clear();
}

// ---- adding objects ----

TqvDatasource* TqvTreeViewMetadata::AddMetadataObjectAt(TqvMetadataObject* AMetadataObject,
                                                        const QPoint& APoint) {
    // Callers must have an object and an active union part at hand; mouseDoubleClickEvent() checks
    // both before it gets here.
    QV_ASSERT(AMetadataObject != nullptr);
    TqvSubQuery* subQuery = QueryBuilder().ActiveSubQuery();
    QV_ASSERT(subQuery && subQuery->ActiveUnionSubquery());
    return subQuery->ActiveUnionSubquery()->AddObjectUI(AMetadataObject, APoint);
}

TqvDatasource* TqvTreeViewMetadata::AddMetadataObject(TqvMetadataObject* AMetadataObject) {
    return AddMetadataObjectAt(AMetadataObject, QPoint(0, 0));
}

TqvDatasource* TqvTreeViewMetadata::AddMetadataObjectFromNodeAt(QTreeWidgetItem* ANode,
                                                                const QPoint& APoint) {
    QV_ASSERT(ANode != nullptr);
    TqvMetadataObject* object = NodeMetadataObject(ANode);
    // A grouping node has no object, so nothing is added and the result is null.
    return object ? AddMetadataObjectAt(object, APoint) : nullptr;
}

TqvDatasource* TqvTreeViewMetadata::AddMetadataObjectFromNode(QTreeWidgetItem* ANode) {
    return AddMetadataObjectFromNodeAt(ANode, QPoint(0, 0));
}

// ---- events ----

QMimeData* TqvTreeViewMetadata::mimeData(const QList<QTreeWidgetItem*>& AItems) const {
    // Only the first dragged item counts. For a grouping node the result is null, and Qt then
    // starts no drag.
    TqvMetadataObject* object = AItems.isEmpty() ? nullptr : NodeMetadataObject(AItems.first());
    return object ? new TqvMetadataDragData(object) : nullptr;
}

void TqvTreeViewMetadata::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    TqvTreeView::mouseDoubleClickEvent(AEvent);
    QTreeWidgetItem* node = currentItem();
    // Only a leaf that stands for an object is added; a double click on a grouping node is left to
    // the base class.
    if (!node || node->childCount() > 0 || !NodeMetadataObject(node))
        return;
    TqvSubQuery* subQuery = QueryBuilder().ActiveSubQuery();
    // Leaves quietly here, since AddMetadataObjectAt() would assert.
    if (!subQuery || !subQuery->ActiveUnionSubquery())
        return;
    const QPoint point = AEvent->position().toPoint();
    // The current node need not be the one under the mouse: without this test a double click on
    // empty space would add the node selected before.
    if (itemAt(point) != node || !IsHitOnTreeNode(point.x(), point.y()))
        return;
    // What the model refuses must not escape into the event loop.
    try {
        AddMetadataObjectFromNode(node);
    } catch (...) {
        qvHandleException(std::current_exception());
    }
}

bool TqvTreeViewMetadata::viewportEvent(QEvent* AEvent) {
    if (AEvent->type() != QEvent::ToolTip)
        return TqvTreeView::viewportEvent(AEvent);
    auto* help = static_cast<QHelpEvent*>(AEvent);
    const QPoint point = help->pos();
    QTreeWidgetItem* node = itemAt(point);
    // Away from a node the old tip is hidden and the event ignored, so it does not linger from the
    // node left behind.
    if (!node || !IsHitOnTreeNode(point.x(), point.y())) {
        QToolTip::hideText();
        AEvent->ignore();
        return true;
    }
    TqvMetadataObject* object = NodeMetadataObject(node);
    QString hint = object ? object->LongDescription() : QString();
    // A caption cut short is shown whole above the description.
    if (IsNodeTextCut(node))
        hint = hint.isEmpty() ? GetNodeText(node) : GetNodeText(node) + QLatin1Char('\n') + hint;
    // Called last, so the handler sees the finished hint and can replace it. The object is null
    // for a grouping node.
    QueryBuilder().DoMetadataTreeNodeGetHintText(this, object, hint);
    // The node's rectangle makes Qt hide the tip once the mouse leaves it. An empty hint shows no
    // tip.
    QToolTip::showText(help->globalPos(), hint, viewport(), visualItemRect(node));
    return true;
}

void TqvTreeViewMetadata::showEvent(QShowEvent* AEvent) {
    TqvTreeView::showEvent(AEvent);
    // Forced, so that showing the tree fills it even when the container reports no changed
    // objects.
    ReloadNodes(true);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_metadata_tree.cpp"
