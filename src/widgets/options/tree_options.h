/*
 * Holds the settings of the two side trees, one showing the structure of the query and one the
 * database schema. A common base keeps what both panels need, and each derived class adds its
 * captions, image indexes and expansion rules. Apart from the width check and the image-list
 * reference, a setter passes straight to qvSetAndNotify, and whoever draws the tree reads the
 * values back through the getters. The classes build no tree nodes themselves. Several setters
 * called in a row are separate changes unless they are grouped, as Assign does.
 */
#pragma once

#include "widgets/options/option_types.h"

#include <QString>

// A forward declaration is enough because this header just stores and returns the pointer.
class TqvQueryBuilder;

// Level nodes the schema tree puts above its objects, top first.
enum TqvQBObjectsGroupingType {
    // The names read from the top level down: ogtDatabaseSchemaType puts database nodes first,
    // schema nodes inside them, then type nodes, and the objects last. ogtTypeDatabase and
    // ogtDatabaseType use the same two levels in opposite order. The values are implicit, from 0
    // for ogtNone to 8 for ogtTypeDatabaseSchema, so inserting one in the middle renumbers those
    // after it.
    ogtNone,
    ogtDatabase,
    ogtType,
    ogtDatabaseSchema,
    ogtDatabaseType,
    ogtTypeDatabase,
    ogtDatabaseSchemaType,
    ogtDatabaseTypeSchema,
    ogtTypeDatabaseSchema
};

// Order in which the schema tree adds its objects.
enum TqvQBObjectsSortingType { ostName, ostTypeName, ostSchemaTypeName, ostNone };

// What both side trees share: visibility, panel width, colour and image list.
class TqvBaseTreeOptions : public TqvUpdatablePersistent {
public:
    // Has no default argument, so a derived class must state which builder it passes on, even when
    // that is null.
    explicit TqvBaseTreeOptions(TqvQueryBuilder* AQueryBuilder);

    // Set at construction and without a setter. It is null for options made with the default
    // argument of the derived classes, so callers have to allow for that.
    TqvQueryBuilder* QueryBuilder() const { return fQueryBuilder; }

    // The tree, its panel and its splitter are shown.
    bool TreeVisible() const { return fTreeVisible; }
    void SetTreeVisible(bool AValue) { qvSetAndNotify(*this, fTreeVisible, AValue); }
    // Width of the tree panel; 0 closes the splitter; a negative value is ignored.
    int TreeWidth() const { return fTreeWidth; }
    void SetTreeWidth(int AValue);
    // Returns a reference to the field, so it shows later changes too; take a copy to compare the
    // old colour with a new one.
    const QColor& TreeColor() const { return fTreeColor; }
    void SetTreeColor(const QColor& AValue) { qvSetAndNotify(*this, fTreeColor, AValue); }
    // Not owned; becomes null when the list is destroyed.
    TqvImageList* ImageList() const { return fImageList.Get(); }
    // The caller keeps ownership and may pass the same list to several option objects.
    void SetImageList(TqvImageList* AValue);

protected:
    // Protected because it copies just the shared part; the derived Assign methods call it first
    // and then copy their own properties.
    void AssignBase(const TqvBaseTreeOptions& ASource);

private:
    TqvQueryBuilder* fQueryBuilder;
    bool fTreeVisible = true;
    // Cannot become negative, since the setter is the one place that writes it and drops such
    // values.
    int fTreeWidth = 150;
    // Has no initialiser here: the constructor fills it from the palette, so a later palette
    // change does not alter it.
    QColor fTreeColor;
    // Made with a callback that captures this, which ties it to the object it was built in.
    TqvImageListRef fImageList;
};

// The query-structure tree.
class TqvTreeOptions : public TqvBaseTreeOptions {
public:
    // The default lets an options object stand alone, for instance as a holder of settings to pass
    // to Assign.
    explicit TqvTreeOptions(TqvQueryBuilder* AQueryBuilder = nullptr);

    // From other tree options: every property, in one change. Anything else cannot be
    // assigned.
    void Assign(const TqvPersistent* ASource) override;

