/*
 * Implements the settings of the two side trees on top of one shared base. The base constructor
 * reads the window colour and gives the image-list reference a callback that calls NotifyUpdated,
 * so what the reference reports reaches the listeners of these options. Both Assign methods follow
 * the same path: qvAssignSettings checks the source and groups the changes, AssignBase copies the
 * shared part, and the class's own setters copy the rest.
 */
#include "widgets/options/tree_options.h"

// ---- shared ----

TqvBaseTreeOptions::TqvBaseTreeOptions(TqvQueryBuilder* AQueryBuilder)
    : TqvUpdatablePersistent(nullptr)
    , fQueryBuilder(AQueryBuilder)
    , fTreeColor(qvWindowColor())
    , fImageList([this] { NotifyUpdated(); }) {}

// A negative width leaves the old value in place and notifies nobody: after 150, a call with -5
// still leaves 150. Zero passes the test because it is a meaningful width, the closed splitter.
void TqvBaseTreeOptions::SetTreeWidth(int AValue) {
    if (AValue >= 0)
        qvSetAndNotify(*this, fTreeWidth, AValue);
}

void TqvBaseTreeOptions::SetImageList(TqvImageList* AValue) {
    // The field is a reference object rather than a plain pointer, so its own Set does the
    // storing, and its result decides whether listeners are told.
    if (fImageList.Set(AValue))
        NotifyUpdated();
}

// Opens no update group of its own; both callers run it inside the one that qvAssignSettings
// provides. The query builder is left out, so the target stays with its own component.
void TqvBaseTreeOptions::AssignBase(const TqvBaseTreeOptions& ASource) {
    SetTreeVisible(ASource.TreeVisible());
    SetTreeWidth(ASource.TreeWidth());
    SetTreeColor(ASource.TreeColor());
    // Passes on the pointer, not the pictures: afterwards both option objects refer to the same
    // list, and a change to that list concerns both.
    SetImageList(ASource.ImageList());
}

// ---- query-structure tree ----

TqvTreeOptions::TqvTreeOptions(TqvQueryBuilder* AQueryBuilder)
    : TqvBaseTreeOptions(AQueryBuilder) {}

// The setters do not depend on one another, so their order is free. A property added to the class
// must be added here too, or a copy keeps its old value.
void TqvTreeOptions::Assign(const TqvPersistent* ASource) {
    qvAssignSettings<TqvTreeOptions, TqvPersistent>(
        *this, ASource, [this](const TqvTreeOptions& ASourceOptions) {
            AssignBase(ASourceOptions);
            SetUnionsNodeText(ASourceOptions.UnionsNodeText());
            SetShowFields(ASourceOptions.ShowFields());
            SetFieldsNodeText(ASourceOptions.FieldsNodeText());
            SetCTEsNodeText(ASourceOptions.CTEsNodeText());
            SetSubQueriesNodeText(ASourceOptions.SubQueriesNodeText());
            SetShowFrom(ASourceOptions.ShowFrom());
            SetFromNodeText(ASourceOptions.FromNodeText());
            SetQueriesImageIndex(ASourceOptions.QueriesImageIndex());
            SetFieldsImageIndex(ASourceOptions.FieldsImageIndex());
            SetFieldImageIndex(ASourceOptions.FieldImageIndex());
            SetFromImageIndex(ASourceOptions.FromImageIndex());
            SetFromObjImageIndex(ASourceOptions.FromObjImageIndex());
            SetExpandCTENodes(ASourceOptions.ExpandCTENodes());
            SetExpandQueryNodes(ASourceOptions.ExpandQueryNodes());
            SetExpandUnionsNodes(ASourceOptions.ExpandUnionsNodes());
            SetExpandFieldsNodes(ASourceOptions.ExpandFieldsNodes());
            SetExpandFromNodes(ASourceOptions.ExpandFromNodes());
        });
}

// ---- database-schema tree ----

TqvMetadataTreeOptions::TqvMetadataTreeOptions(TqvQueryBuilder* AQueryBuilder)
    : TqvBaseTreeOptions(AQueryBuilder) {}

// Grouping, sorting and filters each affect the whole tree, which makes the grouping of these many
// setters into one change worthwhile. Image indexes are copied together with the image list in
// AssignBase, so they keep pointing at the same pictures.
void TqvMetadataTreeOptions::Assign(const TqvPersistent* ASource) {
    qvAssignSettings<TqvMetadataTreeOptions, TqvPersistent>(
        *this, ASource, [this](const TqvMetadataTreeOptions& ASourceOptions) {
            AssignBase(ASourceOptions);
            SetShowUserTables(ASourceOptions.ShowUserTables());
            SetShowSystemTables(ASourceOptions.ShowSystemTables());
            SetShowUserViews(ASourceOptions.ShowUserViews());
            SetShowSystemViews(ASourceOptions.ShowSystemViews());
            SetShowUserProcedures(ASourceOptions.ShowUserProcedures());
            SetShowSystemProcedures(ASourceOptions.ShowSystemProcedures());
            SetShowUserSynonyms(ASourceOptions.ShowUserSynonyms());
            SetShowSystemSynonyms(ASourceOptions.ShowSystemSynonyms());
            SetTablesNodeName(ASourceOptions.TablesNodeName());
            SetViewsNodeName(ASourceOptions.ViewsNodeName());
            SetProceduresNodeName(ASourceOptions.ProceduresNodeName());
            SetSynonymsNodeName(ASourceOptions.SynonymsNodeName());
            SetGroupingType(ASourceOptions.GroupingType());
            SetSortingType(ASourceOptions.SortingType());
            SetDatabaseImageIndex(ASourceOptions.DatabaseImageIndex());
            SetSchemaImageIndex(ASourceOptions.SchemaImageIndex());
            SetTablesNodeImageIndex(ASourceOptions.TablesNodeImageIndex());
            SetViewsNodeImageIndex(ASourceOptions.ViewsNodeImageIndex());
            SetProceduresNodeImageIndex(ASourceOptions.ProceduresNodeImageIndex());
            SetSynonymsNodeImageIndex(ASourceOptions.SynonymsNodeImageIndex());
            SetUserTablesImageIndex(ASourceOptions.UserTablesImageIndex());
            SetSystemTablesImageIndex(ASourceOptions.SystemTablesImageIndex());
            SetUserViewsImageIndex(ASourceOptions.UserViewsImageIndex());
            SetSystemViewsImageIndex(ASourceOptions.SystemViewsImageIndex());
            SetUserProceduresImageIndex(ASourceOptions.UserProceduresImageIndex());
            SetSystemProceduresImageIndex(ASourceOptions.SystemProceduresImageIndex());
            SetUserSynonymsImageIndex(ASourceOptions.UserSynonymsImageIndex());
            SetSystemSynonymsImageIndex(ASourceOptions.SystemSynonymsImageIndex());
            SetDefaultExpandLevel(ASourceOptions.DefaultExpandLevel());
            SetHideSingleDatabaseNode(ASourceOptions.HideSingleDatabaseNode());
        });
}
