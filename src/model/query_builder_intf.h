#pragma once

#include "control_interfaces.h"
#include "platform/runtime/method.h"

#include <QString>

#include <memory>

class QObject;
class TqvBaseSQLContext;
class TqvDatasource;
class TqvLogHelper;
class TqvMetadataFieldsList;
class TqvNotificationEvent;
class TqvObject;
class TqvQuery;
class TqvQueryBuilderControlOwner;
class TqvSubQuery;
class TqvUnionSubQuery;
class TSQLQualifiedName;
class TSQLSelectStatement;

// Where a dialog opens.
enum TqvFormPosition { poDesigned, poScreenCenter, poMainFormCenter, poOwnerFormCenter };

// How the field list of a datasource box is ordered.
enum TqvFieldsListSortType { flsNone, flsName, flsDescription };

// The component's field-list options that order a datasource's fields.
struct TqvFieldsListSortOptions {
    TqvFieldsListSortType SortType = flsNone;
    bool KeyFieldsFirst = false;
    // The description column shows long descriptions (sorting by description uses them).
    bool ShowLongDescription = false;
};

// The images of the component's add-object options that stand for datasource kinds;
// -1 for none.
struct TqvDatasourceImageIndexes {
    int Tables = -1;
    int Views = -1;
    int Procs = -1;
    int Queries = -1;
};

// The messages the component shows the user on the model's behalf.
enum TqvUserMessageId {
    qvMsgColumnNameAlreadyUsed,
    qvMsgDeletingAliasCauseConflict,
    qvMsgSelectingExpressionCauseConflict
};

// An item of the component's popup menu as the model sees it.
class IqvMenuItem {
public:
    virtual QString Caption() const = 0;
    // The object the item was added with; null when none.
    virtual TqvObject* Data() const = 0;

protected:
    ~IqvMenuItem() = default;
};

// Click handler of a popup-menu item; the sender is the clicked item (null when the
// handler is called otherwise, as on a double click).
using TqvMenuClickEvent = TqvMethod<void(IqvMenuItem* Sender)>;

// How a popup-menu item shows. Callers name what differs from the plain item, as in
// {.Checked = hidden} or {.Default = true, .Enabled = canEdit}.
struct TqvMenuItemOptions {
    // The menu's default item (shown in bold), the one a double click runs.
    bool Default = false;
    // Shown with a check mark.
    bool Checked = false;
    bool Enabled = true;
};

// The properties dialog of a model object, owned by whoever asked for it.
class IqvPropertiesDialog {
public:
    virtual ~IqvPropertiesDialog() = default;
    virtual void SetPosition(TqvFormPosition APosition) = 0;
    // Loads the dialog from the object, shows it modally and saves on OK; True when the
    // user confirmed.
    virtual bool Edit(TqvQueryBuilderControlOwner* AObject, TqvBaseSQLContext* ASQLContext) = 0;
};

// The settings of the component's select-list options that the model reads.
struct TqvSelectListOptionValues {
    // A field with an alternative name is selected under that name as its alias.
    bool CreateColumnAliasesFromAltNames = false;
    // Aliases are written quoted even where the dialect would not need it.
    bool AlwaysQuoteColumnAliases = false;
    // Grouping a row in this style puts its criteria into HAVING.
    bool UseMSStyleGrouping = false;
    // An output row without a column name gets a generated alias.
    bool CreateColumnAliasesForUnnamedColumns = true;
    // A clash of output names is settled by aliasing every duplicate name.
    bool ResolveColumnNamingConflictsAutomatically = false;
};

class IqvQueryBuilder;

// What code that binds to a query-builder component is handed: the model-facing side
// itself, or the component widget that owns one and hands it out. Neither owns the other.
class IqvQueryBuilderHolder {
public:
    virtual IqvQueryBuilder* QueryBuilderIntf() = 0;

protected:
    ~IqvQueryBuilderHolder() = default;
};

