#pragma once

#include "model/control_owner.h"
#include "model/datasource_base.h"
#include "model/link_types.h"

#include <memory>

class IqvLinkControl;
struct TastClassInfo;
class TSQLExpressionItem;
class TSQLQualifiedName;
class TqvDatasource;
class TqvMetadataObject;
class TqvMetadataRelation;

// One join condition between datasources of a FROM group: the line the design pane
// draws between two boxes. The condition sits in the ON clause of its owner item
// (lpFrom) or among the WHERE conditions (lpWhere). From the condition the link works
// out the group items it connects, the two boxes its line joins, which sides keep all
// their rows, and, for a simple link (one column of each side), the cardinality of each
// side from the schema's foreign keys. The sides, types and cardinalities are derived:
// every new condition recomputes them.
//
// Its model owner is the FROM clause of its union part; its update parent and list
// holder is the group whose item owns the condition.
class TqvLink : public TqvQueryBuilderControlOwner {
public:
    // A link held by AOwner, with no owner item and no condition yet; the creator binds
    // it with SetLinkParamsInternal.
    TqvLink(TqvDatasourceGroup* AOwner, IqvQueryBuilder* AQueryBuilder);

    // Binds the link to its owner item and takes AExpression over, recomputing
    // everything derived from it.
    void SetLinkParamsInternal(TqvDatasourceBase* ADatasourceOwner,
                               std::unique_ptr<TSQLExpressionItem> AExpression,
                               TqvQueryBuilderLinkPlace APlace, bool ANewFlag);

    TqvDatasourceGroup* DatasourceGroup() const { return fDatasourceGroup; }
    // Moves the link to another group's list; both groups reorder.
    void SetDatasourceGroup(TqvDatasourceGroup* AValue);
    TqvDatasourceBase* DatasourceOwner() const { return fDatasourceOwner; }
    const TqvDatasourcesList& ReferencedDatasources() const { return fReferencedDatasources; }
    // The group items the link connects, the owner first.
    const TqvDatasourceItemsList& Datasources() const { return fDatasources; }
    bool Simple() const { return fSimple; }
    TqvQueryBuilderLinkPlace Place() const { return fPlace; }
    bool NewFlag() const { return fNewFlag; }
    void SetNewFlag(bool AValue) { fNewFlag = AValue; }

    TqvDatasource* LeftDatasource() const { return fLeftDatasource; }
    TqvQueryBuilderLinkSideType LeftType() const { return fLeftType; }
    // The column of the left side of a simple link; null otherwise.
    TSQLQualifiedName* LeftField() const { return fLeftField.get(); }
    TqvQueryBuilderLinkCardinality LeftCardinality() const { return fLeftCardinality; }
    TqvDatasource* RightDatasource() const { return fRightDatasource; }
    TqvQueryBuilderLinkSideType RightType() const { return fRightType; }
    TSQLQualifiedName* RightField() const { return fRightField.get(); }
    TqvQueryBuilderLinkCardinality RightCardinality() const { return fRightCardinality; }
    // The side types written as a join kind: of the owner for a link in FROM, as
    // outer-join marks for a link in WHERE.
    void SetLeftType(TqvQueryBuilderLinkSideType AValue);
    void SetRightType(TqvQueryBuilderLinkSideType AValue);
    void SetDefaultLinkType(TqvQueryBuilderDefaultLinkType ALinkType);
    // Stores both side types as they are (the owner's join kind changed).
    void SetSideTypesInternal(TqvQueryBuilderLinkSideType ALeft,
                              TqvQueryBuilderLinkSideType ARight);
    void SetJoinKindClass(const TastClassInfo* AJoinKindClass);
    bool IsSupportOuterJoins() const;
    bool LeftTypeSupportOuter() const { return IsSupportOuterJoins(); }
    bool RightTypeSupportOuter() const { return IsSupportOuterJoins(); }

    // The condition itself (not a copy).
    TSQLExpressionItem* LinkExpression() const { return astLinkExpression.get(); }
    // A condition different from the current one binds the link again, in its place.
    void SetLinkExpression(std::unique_ptr<TSQLExpressionItem> AValue);
    QString LinkExpressionString() const;
    // Parses the text as a condition, fixes it up where the link stands and sets it.
    // Text that is no condition raises and keeps the current one.
    void SetLinkExpressionString(const QString& AValue);
    // The schema relation behind a simple link, or null.
    TqvMetadataRelation* MetadataRelation() const;

