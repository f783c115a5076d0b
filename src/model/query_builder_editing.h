#pragma once

#include <QPoint>
#include <QString>

class IqvMenuItem;
class IqvQueryBuilder;
class IqvQueryBuilderHolder;
class TSQLFromSource;
class TSQLQualifiedName;
class TqvDatasource;
class TqvLink;
class TqvMetadataField;
class TqvMetadataProcedure;
class TqvMetadataRelation;
class TqvUnionSubQuery;

// The component's link options that adding datasources and links reads.
struct TqvLinkOptionValues {
    bool CreateLinksFromRelations = true;
    bool CreateLinksByIdenticalFieldNames = false;
    bool CreateWhereJoinsByDefault = false;
};

// The component's design-pane spacing, in pixels.
struct TqvDesignPaneSpacing {
    int LayoutHorzMargin = 10;
    int LayoutVertMargin = 10;
    int LayoutHorzInterval = 20;
    int LayoutVertInterval = 20;
};

// What the model's editing commands read from the query-builder component and the events
// they fire on it. A component that offers them implements this interface next to
// IqvQueryBuilder; qvEditingServices finds it. Every operation has the answer of a
// component whose options are at their defaults and whose events are not assigned, so a
// component without this interface edits as such a one.
class IqvQueryBuilderEditing {
public:
    virtual ~IqvQueryBuilderEditing() = default;

    // ---- settings ----

    virtual TqvLinkOptionValues LinkOptions() const { return {}; }
    // FieldsListOptions.SelectAllFieldsByDefault.
    virtual bool SelectAllFieldsByDefault() const { return false; }
    virtual bool GenerateShortObjectAliases() const { return false; }
    // The FROM clause is regrouped after its items or links changed.
    virtual bool CanReorderDatasources() const { return true; }
    virtual TqvDesignPaneSpacing DesignPaneSpacing() const { return {}; }
    // Client widths in pixels; 0 when unknown.
    virtual int DesignPaneWidth(TqvUnionSubQuery*) const { return 0; }
    virtual int UnionPageWidth(TqvUnionSubQuery*) const { return 0; }
    virtual int ComponentWidth() const { return 0; }
    // The component's active control lies inside the component.
    virtual bool IsActiveControlInside() const { return false; }
    virtual void FocusComponent() {}
    // Brings the datasource's box to the front with the focus on its field list.
    virtual void FocusDatasourceBox(TqvDatasource*) {}

    // AddObjectFormOptions.Enabled.
    virtual bool AddObjectFormEnabled() const { return true; }
    virtual void ShowAddObjectForm() {}
    // Hides or shows the unused fields of the active sub-query's boxes.
    virtual void SetActiveSubQueryHideUnusedFields(bool) {}
    virtual void UpdateSubQueryTabs() {}
    // Lets a datasource's box paint its frame (its selection state) again.
    virtual void RepaintDatasourceFrame(TqvDatasource*) {}

    // The field of the box's focused row; null without one.
    virtual TqvMetadataField* FocusedField(TqvDatasource*) const { return nullptr; }
    // The box's field filter panel is closed.
    virtual bool FilterCollapsed(TqvDatasource*) const { return true; }
    virtual void SetFilterCollapsed(TqvDatasource*, bool) {}
    virtual bool HideUnusedFields(TqvDatasource*) const { return false; }
    virtual void SetHideUnusedFields(TqvDatasource*, bool) {}

    // The image index and tag of an item of the linked-objects menu (1: the object is
    // referenced by this one, 0: it refers to this one).
    virtual void SetMenuItemLook(IqvMenuItem*, int) {}
    virtual int MenuItemTag(IqvMenuItem*) const { return 0; }

    // ---- events ----

    // OnBeforeAddDatasource: may refuse the node (AAllow), change it in place or move
    // APos.
    virtual void DoBeforeAddDatasource(TqvUnionSubQuery*, TSQLFromSource*, bool&, QPoint&) {}
    virtual void DoAfterAddDatasource(TqvUnionSubQuery*, TqvDatasource*) {}
    // OnLinkCreating: may change AAllow for an automatic link; ARelation is null for a
    // link of equal field names.
    virtual void DoLinkCreating(TqvUnionSubQuery*, TqvDatasource*, TqvMetadataField*,
                                TqvDatasource*, TqvMetadataField*, TqvMetadataRelation*, bool&) {}
    virtual void DoLinkCreated(TqvLink*) {}
    // OnQueryProcedureParameters: may give the call text or abort adding the procedure.
    virtual void DoQueryProcedureParameters(const TSQLQualifiedName*, TqvMetadataProcedure*,
                                            QString&, bool&) {}

    // ---- names ----

    // The next value of the component's query-name counter.
    virtual int NextQueryNameNumber() { return ++fQueryNameCounter; }

private:
    int fQueryNameCounter = 0;
};

// The editing services of the component: its own when it implements them, else a
// shared instance with the defaults.
IqvQueryBuilderEditing& qvEditingServices(IqvQueryBuilder* AQueryBuilder);

// A name of ABase ("Query" when empty) and the next value of the query-name counter that
// no sub-query of the component uses as name or alias.
QString qvCreateUniqueQueryNameStr(IqvQueryBuilderHolder* AQueryBuilder, const QString& ABase);
