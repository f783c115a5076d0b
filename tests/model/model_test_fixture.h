/*
 * Supplies the model tests with a component whose answers come from public fields and whose public
 * counters and lists show what the model did. A test sets the switches, loads SQL, drives the
 * model through the root query, and then reads the records or the fake controls. The model reaches
 * a control through the interfaces it implements, while the component casts it back to FakeControl
 * to mark it visible, detached or being destroyed. The component owns the controls and menu items,
 * so pointers to them in tests and in the model are borrowed. ModelTest gives each test a
 * component of its own.
 */
#pragma once

// A small query-builder component for the model tests: it implements the component
// interface with plain records of what the model asked, fake controls for every
// control kind, and the parse-test dialect with switchable capabilities.

#include "core/sql/parse/parse_test_provider.h"

#include "core/foundation/events.h"
#include "core/foundation/log_helper.h"
#include "core/sql/context/sql_context.h"
#include "model/query.h"
#include "model/query_builder_intf.h"
#include "model/query_layout.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TSQLSubQueryExpressions;
class TSQLSubQuerySelectExpression;
class TqvUnionSubQuery;

// The parse-test dialect with the capabilities the model asks about.
class TestModelProvider : public TqvParseTestProvider {
public:
    // These fields are read again at each question, so a test can flip one through Provider() in
    // the middle of a test. The defaults permit unions and brackets at both levels and do not
    // demand a FROM clause.
    bool Unions = true;
    bool SubQueryUnions = true;
    bool Brackets = true;
    bool SubQueryBrackets = true;
    bool FromMandatory = false;

    bool IsSupportUnions() const override { return Unions; }
    bool IsSupportSubQueryUnions() const override { return SubQueryUnions; }
    bool IsSupportBracketsInUnions() const override { return Brackets; }
    bool IsSupportSubQueryBracketsInUnions() const override { return SubQueryBrackets; }
    bool IsFromClauseMandatory() const override { return FromMandatory; }
};

// What every fake control records.
class FakeControl : public QObject {
public:
    FakeControl(TqvControlKind AKind, TqvQueryBuilderControlOwner* AOwner)
        : Kind(AKind)
        , Owner(AOwner) {}

    TqvControlKind Kind;
    // Borrowed from the model. The control is kept until the component goes, so it can outlast its
    // owner; do not follow this pointer once the model object may be gone.
    TqvQueryBuilderControlOwner* Owner;
    // False until SetControlVisible says otherwise, and set back to false when the control is
    // detached.
    bool Visible = false;
    bool Destroying = false;
    bool Detached = false;
    // Raised by UpdateFromOwner in the derived fakes, which copy nothing from the owner at that
    // moment.
    int Updates = 0;
};

// Brackets: a plain control.
class FakeBracket : public FakeControl, public IqvControl {
public:
    using FakeControl::FakeControl;
    void UpdateFromOwner(TqvQueryBuilderControlOwner*) override { ++Updates; }
};

class FakeNavBar : public IqvUnionNavBar {
public:
    virtual ~FakeNavBar() = default;
    void Realign() override { ++Realigns; }
    void DisableAlign() override { ++Disabled; }
    void EnableAlign() override { --Disabled; }
    int Realigns = 0;
    // A nesting depth rather than a total: two DisableAlign calls and one EnableAlign leave 1, and
    // zero means the calls are balanced.
    int Disabled = 0;
};

class FakeQueryPage : public FakeControl, public IqvSubQueryControl, public IqvStateSaver {
public:
    using FakeControl::FakeControl;
    void UpdateFromOwner(TqvQueryBuilderControlOwner*) override { ++Updates; }
    // The bar is a member of the page, so the pointer is good for as long as the page lives and
    // must not be deleted.
    IqvUnionNavBar* GetUnionNavBar() override { return &Bar; }
    void ActivatePage() override {}
    void SetCaption(const QString& ACaption) override { Caption = ACaption; }
    void SaveState(TqvQueryBuilderControlOwner*) override { ++Saved; }
    void RestoreState(TqvQueryBuilderControlOwner*) override { ++Restored; }

