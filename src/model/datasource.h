#pragma once

#include "model/datasource_base.h"

#include <QRect>

class IqvDatasourceControl;
class TSQLAliasObjectAlias;
class TqvMetadataField;
class TqvMetadataFieldsList;
class TqvMetadataObject;
class TqvMetadataRelation;
class IqvMenuItem;
struct TqvFieldsListSortOptions;

// The kind of source a datasource stands for.
enum TqvDatasourceType { dtTable, dtView, dtStoredProc, dtFunction, dtSubQuery, dtOther };

// A FROM item that the design pane shows as a box: a table, view, synonym or common
// table expression named in FROM (TqvDataSourceObject), a derived table
// (TqvDatasourceQuery), or any other source such as a table function (this class).
// It keeps its FROM node with alias and field list, the fields the select list outputs
// (its check marks), its caption and the last known geometry of its box.
class TqvDatasource : public TqvDatasourceBase {
public:
    // AOwner is the FROM clause, AUpdateParent the datasource's group.
    TqvDatasource(TqvDatasourceGroup* AOwner, TqvDatasourceGroup* AUpdateParent,
                  IqvQueryBuilder* AQueryBuilder);

    TqvDatasourceType DatasourceType() const { return fDatasourceType; }
    const QString& Caption() const { return fCaption; }

    // ---- names ----

    // The alias as stored, without quotes; empty without alias.
    QString Alias() const;
    // A new alias (empty: no alias); announces the change to the whole union part.
    void SetAlias(const QString& AValue);
    TSQLAliasObjectAlias* AliasAST() const;
    // How SQL refers to the datasource: the alias, else the object's name.
    QString NameInQuery();
    TSQLFromSource* DatasourceAST() const { return FromSource(); }
    TqvMetadataObject* MetadataObject() const;

    // ---- fields and checks ----

    // The FROM node's field list; null without node.
    TqvMetadataFieldsList* Fields() const;
    // Orders the field list by the component's options, then lets the host change it.
    void SortAndCustomizeFields();
    static void SortFields(const TqvMetadataObject* AMetadataObject, TqvMetadataFieldsList* AFields,
                           const TqvFieldsListSortOptions& AOptions);
    // Binds the node to the current metadata again and refills its field list.
    virtual void RefreshMetadata();
    // The field list comes from a sub-query whose columns may vanish.
    virtual bool IsFieldsListDerived() const { return false; }
    // The fields the select list outputs; a null entry stands for all columns.
    const QList<TqvMetadataField*>& CheckedFields() const { return fCheckedFields; }
    bool IsFieldSelected(const TqvMetadataField* AField) const;
    // Outputs every field through the select list (a row per field, made when missing);
    // the all-columns row is left alone.
    void CheckAllFields();
    // Removes the rows of every field from the output.
    void UncheckAllFields();

    // ---- the box ----

    QObject* DSControl() const { return Controls(0); }
    IqvDatasourceControl* IDSControl() const;
    // Content coordinates of the box, independent of the design area's scrolling; the
    // stored values while there is no box.
    int Left();
    int Top();
    int Width();
    int Height();
    void SetLeft(int AValue);
    void SetTop(int AValue);
    void SetWidth(int AValue);
    void SetHeight(int AValue);
    // The geometry kept for the time without a box, as stored (the box reads it when it
    // is made, before it has a place of its own).
    QRect StoredGeometry() const { return QRect(fLeft, fTop, fWidth, fHeight); }
    int IconIndex() const;
    // The rectangle of a field's row in the box; empty without a box.
    QRect CalcFieldRect(const TSQLQualifiedName* AField);
    // Sets the caption from the name, the check count and the host's handler.
    void UpdateCaption();
    void UpdateControlIcon();

    // ---- deletion ----

    // Asks OnBeforeDeleteDatasource once; True when the datasource may be freed. The
    // answer is not asked while the datasource has no owner or its owner goes.
    bool DoBeforeDelete();

    // ---- popup menus and linked objects ----