// The query-builder component as the query model sees it: the services it reads, the
// events the model fires on it and the controls it makes. The component owns the root
// query and, through it, the whole model; every model object refers to the component
// through this interface and never owns it.
class IqvQueryBuilder : public IqvQueryBuilderHolder {
public:
    IqvQueryBuilder* QueryBuilderIntf() final { return this; }

    // ---- what every model object takes from the component ----

    virtual TqvBaseSQLContext* SQLContext() const = 0;
    virtual TqvLogHelper& Log() = 0;
    // The root query; null while the component builds it.
    virtual TqvQuery* Query() const = 0;
    // The sub-query whose tab is active; the root query when no other.
    virtual TqvSubQuery* ActiveSubQuery() const = 0;
    virtual void SetActiveSubQuery(TqvSubQuery* ASubQuery) = 0;
    // The component's own controls (its window) exist.
    virtual bool ControlsCreated() const = 0;
    // True while a parsed statement is being loaded into the root query.
    virtual bool IsQueryLoading() const = 0;
    virtual TqvSelectListOptionValues SelectListOptions() const = 0;

    // ---- the component's update bracket (a bracket on the root query) ----

    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // True while the component's own update count is above zero.
    virtual bool IsUpdating() const = 0;

    // ---- diagnostic update log ----