    FakeNavBar Bar;
    QString Caption;
    int Saved = 0;
    int Restored = 0;
};

// Keeps the operator word and the ALL flag apart, the way the model hands them over: for UNION ALL
// the text is "Union" and All is true.
class FakeOperator : public FakeControl, public IqvUnionOperatorControl {
public:
    using FakeControl::FakeControl;
    void UpdateFromOwner(TqvQueryBuilderControlOwner*) override { ++Updates; }
    void SetUnionOperator(const QString& AUnionOperator) override { Text = AUnionOperator; }
    void SetUnionAll(bool AAll) override { All = AAll; }

    QString Text;
    bool All = false;
};

class FakeUnionPage : public FakeControl, public IqvUnionSubQueryControl, public IqvUnionPageSplit {
public:
    using FakeControl::FakeControl;
    double GetRatio() override { return Ratio; }
    void SetRatio(double ARatio) override { Ratio = ARatio; }
    // Starts at a value other than zero, so a ratio read from the page can be told from a
    // default-constructed number.
    double Ratio = 0.3;
    void UpdateFromOwner(TqvQueryBuilderControlOwner*) override { ++Updates; }
    // The page serves as its own work area, so no further object has to be created or owned.
    QObject* GetWorkArea() override { return this; }
    void ScrollControlIntoView(QObject*) override {}
    QPoint GetScrollPosition() override { return Scroll; }

    // The interface methods here only read this, so a scrolled page is simulated by assigning the
    // field from a test.
    QPoint Scroll;
};

// A datasource box: keeps what the model hands it.
class FakeDatasourceBox : public FakeControl, public IqvDatasourceControl {
public:
    using FakeControl::FakeControl;
    void UpdateFromOwner(TqvQueryBuilderControlOwner*) override { ++Updates; }
    // Only the call is counted; the context and the list are not kept, so the box cannot show
    // which fields it was given.
    void LoadFields(TqvBaseSQLContext*, TqvMetadataFieldsList*) override { ++FieldsLoaded; }
    void SetCheckedFields(const QList<TqvMetadataField*>& AFields) override { Checked = AFields; }
    QString GetCaption() override { return Caption; }
    void SetCaption(const QString& ACaption) override { Caption = ACaption; }
    // The same rectangle is returned whatever field is asked for; a test that needs another one
    // assigns FieldRect before the call.
    QRect GetFieldRect(TqvMetadataField*) override { return FieldRect; }
    void TuneHeight() override {}
    void TuneSize() override { ++Tuned; }
    QRect GetBounds() override { return Bounds; }
    void SetBounds(const QRect& ABounds) override { Bounds = ABounds; }
    bool IsCollapsed() override { return Collapsed; }
    // Nothing in the class expands the box again, so a test that needs it open has to clear the
    // flag itself.
    void Collapse() override { Collapsed = true; }
    void SetIconIndex(int AIndex) override { IconIndex = AIndex; }

    // Replaced as a whole by each SetCheckedFields call. The field pointers are borrowed from the
    // model.
    QList<TqvMetadataField*> Checked;
    QString Caption;
    QRect FieldRect;
    QRect Bounds;
    bool Collapsed = false;
    // Stays at -1 until the model sets an icon, which separates "never set" from index 0.
    int IconIndex = -1;
    int FieldsLoaded = 0;
    int Tuned = 0;
};

class FakeLinkLine : public FakeControl, public IqvLinkControl {
public:
    using FakeControl::FakeControl;
    void UpdateFromOwner(TqvQueryBuilderControlOwner*) override { ++Updates; }
    void UpdateLinkGeometry() override { ++GeometryUpdates; }
    void Invalidate() override { ++Invalidated; }