    // The caption getters return references to the stored strings, so a caller that needs the text
    // beyond the next change or the life of this object must copy it. The setters accept any text,
    // including an empty one.
    const QString& UnionsNodeText() const { return fUnionsNodeText; }
    void SetUnionsNodeText(const QString& AValue) {
        qvSetAndNotify(*this, fUnionsNodeText, AValue);
    }
    // Independent of the caption and images of the fields: switching it off leaves them stored,
    // and switching it on again finds them unchanged. ShowFrom behaves the same way towards its
    // own caption and images.
    bool ShowFields() const { return fShowFields; }
    void SetShowFields(bool AValue) { qvSetAndNotify(*this, fShowFields, AValue); }
    const QString& FieldsNodeText() const { return fFieldsNodeText; }
    void SetFieldsNodeText(const QString& AValue) {
        qvSetAndNotify(*this, fFieldsNodeText, AValue);
    }
    const QString& CTEsNodeText() const { return fCTEsNodeText; }
    void SetCTEsNodeText(const QString& AValue) { qvSetAndNotify(*this, fCTEsNodeText, AValue); }
    const QString& SubQueriesNodeText() const { return fSubQueriesNodeText; }
    void SetSubQueriesNodeText(const QString& AValue) {
        qvSetAndNotify(*this, fSubQueriesNodeText, AValue);
    }
    bool ShowFrom() const { return fShowFrom; }
    void SetShowFrom(bool AValue) { qvSetAndNotify(*this, fShowFrom, AValue); }
    const QString& FromNodeText() const { return fFromNodeText; }
    void SetFromNodeText(const QString& AValue) { qvSetAndNotify(*this, fFromNodeText, AValue); }
    // The indexes are stored without a check against ImageList, so list and indexes can be set in
    // either order, and replacing the list does not reset them.
    int QueriesImageIndex() const { return fQueriesImageIndex; }
    void SetQueriesImageIndex(int AValue) { qvSetAndNotify(*this, fQueriesImageIndex, AValue); }
    int FieldsImageIndex() const { return fFieldsImageIndex; }
    void SetFieldsImageIndex(int AValue) { qvSetAndNotify(*this, fFieldsImageIndex, AValue); }
    // Separate from FieldsImageIndex, though the names differ by one letter; writing one leaves
    // the other as it was. The same holds for FromImageIndex and FromObjImageIndex.
    int FieldImageIndex() const { return fFieldImageIndex; }
    void SetFieldImageIndex(int AValue) { qvSetAndNotify(*this, fFieldImageIndex, AValue); }
    int FromImageIndex() const { return fFromImageIndex; }
    void SetFromImageIndex(int AValue) { qvSetAndNotify(*this, fFromImageIndex, AValue); }
    int FromObjImageIndex() const { return fFromObjImageIndex; }
    void SetFromObjImageIndex(int AValue) { qvSetAndNotify(*this, fFromObjImageIndex, AValue); }
    // The five expansion flags are separate values; none of the setters changes another flag, so a
    // parent's setting does not carry over to the nodes below it here.
    bool ExpandCTENodes() const { return fExpandCTENodes; }
    void SetExpandCTENodes(bool AValue) { qvSetAndNotify(*this, fExpandCTENodes, AValue); }
    bool ExpandQueryNodes() const { return fExpandQueryNodes; }
    void SetExpandQueryNodes(bool AValue) { qvSetAndNotify(*this, fExpandQueryNodes, AValue); }
    bool ExpandUnionsNodes() const { return fExpandUnionsNodes; }
    void SetExpandUnionsNodes(bool AValue) { qvSetAndNotify(*this, fExpandUnionsNodes, AValue); }
    bool ExpandFieldsNodes() const { return fExpandFieldsNodes; }
    void SetExpandFieldsNodes(bool AValue) { qvSetAndNotify(*this, fExpandFieldsNodes, AValue); }
    bool ExpandFromNodes() const { return fExpandFromNodes; }
    void SetExpandFromNodes(bool AValue) { qvSetAndNotify(*this, fExpandFromNodes, AValue); }

private:
    // The captions are fixed literals, not passed through tr(), so a program that wants other
    // wording or another language has to write them through the setters.
    QString fUnionsNodeText = QStringLiteral("UNIONS");
    bool fShowFields = true;
    QString fFieldsNodeText = QStringLiteral("FIELDS");
    QString fCTEsNodeText = QStringLiteral("CTE");
    QString fSubQueriesNodeText = QStringLiteral("Subqueries in Expressions");
    bool fShowFrom = true;
    QString fFromNodeText = QStringLiteral("FROM");
    // The five indexes of this tree start at -1, while those of the schema tree start at real
    // positions in a list. Giving this tree an image list therefore does not choose any pictures;
    // the indexes must be set as well.
    int fQueriesImageIndex = -1;
    int fFieldsImageIndex = -1;
    int fFieldImageIndex = -1;
    int fFromImageIndex = -1;
    int fFromObjImageIndex = -1;
    bool fExpandCTENodes = true;
    bool fExpandQueryNodes = true;
    bool fExpandUnionsNodes = true;
    bool fExpandFieldsNodes = true;
    bool fExpandFromNodes = true;
};

// The database-schema tree: which objects it lists, how it groups and sorts them, and
// its images (indexes into ImageList).
class TqvMetadataTreeOptions : public TqvBaseTreeOptions {
public:
    // Without a builder the object still holds and copies settings; QueryBuilder() then returns
    // null.
    explicit TqvMetadataTreeOptions(TqvQueryBuilder* AQueryBuilder = nullptr);