    virtual bool WriteExtendedUpdateLogToException() const = 0;
    virtual bool IsUpdateLogStale() const = 0;
    virtual void ClearUpdateLog() = 0;
    virtual void LogBeginUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                                int ALevel) = 0;
    virtual void LogEndUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                              int ALevel) = 0;
    virtual QString GetUpdateLogText() const = 0;

    // ---- what the model reports ----

    // The root query announced a change.
    virtual void HandleQueryChanged() = 0;
    // The list of every sub-query of the model, in creation order.
    virtual void AddSubQuery(TqvSubQuery* ASubQuery) = 0;
    virtual void RemoveSubQuery(TqvSubQuery* ASubQuery) = 0;
    // Asks the host whether the active union part of the active sub-query may change.
    virtual bool CanChangeActiveUnionSubQuery(TqvUnionSubQuery* ANewUnionSubQuery) = 0;
    virtual void NotifyActiveUnionSubQueryChanged(TqvUnionSubQuery* APrevious) = 0;
    // Selects the object's node in the query-structure tree when that tree is shown.
    virtual void UpdateStructureTreePosition(TqvQueryBuilderControlOwner* AObject) = 0;
    // Shows a warning to the user (the host's handler, else a message box); an id
    // outside TqvUserMessageId raises.
    virtual void DoUserMessage(TqvUserMessageId AMessageId) = 0;
    // Lets the host change the caption of a sub-query's tab.
    virtual void DoGetTabHeaderText(TqvSubQuery* ASubQuery, QString& ACaption) = 0;
    // The component's cached result statement of the whole query; the component owns it.
    virtual TSQLSelectStatement* GetResultQueryAST() = 0;

    // ---- what the FROM clause and its datasources read and report ----

    // WHERE equalities between two datasources become links.
    virtual bool LoadJoinsFromWhereClause() const = 0;
    // A box caption starts with the number of checked fields.
    virtual bool TableChecksCountInCaption() const = 0;
    virtual bool GetUseAltNames() const = 0;
    // The dialect can select all fields of a table and the all-columns row is shown.
    virtual bool IsAsteriskItemVisible() const = 0;
    virtual TqvFieldsListSortOptions FieldsListSortOptions() const = 0;
    virtual TqvDatasourceImageIndexes DatasourceImageIndexes() const = 0;
    // Whether the name denotes such an object in the metadata; may raise.
    virtual bool IsNameOfTable(const TSQLQualifiedName* AName) = 0;
    virtual bool IsNameOfView(const TSQLQualifiedName* AName) = 0;
    virtual bool IsNameOfProcedure(const TSQLQualifiedName* AName) = 0;
    // Lets the host change a box's caption.
    virtual void DoCustomizeDatasourceCaption(TqvUnionSubQuery* AUnionSubQuery,
                                              TqvDatasource* ADatasource, QString& ACaption) = 0;
    // The host's answer to OnBeforeDeleteDatasource (True when none is assigned).
    virtual bool DoBeforeDeleteDatasource(TqvUnionSubQuery* AUnionSubQuery,
                                          TqvDatasource* ADatasource) = 0;
    // Lets the host change a datasource's field list after it was ordered.
    virtual void DoCustomizeDatasourceFieldsList(TqvDatasource* ADatasource,
                                                 TqvMetadataFieldsList* AFields) = 0;

    // ---- controls ----

    // A new control of that kind for the object, parented as its kind requires; the
    // component owns it. Null when the component makes no such control.
    virtual QObject* CreateModelControl(TqvControlKind AKind,
                                        TqvQueryBuilderControlOwner* AObject) = 0;
    virtual void SetControlVisible(QObject* AControl, bool AVisible) = 0;
    // Puts the control into its destroying state.
    virtual void SetControlDestroying(QObject* AControl) = 0;
    // Hides the control and takes it off its parent window.
    virtual void DetachControl(QObject* AControl) = 0;
    // Queues the control for destruction when the component next handles its own
    // posted message; the model never frees a control itself.
    virtual void ScheduleControlDestroy(QObject* AControl) = 0;
    virtual void DoAfterCreateControl(TqvQueryBuilderControlOwner* AObject, QObject* AControl) = 0;
    virtual void DoBeforeDestroyControl(TqvQueryBuilderControlOwner* AObject,
                                        QObject* AControl) = 0;

    // ---- dialogs ----

    // The host's answer to OnBeforePropertiesDialog (True when none is assigned).
    virtual bool DoBeforePropertiesDialog(TqvQueryBuilderControlOwner* AObject) = 0;
    virtual void DoAfterPropertiesDialog(TqvQueryBuilderControlOwner* AObject) = 0;
    // The properties dialog the syntax provider offers for the object, or null.
    virtual std::unique_ptr<IqvPropertiesDialog>
    CreatePropertiesDialog(TqvQueryBuilderControlOwner* AObject) = 0;

    // ---- the component's single popup menu ----

    virtual QObject* PopupMenu() = 0;
    virtual void ClearPopupMenu() = 0;
    // A new item under AParent (null: the top level) carrying AData (not owned; may be
    // null); a caption "-" gives a separator.
    virtual IqvMenuItem* AddPopupMenuItem(IqvMenuItem* AParent, const QString& ACaption,
                                          const TqvMenuClickEvent& AOnClick,
                                          const TqvMenuItemOptions& AOptions, TqvObject* AData) = 0;
    // A separator under AParent (null: the top level); only AOptions.Enabled applies.
    virtual IqvMenuItem* AddPopupMenuSeparator(IqvMenuItem* AParent,
                                               const TqvMenuItemOptions& AOptions) = 0;
    virtual void DoValidatePopupMenu(TqvQueryBuilderControlOwner* AObject,
                                     QObject* AForControl) = 0;

    // ---- what an SQL builder component bound to the component follows ----

    // Fired with the component early in its destruction.
    virtual TqvNotificationEvent& OnDestroyEvent() = 0;
    // Fired after every announced change of the query.
    virtual TqvNotificationEvent& OnSqlUpdatedEvent() = 0;
    virtual TqvNotificationEvent& OnActiveSubQueryChangingEvent() = 0;
    virtual TqvNotificationEvent& OnActiveSubQueryChangedEvent() = 0;
    virtual TqvNotificationEvent& OnActiveUnionSubQueryChangingEvent() = 0;
    virtual TqvNotificationEvent& OnActiveUnionSubQueryChangedEvent() = 0;
    // True while the component keeps a text that is no SELECT unchanged.
    virtual bool SleepMode() const = 0;
    // The SQL property: the kept text in sleep mode, else the query's SQL; writing parses
    // and loads the text.
    virtual QString GetSyncSql() = 0;
    virtual void SetSyncSql(const QString& AValue) = 0;

protected:
    ~IqvQueryBuilder() = default;
};