    // Geometry updates and repaints are counted apart, so a test can tell a moved line from one
    // that is merely redrawn.
    int GeometryUpdates = 0;
    int Invalidated = 0;
};

class FakeUnionButton : public FakeControl, public IqvUnionSubQueryNavButtonControl {
public:
    using FakeControl::FakeControl;
    void UpdateFromOwner(TqvQueryBuilderControlOwner*) override { ++Updates; }
    void SetDown(bool ADown) override { Down = ADown; }

    bool Down = false;
};

// The select-list grid: counts its rebuilds and whether the list said it was loading.
class FakeSelectGrid : public FakeControl,
                       public IqvSelectListControl,
                       public IqvSelectListColumnWidths {
public:
    using FakeControl::FakeControl;
    QList<int> GetGeneralColumnsWidth() override { return GeneralWidths; }
    void SetGeneralColumnsWidth(const QList<int>& AWidths) override { GeneralWidths = AWidths; }
    QList<int> GetConditionsColumnsWidth() override { return ConditionWidths; }
    void SetConditionsColumnsWidth(const QList<int>& AWidths) override {
        ConditionWidths = AWidths;
    }
    // Nine columns, each 50 wide. The parentheses matter: with braces the list would hold the two
    // numbers 9 and 50.
    QList<int> GeneralWidths = QList<int>(9, 50);
    QList<int> ConditionWidths;
    void UpdateFromOwner(TqvQueryBuilderControlOwner*) override { ++Updates; }
    int GetCurrentRowIndex() override { return CurrentRow; }
    void SetCurrentRowIndex(int AIndex) override { CurrentRow = AIndex; }
    void RebuildColumns() override;

    int CurrentRow = -1;
    int Rebuilds = 0;
    // Holds what the select list answered during the latest rebuild, not its present state, and
    // means nothing while Rebuilds is 0.
    bool LoadingSeen = false;
};

class FakeMenuItem : public IqvMenuItem {
public:
    virtual ~FakeMenuItem() = default;
    QString Caption() const override { return Text; }
    TqvObject* Data() const override { return Object; }
    // Enabled is not consulted, so a disabled item still runs its handler and a test has to check
    // the flag itself. Items without a handler, such as separators, do nothing.
    void Click() {
        if (OnClick)
            OnClick(this);
    }

    QString Text;
    TqvMenuClickEvent OnClick;
    bool Enabled = true;
    // Borrowed: the model object given when the item was added, which is not freed with the item.
    TqvObject* Object = nullptr;
};

class FakePropertiesDialog : public IqvPropertiesDialog {
public:
    explicit FakePropertiesDialog(bool AResult, int* AFreed)
        : fResult(AResult)
        , fFreed(AFreed) {}
    // Counts through a pointer because the dialog itself is gone by the time a test looks. The
    // counter has to outlive the dialog.
    ~FakePropertiesDialog() override { ++*fFreed; }
    void SetPosition(TqvFormPosition) override {}
    bool Edit(TqvQueryBuilderControlOwner* AObject, TqvBaseSQLContext*) override {
        // The object edits inside its own bracket.
        Updating = AObject->IsUpdating();
        // Decided when the dialog was created; the object is not edited at all.
        return fResult;
    }
    // Static, so it can be read after the dialog has been freed. It also keeps its value from one
    // test to the next until Edit runs again.
    static inline bool Updating = false;

private:
    bool fResult;
    int* fFreed;
};

// The component. Its constructor builds the root query the way the real component
// does: inside one bracket, an empty statement and one empty union sub-query.
class FakeQueryBuilder : public IqvQueryBuilder {
public:
    FakeQueryBuilder();
    virtual ~FakeQueryBuilder();