    // The box's menu: the selection's menu when others are selected with it, else the
    // menu of its kind of datasource.
    QObject* GetPopupMenu(QObject* AForControl) override;
    // The objects the schema relates to this datasource's object, each adding itself
    // with its links when picked.
    void FillLinkedObjectsPopupMenu(IqvMenuItem* AParentMenuItem);
    // The first datasource of the list that the relation already links fully with the
    // given one (AKeyDatasource or AChildDatasource, the other null); else null.
    TqvDatasource* FindLinkedDatasource(const TqvDatasourcesList& ADatasources,
                                        TqvMetadataRelation* ARelation,
                                        TqvDatasource* AKeyDatasource,
                                        TqvDatasource* AChildDatasource);
    // Some field pair of the relation has no link between the two datasources.
    bool CanAddLinks(TqvMetadataRelation* ARelation, TqvDatasource* AKeyDatasource,
                     TqvDatasource* AChildDatasource);
    void AddLinkedObjectHandler(IqvMenuItem* ASender);
    void CheckAllClick(IqvMenuItem* Sender);
    void UncheckAllClick(IqvMenuItem* Sender);
    void RemoveClick(IqvMenuItem* Sender);
    void AutofitHeightClick(IqvMenuItem* Sender);
    void WrapClick(IqvMenuItem* Sender);
    void StartLinkClick(IqvMenuItem* Sender);
    void CreateLinkClick(IqvMenuItem* Sender);
    void FilterFieldsClick(IqvMenuItem* Sender);
    void HideUnusedFieldsClick(IqvMenuItem* Sender);
    void DeleteSelectedClick(IqvMenuItem* Sender);
    void HideSelectedUnusedFieldsClick(IqvMenuItem* Sender);
    void ShowSelectedUnusedFieldsClick(IqvMenuItem* Sender);
    void AutofitSelectedHeightClick(IqvMenuItem* Sender);

    // ---- overrides ----

    bool LoadFromAST(std::unique_ptr<TSQLFromSource> fs) override;
    void UpdateChecks() override;
    void GetDatasources(TqvDatasourcesList& AList) override;
    void PrependFromSources(TqvFromSourcesList& AList) override;
    void CollectVisibleDatasources(TqvDatasourcesList& ADatasourcesList) override;
    void SaveLayoutXML(pugi::xml_document& ADocument, pugi::xml_node AParent,
                       TSQLBuilder* ABuilder) override;
    void LoadLayoutXML(pugi::xml_node AParent, TSQLBuilder* ABuilder) override;

protected:
    ~TqvDatasource() override;
    void Destroy() override;
    QObject* CreateControlAt(int i) override;
    int GetControlsCount() const override { return 1; }
    void DoAfterUpdated() override;
    QString GetDataSourceName() override;
    void SyntaxProviderChanged(TqvObject* Sender) override;
    // How SQL refers to the datasource without alias.
    virtual QString GetObjectNameInQuery();

private:
    void AddLinkItems(IqvMenuItem* AParent);
    QObject* GetSelectionPopupMenu(QObject* AForControl);
    void UpdateDatasourceType();
    TqvDatasourceType DatasourceTypeOfNode();
    QString CheckCountPrefix() const;
    void FieldsListUpdated(TqvObject* Sender);
    void SubscribeToFields(bool ASubscribe);
    void DropVanishedFieldReferences();
    QPoint ScrollPosition() const;
    void StoreBounds(const QRect& ABounds);
    // The stored value, refreshed from the box when there is one.
    int StoredBound(const int& AStored);
    // Stores AValue, or moves or sizes the box by AApply (given the scroll position).
    void SetBound(int& AStored, int AValue, void (*AApply)(QRect&, int, QPoint));

    TqvDatasourceType fDatasourceType = dtOther;
    QString fCaption;
    QList<TqvMetadataField*> fCheckedFields;
    int fLeft = 0;
    int fTop = 0;
    int fWidth = 0;
    int fHeight = 0;
    bool fOnBeforeDeleteCalled = false;
    std::unique_ptr<TqvMetadataFieldsList> fOldFieldsList;
    TqvMetadataFieldsList* fSubscribedFields = nullptr;
};