    // From other schema-tree options: every property, in one change. Anything else
    // cannot be assigned.
    void Assign(const TqvPersistent* ASource) override;

    // Tables, views, procedures and synonyms have a user flag and a system flag each, eight
    // independent switches in all. Turning one off does not touch the names or image indexes of
    // that kind.
    bool ShowUserTables() const { return fShowUserTables; }
    void SetShowUserTables(bool AValue) { qvSetAndNotify(*this, fShowUserTables, AValue); }
    bool ShowSystemTables() const { return fShowSystemTables; }
    void SetShowSystemTables(bool AValue) { qvSetAndNotify(*this, fShowSystemTables, AValue); }
    bool ShowUserViews() const { return fShowUserViews; }
    void SetShowUserViews(bool AValue) { qvSetAndNotify(*this, fShowUserViews, AValue); }
    bool ShowSystemViews() const { return fShowSystemViews; }
    void SetShowSystemViews(bool AValue) { qvSetAndNotify(*this, fShowSystemViews, AValue); }
    bool ShowUserProcedures() const { return fShowUserProcedures; }
    void SetShowUserProcedures(bool AValue) { qvSetAndNotify(*this, fShowUserProcedures, AValue); }
    bool ShowSystemProcedures() const { return fShowSystemProcedures; }
    void SetShowSystemProcedures(bool AValue) {
        qvSetAndNotify(*this, fShowSystemProcedures, AValue);
    }
    bool ShowUserSynonyms() const { return fShowUserSynonyms; }
    void SetShowUserSynonyms(bool AValue) { qvSetAndNotify(*this, fShowUserSynonyms, AValue); }
    bool ShowSystemSynonyms() const { return fShowSystemSynonyms; }
    void SetShowSystemSynonyms(bool AValue) { qvSetAndNotify(*this, fShowSystemSynonyms, AValue); }
    // User and system objects of a kind share one node name, although they have separate image
    // indexes further down.
    const QString& TablesNodeName() const { return fTablesNodeName; }
    void SetTablesNodeName(const QString& AValue) {
        qvSetAndNotify(*this, fTablesNodeName, AValue);
    }
    const QString& ViewsNodeName() const { return fViewsNodeName; }
    void SetViewsNodeName(const QString& AValue) { qvSetAndNotify(*this, fViewsNodeName, AValue); }
    const QString& ProceduresNodeName() const { return fProceduresNodeName; }
    void SetProceduresNodeName(const QString& AValue) {
        qvSetAndNotify(*this, fProceduresNodeName, AValue);
    }
    const QString& SynonymsNodeName() const { return fSynonymsNodeName; }
    void SetSynonymsNodeName(const QString& AValue) {
        qvSetAndNotify(*this, fSynonymsNodeName, AValue);
    }
    // Chooses the levels above the objects, while HideSingleDatabaseNode can still take the
    // database level out of the result.
    TqvQBObjectsGroupingType GroupingType() const { return fGroupingType; }
    void SetGroupingType(TqvQBObjectsGroupingType AValue) {
        qvSetAndNotify(*this, fGroupingType, AValue);
    }
    TqvQBObjectsSortingType SortingType() const { return fSortingType; }
    void SetSortingType(TqvQBObjectsSortingType AValue) {
        qvSetAndNotify(*this, fSortingType, AValue);
    }