    // ---- IqvQueryBuilder ----
    TqvBaseSQLContext* SQLContext() const override { return fContext.get(); }
    TqvLogHelper& Log() override { return fLog; }
    TqvQuery* Query() const override { return fQuery.get(); }
    TqvSubQuery* ActiveSubQuery() const override { return fActiveSubQuery; }
    // Fires the changing and changed notifications around the change.
    void SetActiveSubQuery(TqvSubQuery* ASubQuery) override;
    bool ControlsCreated() const override { return fControlsCreated; }
    bool IsQueryLoading() const override { return fQueryLoading; }
    TqvSelectListOptionValues SelectListOptions() const override { return SelectListOptionValues; }
    // Component brackets are brackets of the root query with the tag "component", so they nest
    // with those the model opens there. Each one needs its EndUpdate, and fQuery must exist.
    void BeginUpdate() override { fQuery->BeginUpdate(QStringLiteral("component")); }
    void EndUpdate() override { fQuery->EndUpdate(QStringLiteral("component")); }
    // The null test covers the time when the root is still being constructed and fQuery has not
    // been set.
    bool IsUpdating() const override { return fQuery && fQuery->IsUpdating(); }
    bool WriteExtendedUpdateLogToException() const override { return WriteUpdateLog; }
    bool IsUpdateLogStale() const override { return UpdateLogStale; }
    void ClearUpdateLog() override { UpdateLog.clear(); }
    // Appends one line per call: an object whose class name is X, at level 1 with the tag
    // "component", gives "+X(1): component". The closing line starts with a minus sign instead.
    void LogBeginUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                        int ALevel) override;
    void LogEndUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                      int ALevel) override;
    QString GetUpdateLogText() const override { return UpdateLog.join(QStringLiteral("\n")); }
    void HandleQueryChanged() override;
    void AddSubQuery(TqvSubQuery* ASubQuery) override { SubQueries.append(ASubQuery); }
    void RemoveSubQuery(TqvSubQuery* ASubQuery) override { SubQueries.removeAll(ASubQuery); }
    bool CanChangeActiveUnionSubQuery(TqvUnionSubQuery*) override;
    void NotifyActiveUnionSubQueryChanged(TqvUnionSubQuery* APrevious) override;
    void UpdateStructureTreePosition(TqvQueryBuilderControlOwner* AObject) override {
        // Keeps only the latest object; earlier calls are not counted.
        StructureTreeObject = AObject;
    }
    void DoUserMessage(TqvUserMessageId AMessageId) override { UserMessages.append(AMessageId); }
    // The suffix is added to the model's own caption, so an empty TabSuffix leaves that text as it
    // was.
    void DoGetTabHeaderText(TqvSubQuery*, QString& ACaption) override { ACaption += TabSuffix; }
    TSQLSelectStatement* GetResultQueryAST() override;
    QObject* CreateModelControl(TqvControlKind AKind,
                                TqvQueryBuilderControlOwner* AObject) override;
    void SetControlVisible(QObject* AControl, bool AVisible) override;
    void SetControlDestroying(QObject* AControl) override;
    void DetachControl(QObject* AControl) override;
    void ScheduleControlDestroy(QObject* AControl) override;
    void DoAfterCreateControl(TqvQueryBuilderControlOwner*, QObject*) override { ++AfterCreate; }
    void DoBeforeDestroyControl(TqvQueryBuilderControlOwner*, QObject*) override {
        ++BeforeDestroy;
    }
    bool LoadJoinsFromWhereClause() const override { return LoadJoinsFromWhere; }
    bool TableChecksCountInCaption() const override { return ChecksCountInCaption; }
    bool GetUseAltNames() const override { return UseAltNames; }
    bool IsAsteriskItemVisible() const override { return AsteriskItemVisible; }
    TqvFieldsListSortOptions FieldsListSortOptions() const override { return SortOptions; }
    TqvDatasourceImageIndexes DatasourceImageIndexes() const override { return ImageIndexes; }
    bool IsNameOfTable(const TSQLQualifiedName* AName) override;
    bool IsNameOfView(const TSQLQualifiedName* AName) override;
    bool IsNameOfProcedure(const TSQLQualifiedName* AName) override;
    void DoCustomizeDatasourceCaption(TqvUnionSubQuery*, TqvDatasource*,
                                      QString& ACaption) override {
        ACaption += CaptionSuffix;
    }
    bool DoBeforeDeleteDatasource(TqvUnionSubQuery*, TqvDatasource*) override {
        // Raised whatever the answer is, so a refused deletion can be seen too.
        ++DeleteAsked;
        return AllowDelete;
    }
    void DoCustomizeDatasourceFieldsList(TqvDatasource*, TqvMetadataFieldsList*) override {
        ++FieldsCustomized;
    }
    bool DoBeforePropertiesDialog(TqvQueryBuilderControlOwner*) override { return AllowProperties; }
    void DoAfterPropertiesDialog(TqvQueryBuilderControlOwner*) override { ++AfterProperties; }
    std::unique_ptr<IqvPropertiesDialog>
    CreatePropertiesDialog(TqvQueryBuilderControlOwner*) override;
    QObject* PopupMenu() override { return &fMenu; }
    // Frees the items, so pointers from AddPopupMenuItem or MenuItem must not be used after it.
    void ClearPopupMenu() override { MenuItems.clear(); }
    IqvMenuItem* AddPopupMenuItem(IqvMenuItem* AParent, const QString& ACaption,
                                  const TqvMenuClickEvent& AOnClick,
                                  const TqvMenuItemOptions& AOptions, TqvObject* AData) override;
    // Recorded as an item with the caption "-".
    IqvMenuItem* AddPopupMenuSeparator(IqvMenuItem* AParent,
                                       const TqvMenuItemOptions& AOptions) override;
    void DoValidatePopupMenu(TqvQueryBuilderControlOwner*, QObject*) override { ++MenuValidated; }
    TqvNotificationEvent& OnDestroyEvent() override { return fOnDestroyEvent; }
    TqvNotificationEvent& OnSqlUpdatedEvent() override { return fOnSqlUpdatedEvent; }
    TqvNotificationEvent& OnActiveSubQueryChangingEvent() override { return fSubQueryChanging; }
    TqvNotificationEvent& OnActiveSubQueryChangedEvent() override { return fSubQueryChanged; }
    TqvNotificationEvent& OnActiveUnionSubQueryChangingEvent() override { return fUnionChanging; }
    TqvNotificationEvent& OnActiveUnionSubQueryChangedEvent() override { return fUnionChanged; }
    bool SleepMode() const override { return Sleeping; }
    // The kept text when asleep, else the result statement as the expression builder
    // writes it.
    QString GetSyncSql() override;
    // Loads the text even while Sleeping is set; SleepText does not change, so GetSyncSql goes on
    // returning the kept text.
    void SetSyncSql(const QString& AValue) override { LoadQuery(AValue); }

    // ---- what a test drives ----

    TestModelProvider* Provider() { return fProvider.get(); }
    // The component's statement loading: one bracket, the loading flag, the root cleared
    // and loaded.
    void LoadQueryFromAST(std::unique_ptr<TSQLSelectStatement> AStatement);
    void LoadQuery(const QString& ASQL);
    // Shows the component's window: the root query creates its controls.
    void CreateControls();
    // The controls made so far that are a T.
    template <class T>
    T* ControlOf(TqvQueryBuilderControlOwner* AObject, int AIndex) const {
        // Null when the control at that index is of another type, so a test should check the
        // result before using it. The index counts the object's own controls, not the Created
        // list.
        return dynamic_cast<T*>(AObject->Controls(AIndex));
    }
    // The menu item with that caption, or null.
    FakeMenuItem* MenuItem(const QString& ACaption);

    // Parse helpers in the component's context.
    std::unique_ptr<TSQLSubQuerySelectExpression> Block(const QString& ASQL);
    // Dereferences the node at once, so it must not be null.
    QString TextOf(TastNode* ANode);

    TqvSelectListOptionValues SelectListOptionValues;
    bool Sleeping = false;
    QString SleepText;
    bool WriteUpdateLog = false;
    bool UpdateLogStale = false;
    QStringList UpdateLog;
    int QueryChanged = 0;
    QList<TqvUserMessageId> UserMessages;
    QList<TqvSubQuery*> SubQueries;
    bool AllowUnionChange = true;
    int UnionChangeAsked = 0;
    // Meant for comparing: a part listed here may have been freed since, so do not dereference the
    // entries blindly.
    QList<TqvUnionSubQuery*> UnionChangedFrom;
    TqvQueryBuilderControlOwner* StructureTreeObject = nullptr;
    QString TabSuffix;
    // Borrowed pointers in order of creation. Entries are not removed when a control is detached
    // or scheduled for destruction.
    QList<FakeControl*> Created;
    QList<QObject*> Scheduled;
    int AfterCreate = 0;
    int BeforeDestroy = 0;
    bool AllowProperties = true;
    // Has three states: unset means no dialog is created, while true and false create one whose
    // Edit returns that value.
    std::optional<bool> DialogResult;
    int DialogsFreed = 0;
    int AfterProperties = 0;
    // Each item is allocated separately, so its address stays the same while the vector grows and
    // the model holds on to it.
    std::vector<std::unique_ptr<FakeMenuItem>> MenuItems;
    int MenuValidated = 0;
    bool LoadJoinsFromWhere = false;
    bool ChecksCountInCaption = false;
    bool UseAltNames = false;
    bool AsteriskItemVisible = true;
    TqvFieldsListSortOptions SortOptions;
    TqvDatasourceImageIndexes ImageIndexes;
    // Names (as written, without quotes) the metadata knows as tables, views or
    // procedures; a name in NameCheckFails makes the check raise.
    QStringList TableNames;
    QStringList ViewNames;
    QStringList ProcedureNames;
    QStringList NameCheckFails;
    QString CaptionSuffix;
    bool AllowDelete = true;
    int DeleteAsked = 0;
    int FieldsCustomized = 0;