    QObject* LinkControl() const { return Controls(0); }
    // Creates the line when AShownBy shows its controls and the FROM clause does.
    void CreateControlWhenShown(const TqvQueryBuilderControlOwner* AShownBy);
    IqvLinkControl* ILinkControl() const;

    // ---- for the groups and the regrouping of the FROM clause ----

    // Whether the condition can be a simple link owned by AOwner: two distinct columns,
    // one of an item before AOwner and one of AOwner.
    static bool IsSimpleLinkExpression(const TqvDatasourceBase* AOwner,
                                       const TSQLExpressionItem* AExpression);
    // Whether the condition joins two datasources of AGroup's union part by an equality
    // of two columns.
    static bool IsWhereJoinCondition(const TqvDatasourceGroup* AGroup,
                                     const TSQLExpressionItem* AExpression);
    // The columns of the condition, the first of each distinct text.
    static void GetDistinctColumns(const TSQLExpressionItem* AExpression, TqvColumnsList& AList);
    // Exchanges the sides of a simple link; the owner becomes the other side.
    void SwapSides();
    // ADatasource went into the new nested group AGroup.
    void ReplaceDatasourceInList(TqvDatasourceBase* ADatasource, TqvDatasourceGroup* AGroup);
    // Rebuilds the connected items from the referenced datasources.
    void FillDatasources(TqvDatasourceBase* AOwner);
    void LoadDatasourcesList(TqvDatasourceBase* AOwner);
    // Chooses the two boxes the line of a link that is not simple joins.
    void ChooseLinkEnds();

    bool RemoveDatasourceRefs(TqvDatasource* ADatasource) override;
    void ReplaceDatasourceRefs(TqvQueryBuilderControlOwner* AExcept, TqvDatasource* ADatasource,
                               TqvFieldRenames* AFieldRenames) override;
    void GetASTChildren(TastNodeBaseList& AList) const override;

protected:
    ~TqvLink() override;
    void Destroy() override;
    QObject* CreateControlAt(int i) override;
    int GetControlsCount() const override { return 1; }
    void DoSQLUpdated() override;

private:
    void SetDatasourceOwner(TqvDatasourceBase* AValue);
    void OwnerDestroyed(TqvObject* Sender);
    void SetLeftDatasource(TqvDatasource* AValue);
    void SetRightDatasource(TqvDatasource* AValue);
    void EndDestroyed(TqvObject* Sender);
    void FindSimpleSides();
    void ClearSides();
    void CalcLeftType();
    void CalcRightType();
    bool IsWhereSideOuter(bool ALeft) const;
    void CalcCardinality();
    void SetOracleSides(bool ALeftOuter, bool ARightOuter);
    void SetTransactSQLSides(bool ALeftOuter, bool ARightOuter);
    void SetOuterJoinMarks(const TqvDatasource* ADatasource, bool AValue);
    void SetTransactSQLOuterMark(bool AOuter, const TqvDatasource* ADatasource);
    void RefreshLine();

    TqvDatasourceGroup* fDatasourceGroup = nullptr;
    TqvDatasourceBase* fDatasourceOwner = nullptr;
    std::unique_ptr<TSQLExpressionItem> astLinkExpression;
    TqvDatasourcesList fReferencedDatasources;
    TqvDatasourceItemsList fDatasources;
    TqvDatasource* fLeftDatasource = nullptr;
    TqvQueryBuilderLinkSideType fLeftType = ltInner;
    std::unique_ptr<TSQLQualifiedName> fLeftField;
    TqvQueryBuilderLinkCardinality fLeftCardinality = qblcUnknown;
    TqvDatasource* fRightDatasource = nullptr;
    TqvQueryBuilderLinkSideType fRightType = ltInner;
    std::unique_ptr<TSQLQualifiedName> fRightField;
    TqvQueryBuilderLinkCardinality fRightCardinality = qblcUnknown;
    TqvQueryBuilderLinkPlace fPlace = lpFrom;
    bool fSimple = false;
    bool fNewFlag = false;
};