    // The fourteen indexes refer to the base class's ImageList and are not checked against its
    // size. The ones with Node in their name are kept apart from those for the user and system
    // objects of the same kind.
    int DatabaseImageIndex() const { return fDatabaseImageIndex; }
    void SetDatabaseImageIndex(int AValue) { qvSetAndNotify(*this, fDatabaseImageIndex, AValue); }
    int SchemaImageIndex() const { return fSchemaImageIndex; }
    void SetSchemaImageIndex(int AValue) { qvSetAndNotify(*this, fSchemaImageIndex, AValue); }
    int TablesNodeImageIndex() const { return fTablesNodeImageIndex; }
    void SetTablesNodeImageIndex(int AValue) {
        qvSetAndNotify(*this, fTablesNodeImageIndex, AValue);
    }
    int ViewsNodeImageIndex() const { return fViewsNodeImageIndex; }
    void SetViewsNodeImageIndex(int AValue) { qvSetAndNotify(*this, fViewsNodeImageIndex, AValue); }
    int ProceduresNodeImageIndex() const { return fProceduresNodeImageIndex; }
    void SetProceduresNodeImageIndex(int AValue) {
        qvSetAndNotify(*this, fProceduresNodeImageIndex, AValue);
    }
    int SynonymsNodeImageIndex() const { return fSynonymsNodeImageIndex; }
    void SetSynonymsNodeImageIndex(int AValue) {
        qvSetAndNotify(*this, fSynonymsNodeImageIndex, AValue);
    }
    int UserTablesImageIndex() const { return fUserTablesImageIndex; }
    void SetUserTablesImageIndex(int AValue) {
        qvSetAndNotify(*this, fUserTablesImageIndex, AValue);
    }
    int SystemTablesImageIndex() const { return fSystemTablesImageIndex; }
    void SetSystemTablesImageIndex(int AValue) {
        qvSetAndNotify(*this, fSystemTablesImageIndex, AValue);
    }
    int UserViewsImageIndex() const { return fUserViewsImageIndex; }
    void SetUserViewsImageIndex(int AValue) { qvSetAndNotify(*this, fUserViewsImageIndex, AValue); }
    int SystemViewsImageIndex() const { return fSystemViewsImageIndex; }
    void SetSystemViewsImageIndex(int AValue) {
        qvSetAndNotify(*this, fSystemViewsImageIndex, AValue);
    }
    int UserProceduresImageIndex() const { return fUserProceduresImageIndex; }
    void SetUserProceduresImageIndex(int AValue) {
        qvSetAndNotify(*this, fUserProceduresImageIndex, AValue);
    }
    int SystemProceduresImageIndex() const { return fSystemProceduresImageIndex; }
    void SetSystemProceduresImageIndex(int AValue) {
        qvSetAndNotify(*this, fSystemProceduresImageIndex, AValue);
    }
    int UserSynonymsImageIndex() const { return fUserSynonymsImageIndex; }
    void SetUserSynonymsImageIndex(int AValue) {
        qvSetAndNotify(*this, fUserSynonymsImageIndex, AValue);
    }
    int SystemSynonymsImageIndex() const { return fSystemSynonymsImageIndex; }
    void SetSystemSynonymsImageIndex(int AValue) {
        qvSetAndNotify(*this, fSystemSynonymsImageIndex, AValue);
    }
    // How deep the tree is expanded after a reload: negative everything, 0 nothing.
    int DefaultExpandLevel() const { return fDefaultExpandLevel; }
    // Negative values are accepted here, unlike in SetTreeWidth, because they carry the meaning
    // "expand everything".
    void SetDefaultExpandLevel(int AValue) { qvSetAndNotify(*this, fDefaultExpandLevel, AValue); }
    // The database level is left out when all objects share one database.
    bool HideSingleDatabaseNode() const { return fHideSingleDatabaseNode; }
    // Matters for groupings that contain a database level. With ogtDatabaseSchema and objects from
    // one database, the schema nodes move to the top; with two databases, both database nodes
    // appear.
    void SetHideSingleDatabaseNode(bool AValue) {
        qvSetAndNotify(*this, fHideSingleDatabaseNode, AValue);
    }

private:
    // User objects start visible and system objects hidden, for all four kinds.
    bool fShowUserTables = true;
    bool fShowSystemTables = false;
    bool fShowUserViews = true;
    bool fShowSystemViews = false;
    bool fShowUserProcedures = true;
    bool fShowSystemProcedures = false;
    bool fShowUserSynonyms = true;
    bool fShowSystemSynonyms = false;
    QString fTablesNodeName = QStringLiteral("Tables");
    QString fViewsNodeName = QStringLiteral("Views");
    QString fProceduresNodeName = QStringLiteral("Procedures");
    QString fSynonymsNodeName = QStringLiteral("Synonyms");
    // Starts with schemas inside databases and no type level.
    TqvQBObjectsGroupingType fGroupingType = ogtDatabaseSchema;
    // Sorting by name is the zero value of its enum and ostNone the last, the reverse of the
    // grouping enum, where ogtNone is zero. A zeroed value therefore means sorted, not unsorted.
    TqvQBObjectsSortingType fSortingType = ostName;
    // The starting indexes use the positions 0 to 6 between them, so a list that suits them holds
    // at least seven images in this order. The four type nodes share position 6.
    int fDatabaseImageIndex = 0;
    int fSchemaImageIndex = 2;
    int fTablesNodeImageIndex = 6;
    int fViewsNodeImageIndex = 6;
    int fProceduresNodeImageIndex = 6;
    int fSynonymsNodeImageIndex = 6;
    // User and system objects of one kind start with the same picture, so they look alike until
    // one index of the pair is changed.
    int fUserTablesImageIndex = 4;
    int fSystemTablesImageIndex = 4;
    int fUserViewsImageIndex = 5;
    int fSystemViewsImageIndex = 5;
    int fUserProceduresImageIndex = 1;
    int fSystemProceduresImageIndex = 1;
    int fUserSynonymsImageIndex = 3;
    int fSystemSynonymsImageIndex = 3;
    // Negative, so a reload opens the whole tree unless the program sets a level.
    int fDefaultExpandLevel = -1;
    bool fHideSingleDatabaseNode = true;
};