private:
    // Declared before the context, which is given a raw pointer to it, so that the provider is
    // destroyed after the context.
    std::unique_ptr<TestModelProvider> fProvider;
    std::unique_ptr<TqvBaseSQLContext> fContext;
    TqvLogHelper fLog;
    std::vector<std::unique_ptr<FakeControl>> fControls;
    QObject fMenu;
    // A cache: null means it is out of date and has to be built from the root query on the next
    // request.
    std::unique_ptr<TSQLSelectStatement> fResultQuery;
    // Borrowed; it points to the root query after construction and after every load that gets as
    // far as clearing the root.
    TqvSubQuery* fActiveSubQuery = nullptr;
    bool fControlsCreated = false;
    bool fQueryLoading = false;
    bool fDestroying = false;
    TqvNotificationEvent fOnDestroyEvent;
    TqvNotificationEvent fOnSqlUpdatedEvent;
    TqvNotificationEvent fSubQueryChanging;
    TqvNotificationEvent fSubQueryChanged;
    TqvNotificationEvent fUnionChanging;
    TqvNotificationEvent fUnionChanged;
    // Freed first: the model calls back into the members above while it goes.
    TqvModelPtr<TqvQuery> fQuery;
};

// Fixture with one component.
class ModelTest : public ::testing::Test {
protected:
    FakeQueryBuilder& Component() { return fComponent; }
    TqvQuery* Root() { return fComponent.Query(); }
    TqvBaseSQLContext* Context() { return fComponent.SQLContext(); }
    // The text the context's expression builder writes for the statement of ASQL, as
    // parsed; the model must give back the same.
    QString Normalized(const QString& ASQL);

private:
    // The test framework builds a new fixture for each test, so switches, counters and the loaded
    // query start afresh.
    FakeQueryBuilder fComponent;
};
