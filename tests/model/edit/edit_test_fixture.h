#pragma once

// A fake component with the editing services, scripted message and input boxes, and a
// fixture that loads statements on the universal dialect.

#include "../from/from_test_fixture.h"

#include "model/query_builder_editing.h"
#include "model/user_interaction.h"

#include <QHash>
#include <QStringList>

#include <functional>

class TqvDatasource;
class TqvMetadataContainer;
class TqvMetadataTable;
class TqvUnionSubQuery;

// The universal dialect with switchable support of common table expressions.
class EditProvider : public TestUniversalProvider {
public:
    bool CTE = true;
    bool RecursiveCTE = true;
    bool ForceBinaryJoins = false;
    bool CrossJoins = true;

    bool IsSupportCTE() const override { return CTE; }
    bool IsSupportRecursiveCTE() const override { return RecursiveCTE; }
    bool IsForceBinaryANSIJoins() const override { return ForceBinaryJoins; }
    bool IsSupportCrossJoin() const override { return CrossJoins; }
};

// The parse-test dialect with common table expressions.
class CTETestProvider : public TestModelProvider {
public:
    bool RecursiveCTE = true;

    bool IsSupportCTE() const override { return true; }
    bool IsSupportRecursiveCTE() const override { return RecursiveCTE; }
};

class EditQueryBuilder : public FakeQueryBuilder, public IqvQueryBuilderEditing {
public:
    TqvLinkOptionValues LinkOptions() const override { return Links; }
    bool CanReorderDatasources() const override { return Reorder; }
    bool SelectAllFieldsByDefault() const override { return SelectAll; }
    bool GenerateShortObjectAliases() const override { return ShortAliases; }
    TqvDesignPaneSpacing DesignPaneSpacing() const override { return Spacing; }
    int DesignPaneWidth(TqvUnionSubQuery*) const override { return PaneWidth; }
    void DoBeforeAddDatasource(TqvUnionSubQuery*, TSQLFromSource* ANode, bool& AAllow,
                               QPoint& APos) override {
        ++BeforeAdd;
        AAllow = AllowAdd;
        if (MoveTo)
            APos = *MoveTo;
        if (OnBeforeAdd)
            OnBeforeAdd(ANode);
    }
    TqvMetadataField* FocusedField(TqvDatasource*) const override { return Focused; }
    void FocusDatasourceBox(TqvDatasource* ADatasource) override {
        FocusedBoxes.append(ADatasource);
    }
    void SetMenuItemLook(IqvMenuItem* AItem, int ATag) override { Tags[AItem] = ATag; }
    int MenuItemTag(IqvMenuItem* AItem) const override { return Tags.value(AItem); }
    void DoAfterAddDatasource(TqvUnionSubQuery*, TqvDatasource* ADatasource) override {
        Added.append(ADatasource);
    }
    void DoLinkCreating(TqvUnionSubQuery*, TqvDatasource*, TqvMetadataField*, TqvDatasource*,
                        TqvMetadataField*, TqvMetadataRelation* ARelation, bool& AAllow) override {
        ++LinkCreating;
        if (AllowAllLinks)
            AAllow = true;
        if (!ARelation && RefuseNameLinks)
            AAllow = false;
    }
    void DoLinkCreated(TqvLink*) override { ++LinkCreated; }
    void DoQueryProcedureParameters(const TSQLQualifiedName*, TqvMetadataProcedure*,
                                    QString& AResultExpression, bool& AAbort) override {
        AResultExpression = ProcedureCall;
        AAbort = AbortProcedure;
    }

    TqvLinkOptionValues Links;
    bool Reorder = true;
    bool SelectAll = false;
    bool ShortAliases = false;
    TqvDesignPaneSpacing Spacing;
    int PaneWidth = 0;
    bool AllowAdd = true;
    std::optional<QPoint> MoveTo;
    std::function<void(TSQLFromSource*)> OnBeforeAdd;
    int BeforeAdd = 0;
    QList<TqvDatasource*> Added;
    bool AllowAllLinks = false;
    bool RefuseNameLinks = false;
    int LinkCreating = 0;
    int LinkCreated = 0;
    TqvMetadataField* Focused = nullptr;
    QList<TqvDatasource*> FocusedBoxes;
    QHash<IqvMenuItem*, int> Tags;
    QString ProcedureCall;
    bool AbortProcedure = false;
};

// Message and input boxes answered from a script; what they were shown is recorded.
class ScriptedInteraction : public IqvUserInteraction {
public:
    bool Confirm(const QString& AText) override {
        Shown.append(AText);
        return ConfirmAnswer;
    }
    void ShowMessage(TqvMessageBoxKind, const QString& ACaption, const QString& AText) override {
        Shown.append(ACaption + QStringLiteral(": ") + AText);
    }
    bool InputQuery(const QString&, const QString& APrompt, QString& AValue) override {
        Shown.append(APrompt + QStringLiteral(" [") + AValue + QStringLiteral("]"));
        if (!Input)
            return false;
        AValue = *Input;
        return true;
    }

    bool ConfirmAnswer = true;
    std::optional<QString> Input;
    QStringList Shown;
};

class EditTest : public ::testing::Test {
protected:
    EditTest();
    ~EditTest() override;

    EditQueryBuilder& Component() { return fComponent; }
    TqvQuery* Root() { return fComponent.Query(); }
    TqvBaseSQLContext* Context() { return fComponent.SQLContext(); }
    EditProvider* Provider() { return fProvider.get(); }
    ScriptedInteraction& Boxes() { return fBoxes; }

    // Loads the statement; answers its first SELECT.
    TqvUnionSubQuery* Load(const QString& ASQL);
    QString Sql() { return Root()->SQL(); }
    // The statement as the context's expression builder writes it after parsing.
    QString Normalized(const QString& ASQL);
    // The alias, else the FROM expression, of every datasource of APart in FROM order.
    QStringList DatasourceNames(TqvUnionSubQuery* APart);
    TqvDatasource* Datasource(TqvUnionSubQuery* APart, const QString& AName);
    // The captions of the component's menu, disabled items marked.
    QStringList MenuCaptions();
    TqvMetadataContainer* Metadata();
    // Parses with the test dialect, which reads WITH clauses, from now on.
    void UseTestDialect() { Context()->SetSyntaxProvider(&fTestProvider); }
    CTETestProvider& TestProvider() { return fTestProvider; }
    // A table of the schema; fields named with a leading '*' are primary-key fields.
    TqvMetadataTable* AddTable(const QString& AFullName, const QStringList& AFields);

private:
    std::unique_ptr<EditProvider> fProvider = std::make_unique<EditProvider>();
    CTETestProvider fTestProvider;
    EditQueryBuilder fComponent;
    std::unique_ptr<TqvMetadataContainer> fMetadata;
    ScriptedInteraction fBoxes;
};
