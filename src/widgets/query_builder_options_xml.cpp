// The options XML of the query-builder component: its main settings and those of its
// option objects, each under a slash-separated path of elements. The keys are read and
// written through one adapter object that publishes every setting as a property, so that
// the path helpers of the foundation can store and convert them.

#include "widgets/query_builder.h"

#include "core/foundation/options_xml.h"
#include "model/sql_builder_component.h"
#include "platform/runtime/exceptions.h"
#include "widgets/base/standard_colors.h"

#include <QObject>
#include <QPalette>

#include <memory>

namespace {

// ---- colours as the options XML writes them ----

// Colours are stored as the platform's colour numbers: blue, green and red bytes of an
// RGB value, a negative number for a system colour, and a number of its own for none.
constexpr int kNoColorNumber = 536870911;
// System colours are this base plus a small index. The sums stay negative, so they cannot collide
// with an RGB number, which runs from 0 to 16777215, nor with the positive number for no colour.
constexpr int kSystemColorBase = -16777216;
constexpr int kButtonFaceIndex = 15;
constexpr int kWindowIndex = 5;
// Works out to -16777216 + 15 = -16777201. The window colour below gives -16777216 + 5 =
// -16777211. These are the only two system colours that the conversions here know.
constexpr int kButtonFaceNumber = kSystemColorBase + kButtonFaceIndex;
constexpr int kWindowNumber = kSystemColorBase + kWindowIndex;

// A default-made palette is the application's palette, read anew at each call. Writing and reading
// therefore both use the button colour in force at that moment, and a change of theme between them
// changes the colour that the stored number yields.
QColor ButtonFaceColor() {
    return QPalette().color(QPalette::Button);
}

// Turns a colour into the number stored in the XML; NumberToColor is its counterpart. The special
// cases are tested before the bytes are packed, since an invalid colour has no meaningful bytes
// and a system colour must be recognised while it can still be compared as a whole.
int ColorToNumber(const QColor& AColor) {
    if (!AColor.isValid())
        return kNoColorNumber;
    // A colour is recognised as a system colour by its value alone, so one that merely happens to
    // equal the content colour is written as the system number too. If the content and button
    // colours are the same, the window number is the one written, because this test comes first.
    if (AColor == TqvStandardColors::ContentColor())
        return kWindowNumber;
    if (AColor == ButtonFaceColor())
        return kButtonFaceNumber;
    // Red goes into the lowest byte and blue into the highest, the reverse of the usual RRGGBB
    // notation. The default border colour, red 0, green 0 and blue 0x80, becomes 0x80 << 16 =
    // 8388608. Alpha is not stored, so a translucent colour comes back opaque.
    return AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16);
}

// Turns a stored number back into a colour, and throws EqvConvertError for a number that
// ColorToNumber could not have written. The colour setters of the adapter call it before they
// touch the component, so a bad number leaves that one setting as it was.
QColor NumberToColor(int ANumber) {
    // The three special numbers must be dealt with before the range check: two are negative and
    // the third is above 0xFFFFFF, so the check would reject them all.
    switch (ANumber) {
    case kNoColorNumber:
        // An invalid QColor is how the look properties express that no colour of their own is set,
        // so this state survives writing and reading.
        return QColor();
    case kWindowNumber:
        return TqvStandardColors::ContentColor();
    case kButtonFaceNumber:
        return ButtonFaceColor();
    default:
        break;
    }
    constexpr int kLargestRGB = 0xFFFFFF;
    // Only the 24 bits of an RGB value are accepted. A negative number other than the two system
    // colours above, such as -16777215, is refused and not mapped to some default colour.
    if (ANumber < 0 || ANumber > kLargestRGB)
        throw EqvConvertError(QStringLiteral("%1 is not a colour the options know").arg(ANumber));
    // Takes the bytes apart in the order in which they were packed: 8388608 is 0x800000, which
    // gives red 0, green 0 and blue 0x80.
    return QColor(ANumber & 0xFF, (ANumber >> 8) & 0xFF, (ANumber >> 16) & 0xFF);
}

// ---- the enumerations, published for the ordinal and name conversions ----

class TqvBuilderOptionTypes {
    // Gives the class a static meta-object without making it a QObject, which is enough for
    // Q_ENUM. The class is never instantiated here; it serves as a scope for the enums. As it is
    // declared in a .cpp file, its generated code comes in through the .moc include at the end.
    Q_GADGET

public:
    // The global enum is a plain one that Qt's meta-object system knows nothing of, so it is
    // mirrored here. Each enumerator takes its value from the global one of the same name, which
    // lets the adapter cast between the two types in both directions without a table.
    enum TqvBorderStyle {
        qbbs3D = ::qbbs3D,
        qbbsFlat = ::qbbsFlat,
        qbbsUltraFlat = ::qbbsUltraFlat,
        qbbsNone = ::qbbsNone
    };
    // Registers the enumerator names, so that a value can be turned into its name and back at run
    // time. The names thus become part of what the conversions see: renaming an enumerator in this
    // class changes them even though its number stays the same.
    Q_ENUM(TqvBorderStyle)
    enum TqvQBObjectsGroupingType {
        // A grouping added to the global enum has to be added here as well. The cast in the getter
        // would still compile without it, but the meta-object would have no name for the value.
        ogtNone = ::ogtNone,
        ogtDatabase = ::ogtDatabase,
        ogtType = ::ogtType,
        ogtDatabaseSchema = ::ogtDatabaseSchema,
        ogtDatabaseType = ::ogtDatabaseType,
        ogtTypeDatabase = ::ogtTypeDatabase,
        ogtDatabaseSchemaType = ::ogtDatabaseSchemaType,
        ogtDatabaseTypeSchema = ::ogtDatabaseTypeSchema,
        ogtTypeDatabaseSchema = ::ogtTypeDatabaseSchema
    };
    Q_ENUM(TqvQBObjectsGroupingType)
    enum TqvQBObjectsSortingType {
        // Within this class the plain names would refer to the enumerators being declared, so the
        // leading colons are needed to reach the global ones.
        ostName = ::ostName,
        ostTypeName = ::ostTypeName,
        ostSchemaTypeName = ::ostSchemaTypeName,
        ostNone = ::ostNone
    };
    Q_ENUM(TqvQBObjectsSortingType)
    enum TqvTabStyle {
        // The values follow the global enum even if its order changes, because no number is
        // written out here.
        tsTabs = ::tsTabs,
        tsButtons = ::tsButtons,
        tsFlatButtons = ::tsFlatButtons
    };
    Q_ENUM(TqvTabStyle)
    enum TqvUnionNavBarPosition {
        // The property that uses this type is called UnionNavBarPos, shorter than the type's name;
        // the key table must use the property's name.
        unbTopRight = ::unbTopRight,
        unbTopLeft = ::unbTopLeft,
        unbBottomRight = ::unbBottomRight,
        unbBottomLeft = ::unbBottomLeft
    };
    Q_ENUM(TqvUnionNavBarPosition)
};

using TqvPrefixSkipping = TqvSQLBuilderOptionTypes::TqvObjectPrefixSkipping;

// Declares a property of the adapter that forwards to an expression of the component.
#define QV_OPTION(Type, Name, Getter, Setter)                                                      \
    Type Get##Name() const {                                                                       \
        return Type(Getter);                                                                       \
    }                                                                                              \
    void Set##Name(Type AValue) {                                                                  \
        Setter;                                                                                    \
    }

// Every setting the options XML holds, as properties of one object. Colours are
// published as their numbers.
class TqvBuilderOptionsProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool WorkOffline READ GetWorkOffline WRITE SetWorkOffline)
    Q_PROPERTY(bool UseCustomExpressionBuilder READ GetUseCustomExpressionBuilder WRITE
                   SetUseCustomExpressionBuilder)
    Q_PROPERTY(bool ParsingErrorOnUnknownObjects READ GetParsingErrorOnUnknownObjects WRITE
                   SetParsingErrorOnUnknownObjects)
    Q_PROPERTY(
        bool CanReorderDatasources READ GetCanReorderDatasources WRITE SetCanReorderDatasources)
    Q_PROPERTY(bool UseAltNames READ GetUseAltNames WRITE SetUseAltNames)
    Q_PROPERTY(bool QuoteAllIdentifiers READ GetQuoteAllIdentifiers WRITE SetQuoteAllIdentifiers)
    Q_PROPERTY(TqvSQLBuilderOptionTypes::TqvObjectPrefixSkipping ObjectPrefixSkipping READ
                   GetObjectPrefixSkipping WRITE SetObjectPrefixSkipping)
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(int BorderColor READ GetBorderColor WRITE SetBorderColor)
    Q_PROPERTY(
        TqvBuilderOptionTypes::TqvBorderStyle BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int BorderWidth READ GetBorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(bool MetadataTreeVisible READ GetMetadataTreeVisible WRITE SetMetadataTreeVisible)
    Q_PROPERTY(int MetadataTreeWidth READ GetMetadataTreeWidth WRITE SetMetadataTreeWidth)
    Q_PROPERTY(int MetadataTreeColor READ GetMetadataTreeColor WRITE SetMetadataTreeColor)
    Q_PROPERTY(TqvBuilderOptionTypes::TqvQBObjectsGroupingType GroupingType READ GetGroupingType
                   WRITE SetGroupingType)
    Q_PROPERTY(TqvBuilderOptionTypes::TqvQBObjectsSortingType SortingType READ GetSortingType WRITE
                   SetSortingType)
    Q_PROPERTY(int DefaultExpandLevel READ GetDefaultExpandLevel WRITE SetDefaultExpandLevel)
    Q_PROPERTY(bool ShowUserTables READ GetShowUserTables WRITE SetShowUserTables)
    Q_PROPERTY(bool ShowSystemTables READ GetShowSystemTables WRITE SetShowSystemTables)
    Q_PROPERTY(bool ShowUserViews READ GetShowUserViews WRITE SetShowUserViews)
    Q_PROPERTY(bool ShowSystemViews READ GetShowSystemViews WRITE SetShowSystemViews)
    Q_PROPERTY(bool ShowUserProcedures READ GetShowUserProcedures WRITE SetShowUserProcedures)
    Q_PROPERTY(bool ShowSystemProcedures READ GetShowSystemProcedures WRITE SetShowSystemProcedures)
    Q_PROPERTY(bool ShowUserSynonyms READ GetShowUserSynonyms WRITE SetShowUserSynonyms)
    Q_PROPERTY(bool ShowSystemSynonyms READ GetShowSystemSynonyms WRITE SetShowSystemSynonyms)
    Q_PROPERTY(bool StructureTreeVisible READ GetStructureTreeVisible WRITE SetStructureTreeVisible)
    Q_PROPERTY(int StructureTreeWidth READ GetStructureTreeWidth WRITE SetStructureTreeWidth)
    Q_PROPERTY(int StructureTreeColor READ GetStructureTreeColor WRITE SetStructureTreeColor)
    Q_PROPERTY(bool ExpandUnionsNodes READ GetExpandUnionsNodes WRITE SetExpandUnionsNodes)
    Q_PROPERTY(bool ExpandCTENodes READ GetExpandCTENodes WRITE SetExpandCTENodes)
    Q_PROPERTY(bool ExpandQueryNodes READ GetExpandQueryNodes WRITE SetExpandQueryNodes)
    Q_PROPERTY(bool ExpandFromNodes READ GetExpandFromNodes WRITE SetExpandFromNodes)
    Q_PROPERTY(bool ExpandFieldsNodes READ GetExpandFieldsNodes WRITE SetExpandFieldsNodes)
    Q_PROPERTY(bool ShowFields READ GetShowFields WRITE SetShowFields)
    Q_PROPERTY(bool ShowFrom READ GetShowFrom WRITE SetShowFrom)
    Q_PROPERTY(TqvBuilderOptionTypes::TqvTabStyle TabStyle READ GetTabStyle WRITE SetTabStyle)
    Q_PROPERTY(bool TabHotTrack READ GetTabHotTrack WRITE SetTabHotTrack)
    Q_PROPERTY(int SubqueriesTabColor READ GetSubqueriesTabColor WRITE SetSubqueriesTabColor)
    Q_PROPERTY(TqvBuilderOptionTypes::TqvUnionNavBarPosition UnionNavBarPos READ GetUnionNavBarPos
                   WRITE SetUnionNavBarPos)
    Q_PROPERTY(int GridColor READ GetGridColor WRITE SetGridColor)
    Q_PROPERTY(bool ColumnsPaneVisible READ GetColumnsPaneVisible WRITE SetColumnsPaneVisible)
    Q_PROPERTY(bool UseMSStyleGrouping READ GetUseMSStyleGrouping WRITE SetUseMSStyleGrouping)
    Q_PROPERTY(int SelectColumnWidth READ GetSelectColumnWidth WRITE SetSelectColumnWidth)
    Q_PROPERTY(
        int ExpressionColumnWidth READ GetExpressionColumnWidth WRITE SetExpressionColumnWidth)
    Q_PROPERTY(int AggregateColumnWidth READ GetAggregateColumnWidth WRITE SetAggregateColumnWidth)
    Q_PROPERTY(int AliasColumnWidth READ GetAliasColumnWidth WRITE SetAliasColumnWidth)
    Q_PROPERTY(int SortTypeColumnWidth READ GetSortTypeColumnWidth WRITE SetSortTypeColumnWidth)
    Q_PROPERTY(int SortOrderColumnWidth READ GetSortOrderColumnWidth WRITE SetSortOrderColumnWidth)
    Q_PROPERTY(int GroupingColumnWidth READ GetGroupingColumnWidth WRITE SetGroupingColumnWidth)
    Q_PROPERTY(int GroupingTypeColumnWidth READ GetGroupingTypeColumnWidth WRITE
                   SetGroupingTypeColumnWidth)
    Q_PROPERTY(int ConditionsTypeColumnWidth READ GetConditionsTypeColumnWidth WRITE
                   SetConditionsTypeColumnWidth)
    Q_PROPERTY(
        int ConditionsColumnWidth READ GetConditionsColumnWidth WRITE SetConditionsColumnWidth)
    Q_PROPERTY(int BkColor READ GetBkColor WRITE SetBkColor)
    Q_PROPERTY(bool SnapToGrid READ GetSnapToGrid WRITE SetSnapToGrid)
    Q_PROPERTY(int GridSize READ GetGridSize WRITE SetGridSize)
    Q_PROPERTY(int TableColor READ GetTableColor WRITE SetTableColor)
    Q_PROPERTY(int DefaultTableWidth READ GetDefaultTableWidth WRITE SetDefaultTableWidth)
    Q_PROPERTY(int MaxTableHeight READ GetMaxTableHeight WRITE SetMaxTableHeight)
    Q_PROPERTY(bool TableChecksCountInCaption READ GetTableChecksCountInCaption WRITE
                   SetTableChecksCountInCaption)
    Q_PROPERTY(
        QString LinkPainterClassName READ GetLinkPainterClassName WRITE SetLinkPainterClassName)

public:
    // Fetches the three option objects once and keeps references to them. All three pointers are
    // dereferenced here, so they must not be null. The adapter copies no setting: each getter
    // reads the component at the moment of the call and each setter changes it at once. It is made
    // for one save or load and must not outlive the component.
    explicit TqvBuilderOptionsProperties(TqvQueryBuilder& AComponent)
        : fComponent(AComponent)
        , fSchemaTree(*AComponent.TreeOptionsMetadata())
        , fStructureTree(*AComponent.TreeOptions())
        , fGrid(*AComponent.GetSelectListOptions()) {}

    // clang-format off
    QV_OPTION(bool, WorkOffline, fComponent.GetWorkOffline(), fComponent.SetWorkOffline(AValue))
    QV_OPTION(bool, UseCustomExpressionBuilder, fComponent.UseCustomExpressionBuilder(), fComponent.SetUseCustomExpressionBuilder(AValue))
    QV_OPTION(bool, ParsingErrorOnUnknownObjects, fComponent.ParsingErrorOnUnknownObjects(), fComponent.SetParsingErrorOnUnknownObjects(AValue))
    QV_OPTION(bool, CanReorderDatasources, fComponent.CanReorderDatasources(), fComponent.SetCanReorderDatasources(AValue))
    QV_OPTION(bool, UseAltNames, fComponent.GetUseAltNames(), fComponent.SetUseAltNames(AValue))
    QV_OPTION(bool, QuoteAllIdentifiers, fComponent.QuoteAllIdentifiers(), fComponent.SetQuoteAllIdentifiers(AValue))
    QV_OPTION(TqvPrefixSkipping, ObjectPrefixSkipping, fComponent.ObjectPrefixSkipping(), fComponent.SetObjectPrefixSkipping(::TqvObjectPrefixSkipping(AValue)))
    QV_OPTION(int, Color, ColorToNumber(fComponent.Color()), fComponent.SetColor(NumberToColor(AValue)))
    QV_OPTION(int, BorderColor, ColorToNumber(fComponent.BorderColor()), fComponent.SetBorderColor(NumberToColor(AValue)))
    QV_OPTION(TqvBuilderOptionTypes::TqvBorderStyle, BorderStyle, fComponent.BorderStyle(), fComponent.SetBorderStyle(::TqvBorderStyle(AValue)))
    QV_OPTION(int, BorderWidth, fComponent.BorderWidth(), fComponent.SetBorderWidth(AValue))
    QV_OPTION(bool, MetadataTreeVisible, fSchemaTree.TreeVisible(), fSchemaTree.SetTreeVisible(AValue))
    QV_OPTION(int, MetadataTreeWidth, fSchemaTree.TreeWidth(), fSchemaTree.SetTreeWidth(AValue))
    QV_OPTION(int, MetadataTreeColor, ColorToNumber(fSchemaTree.TreeColor()), fSchemaTree.SetTreeColor(NumberToColor(AValue)))
    QV_OPTION(TqvBuilderOptionTypes::TqvQBObjectsGroupingType, GroupingType, fSchemaTree.GroupingType(), fSchemaTree.SetGroupingType(::TqvQBObjectsGroupingType(AValue)))
    QV_OPTION(TqvBuilderOptionTypes::TqvQBObjectsSortingType, SortingType, fSchemaTree.SortingType(), fSchemaTree.SetSortingType(::TqvQBObjectsSortingType(AValue)))
    QV_OPTION(int, DefaultExpandLevel, fSchemaTree.DefaultExpandLevel(), fSchemaTree.SetDefaultExpandLevel(AValue))
    QV_OPTION(bool, ShowUserTables, fSchemaTree.ShowUserTables(), fSchemaTree.SetShowUserTables(AValue))
    QV_OPTION(bool, ShowSystemTables, fSchemaTree.ShowSystemTables(), fSchemaTree.SetShowSystemTables(AValue))
    QV_OPTION(bool, ShowUserViews, fSchemaTree.ShowUserViews(), fSchemaTree.SetShowUserViews(AValue))
    QV_OPTION(bool, ShowSystemViews, fSchemaTree.ShowSystemViews(), fSchemaTree.SetShowSystemViews(AValue))
    QV_OPTION(bool, ShowUserProcedures, fSchemaTree.ShowUserProcedures(), fSchemaTree.SetShowUserProcedures(AValue))
    QV_OPTION(bool, ShowSystemProcedures, fSchemaTree.ShowSystemProcedures(), fSchemaTree.SetShowSystemProcedures(AValue))
    QV_OPTION(bool, ShowUserSynonyms, fSchemaTree.ShowUserSynonyms(), fSchemaTree.SetShowUserSynonyms(AValue))
    QV_OPTION(bool, ShowSystemSynonyms, fSchemaTree.ShowSystemSynonyms(), fSchemaTree.SetShowSystemSynonyms(AValue))
    QV_OPTION(bool, StructureTreeVisible, fStructureTree.TreeVisible(), fStructureTree.SetTreeVisible(AValue))
    QV_OPTION(int, StructureTreeWidth, fStructureTree.TreeWidth(), fStructureTree.SetTreeWidth(AValue))
    QV_OPTION(int, StructureTreeColor, ColorToNumber(fStructureTree.TreeColor()), fStructureTree.SetTreeColor(NumberToColor(AValue)))
    QV_OPTION(bool, ExpandUnionsNodes, fStructureTree.ExpandUnionsNodes(), fStructureTree.SetExpandUnionsNodes(AValue))
    QV_OPTION(bool, ExpandCTENodes, fStructureTree.ExpandCTENodes(), fStructureTree.SetExpandCTENodes(AValue))
    QV_OPTION(bool, ExpandQueryNodes, fStructureTree.ExpandQueryNodes(), fStructureTree.SetExpandQueryNodes(AValue))
    QV_OPTION(bool, ExpandFromNodes, fStructureTree.ExpandFromNodes(), fStructureTree.SetExpandFromNodes(AValue))
    QV_OPTION(bool, ExpandFieldsNodes, fStructureTree.ExpandFieldsNodes(), fStructureTree.SetExpandFieldsNodes(AValue))
    QV_OPTION(bool, ShowFields, fStructureTree.ShowFields(), fStructureTree.SetShowFields(AValue))
    QV_OPTION(bool, ShowFrom, fStructureTree.ShowFrom(), fStructureTree.SetShowFrom(AValue))
    QV_OPTION(TqvBuilderOptionTypes::TqvTabStyle, TabStyle, fComponent.TabStyle(), fComponent.SetTabStyle(::TqvTabStyle(AValue)))
    QV_OPTION(bool, TabHotTrack, fComponent.TabHotTrack(), fComponent.SetTabHotTrack(AValue))
    QV_OPTION(int, SubqueriesTabColor, ColorToNumber(fComponent.SubqueriesTabColor()), fComponent.SetSubqueriesTabColor(NumberToColor(AValue)))
    QV_OPTION(TqvBuilderOptionTypes::TqvUnionNavBarPosition, UnionNavBarPos, fComponent.UnionNavBarPos(), fComponent.SetUnionNavBarPos(::TqvUnionNavBarPosition(AValue)))
    QV_OPTION(int, GridColor, ColorToNumber(fComponent.GridColor()), fComponent.SetGridColor(NumberToColor(AValue)))
    QV_OPTION(bool, ColumnsPaneVisible, fComponent.ColumnsPaneVisible(), fComponent.SetColumnsPaneVisible(AValue))
    QV_OPTION(bool, UseMSStyleGrouping, fGrid.UseMSStyleGrouping(), fGrid.SetUseMSStyleGrouping(AValue))
    QV_OPTION(int, SelectColumnWidth, fGrid.SelectColumnWidth(), fGrid.SetSelectColumnWidth(AValue))
    QV_OPTION(int, ExpressionColumnWidth, fGrid.ExpressionColumnWidth(), fGrid.SetExpressionColumnWidth(AValue))
    QV_OPTION(int, AggregateColumnWidth, fGrid.AggregateColumnWidth(), fGrid.SetAggregateColumnWidth(AValue))
    QV_OPTION(int, AliasColumnWidth, fGrid.AliasColumnWidth(), fGrid.SetAliasColumnWidth(AValue))
    QV_OPTION(int, SortTypeColumnWidth, fGrid.SortTypeColumnWidth(), fGrid.SetSortTypeColumnWidth(AValue))
    QV_OPTION(int, SortOrderColumnWidth, fGrid.SortOrderColumnWidth(), fGrid.SetSortOrderColumnWidth(AValue))
    QV_OPTION(int, GroupingColumnWidth, fGrid.GroupingColumnWidth(), fGrid.SetGroupingColumnWidth(AValue))
    QV_OPTION(int, GroupingTypeColumnWidth, fGrid.GroupingTypeColumnWidth(), fGrid.SetGroupingTypeColumnWidth(AValue))
    QV_OPTION(int, ConditionsTypeColumnWidth, fGrid.ConditionsTypeColumnWidth(), fGrid.SetConditionsTypeColumnWidth(AValue))
    QV_OPTION(int, ConditionsColumnWidth, fGrid.ConditionsColumnWidth(), fGrid.SetConditionsColumnWidth(AValue))
    QV_OPTION(int, BkColor, ColorToNumber(fComponent.BkColor()), fComponent.SetBkColor(NumberToColor(AValue)))
    QV_OPTION(bool, SnapToGrid, fComponent.SnapToGrid(), fComponent.SetSnapToGrid(AValue))
    QV_OPTION(int, GridSize, fComponent.GridSize(), fComponent.SetGridSize(AValue))
    QV_OPTION(int, TableColor, ColorToNumber(fComponent.TableColor()), fComponent.SetTableColor(NumberToColor(AValue)))
    QV_OPTION(int, DefaultTableWidth, fComponent.DefaultTableWidth(), fComponent.SetDefaultTableWidth(AValue))
    QV_OPTION(int, MaxTableHeight, fComponent.MaxTableHeight(), fComponent.SetMaxTableHeight(AValue))
    QV_OPTION(bool, TableChecksCountInCaption, fComponent.TableChecksCountInCaption(), fComponent.SetTableChecksCountInCaption(AValue))
    QV_OPTION(QString, LinkPainterClassName, fComponent.LinkPainterClassName(), fComponent.SetLinkPainterClassName(AValue))
    // clang-format on

private:
    // None of these objects is owned. Since they are held as references, the const getters can
    // still call non-const methods of the component, which is what lets the save path use a const
    // adapter.
    TqvQueryBuilder& fComponent;
    // Options of the schema tree, behind the properties whose paths start with
    // visual/metadata-tree.
    TqvMetadataTreeOptions& fSchemaTree;
    // Options of the query structure tree. Both trees have visibility, width and colour, so the
    // adapter tells them apart by the prefixes MetadataTree and StructureTree in the property
    // names.
    TqvTreeOptions& fStructureTree;
    // Options of the select-list grid: the column widths and the grouping style. The grid's colour
    // and visibility come from the component itself, although their paths lie under the same grid
    // element.
    TqvSelectListOptions& fGrid;
};

#undef QV_OPTION

// The keys in the order they are written and read: path and adapter property.
struct TqvOptionKey {
    // Relative to the root element, without a leading slash. The first step is system or visual,
    // and this decides which half of the settings the key belongs to when the XML is requested by
    // type.
    const char* Path;
    // Must match a Q_PROPERTY name of the adapter exactly. It is looked up as text at run time, so
    // the compiler does not notice a misspelling.
    const char* Property;
};

// A new setting needs three entries: a Q_PROPERTY, a QV_OPTION line that forwards it, and a row
// here; without the row it is neither saved nor loaded. Saving and loading share this table, so a
// path cannot differ between the two. Changing a path means that documents written with the old
// one no longer supply that setting.
constexpr TqvOptionKey kOptionKeys[] = {
    {"system/offline-mode", "WorkOffline"},
    {"system/use-custom-expression-builder", "UseCustomExpressionBuilder"},
    // The misspelt element name is the format's.
    {"system/parsing-error-on-unknoun-objects", "ParsingErrorOnUnknownObjects"},
    {"system/can-reorder-datasources", "CanReorderDatasources"},
    {"system/internal-sql-formatter/use-alternative-names", "UseAltNames"},
    {"system/internal-sql-formatter/quote-all-identifiers", "QuoteAllIdentifiers"},
    {"system/internal-sql-formatter/object-prefix-skipping", "ObjectPrefixSkipping"},
    {"visual/query-builder/color", "Color"},
    {"visual/query-builder/border-color", "BorderColor"},
    {"visual/query-builder/border-style", "BorderStyle"},
    {"visual/query-builder/border-width", "BorderWidth"},
    {"visual/metadata-tree/visible", "MetadataTreeVisible"},
    {"visual/metadata-tree/width", "MetadataTreeWidth"},
    {"visual/metadata-tree/color", "MetadataTreeColor"},
    {"visual/metadata-tree/grouping-type", "GroupingType"},
    {"visual/metadata-tree/sorting-type", "SortingType"},
    {"visual/metadata-tree/default-expand-level", "DefaultExpandLevel"},
    {"visual/metadata-tree/show-user-tables", "ShowUserTables"},
    {"visual/metadata-tree/show-system-tables", "ShowSystemTables"},
    {"visual/metadata-tree/show-user-views", "ShowUserViews"},
    {"visual/metadata-tree/show-system-views", "ShowSystemViews"},
    {"visual/metadata-tree/show-user-procedures", "ShowUserProcedures"},
    {"visual/metadata-tree/show-system-procedures", "ShowSystemProcedures"},
    {"visual/metadata-tree/show-user-synonyms", "ShowUserSynonyms"},
    {"visual/metadata-tree/show-system-synonyms", "ShowSystemSynonyms"},
    {"visual/structure-tree/visible", "StructureTreeVisible"},
    {"visual/structure-tree/width", "StructureTreeWidth"},
    {"visual/structure-tree/color", "StructureTreeColor"},
    {"visual/structure-tree/expand-unions-nodes", "ExpandUnionsNodes"},
    {"visual/structure-tree/expand-CTE-nodes", "ExpandCTENodes"},
    {"visual/structure-tree/expand-query-nodes", "ExpandQueryNodes"},
    {"visual/structure-tree/expand-from-nodes", "ExpandFromNodes"},
    {"visual/structure-tree/expand-fields-nodes", "ExpandFieldsNodes"},
    {"visual/structure-tree/show-fields", "ShowFields"},
    {"visual/structure-tree/show-from", "ShowFrom"},
    {"visual/query-designer/subqueries-tabs/style", "TabStyle"},
    {"visual/query-designer/subqueries-tabs/hot-track", "TabHotTrack"},
    {"visual/query-designer/subqueries-tabs/color", "SubqueriesTabColor"},
    {"visual/query-designer/union-navbar/position", "UnionNavBarPos"},
    {"visual/query-designer/grid/color", "GridColor"},
    {"visual/query-designer/grid/visible", "ColumnsPaneVisible"},
    {"visual/query-designer/grid/use-MS-style-grouping", "UseMSStyleGrouping"},
    {"visual/query-designer/grid/select-column-width", "SelectColumnWidth"},
    {"visual/query-designer/grid/expression-column-width", "ExpressionColumnWidth"},
    {"visual/query-designer/grid/aggregate-column-width", "AggregateColumnWidth"},
    {"visual/query-designer/grid/alias-column-width", "AliasColumnWidth"},
    {"visual/query-designer/grid/sort-type-column-width", "SortTypeColumnWidth"},
    {"visual/query-designer/grid/sort-order-column-width", "SortOrderColumnWidth"},
    {"visual/query-designer/grid/grouping-column-width", "GroupingColumnWidth"},
    {"visual/query-designer/grid/grouping-type-column-width", "GroupingTypeColumnWidth"},
    {"visual/query-designer/grid/conditions-type-column-width", "ConditionsTypeColumnWidth"},
    {"visual/query-designer/grid/conditions-column-width", "ConditionsColumnWidth"},
    {"visual/query-designer/work-area/color", "BkColor"},
    {"visual/query-designer/work-area/snap-to-grid", "SnapToGrid"},
    {"visual/query-designer/work-area/grid-size", "GridSize"},
    {"visual/query-designer/table/color", "TableColor"},
    {"visual/query-designer/table/default-width", "DefaultTableWidth"},
    {"visual/query-designer/table/max-height", "MaxTableHeight"},
    {"visual/query-designer/table/checks-count-in-caption", "TableChecksCountInCaption"},
    {"visual/query-designer/link/type", "LinkPainterClassName"},
};

// The element that holds the non-visual settings, and the one of the visual ones.
const QString kNonVisualPath = QStringLiteral("/properties/system");
// Both paths are absolute XPath expressions and so name the root element, properties, which the
// keys in the table leave out. They must agree with the first step of those keys: a key under a
// third top-level element would belong to neither half.
const QString kVisualPath = QStringLiteral("/properties/visual");

} // namespace

// Writes every setting below the given root, whatever its value; nothing is left out for being at
// its default. Narrowing the result to a part of the settings is left to the XPath arguments of
// GetPropertiesXMLByXPath.
void TqvQueryBuilder::GetPropertiesXMLNodes(IqvXMLDOMDocument& ADoc,
                                            IqvXMLDOMElement ARootElement) {
    // Const, because saving only reads through the getters.
    const TqvBuilderOptionsProperties properties(*this);
    // The rows hold plain Latin-1 literals, which are turned into QString here for the helper;
    // that keeps the table itself a compile-time constant.
    for (const TqvOptionKey& key : kOptionKeys)
        SavePropertyToXML(ADoc, ARootElement, QString::fromLatin1(key.Path), &properties,
                          QString::fromLatin1(key.Property));
}

// Applies the settings one by one in table order. Each goes through the component's ordinary
// setter, so it has the same effect as if the host had set the property.
void TqvQueryBuilder::SetPropertiesXMLNodes(IqvXMLDOMDocument& ADoc,
                                            IqvXMLDOMElement ARootElement) {
    TqvBuilderOptionsProperties properties(*this);
    // Groups the changes of the whole loop into one update. It stands before the try block, so
    // that EndUpdate runs in the handler only when BeginUpdate has succeeded.
    BeginUpdate();
    try {
        for (const TqvOptionKey& key : kOptionKeys)
            LoadPropertyFromXML(ADoc, ARootElement, QString::fromLatin1(key.Path), &properties,
                                QString::fromLatin1(key.Property));
    } catch (...) {
        // The update must be closed on failure too, or the component would stay in its updating
        // state. Settings applied before the failure are kept, as nothing here restores the old
        // values.
        EndUpdate();
        // Passes the original exception on, so the caller learns for instance that a colour number
        // was refused by NumberToColor.
        throw;
    }
    EndUpdate();
}

// The other getters of the options text end up here. The lambda always offers the full set of
// settings, and the two XPath expressions go along with it to say which nodes to keep and which to
// drop.
QString TqvQueryBuilder::GetPropertiesXMLByXPath(const QString& AIncludeXPath,
                                                 const QString& AExcludeXPath) {
    // The lambda captures this and not a copy of the settings, so the values written are those the
    // component has while the document is being built.
    return OptionsDocumentText(
        [this](IqvXMLDOMDocument& ADoc, IqvXMLDOMElement ARoot) {
            GetPropertiesXMLNodes(ADoc, ARoot);
        },
        AIncludeXPath, AExcludeXPath);
}

QString TqvQueryBuilder::GetPropertiesXMLByTypes(bool ANonVisual, bool AVisual) {
    // The case of both halves has to be tested first, since the single tests below would otherwise
    // catch it and return only the visual half.
    if (ANonVisual && AVisual)
        return GetPropertiesXMLByXPath(QString(), QString());
    // One half is selected by including its element and not by excluding the other, so it would
    // stay free of any further top-level element.
    if (AVisual)
        return GetPropertiesXMLByXPath(kVisualPath, QString());
    if (ANonVisual)
        return GetPropertiesXMLByXPath(kNonVisualPath, QString());
    // With neither half wanted, both are excluded. The XPath union operator joins them into
    // "/properties/visual | /properties/system", so that one expression covers the two elements.
    return GetPropertiesXMLByXPath(QString(), kVisualPath + QStringLiteral(" | ") + kNonVisualPath);
}

// The full text, equal to GetPropertiesXMLByTypes with both arguments true. It is the counterpart
// of SetPropertiesXML.
QString TqvQueryBuilder::PropertiesXML() {
    return GetPropertiesXMLByXPath(QString(), QString());
}

// Hands the text to the document reader together with the function that applies the settings. The
// work on the component, with its grouped update and its clean-up on an exception, is done in
// SetPropertiesXMLNodes.
void TqvQueryBuilder::SetPropertiesXML(const QString& AValue) {
    ReadOptionsDocument(AValue, [this](IqvXMLDOMDocument& ADoc, IqvXMLDOMElement ARoot) {
        SetPropertiesXMLNodes(ADoc, ARoot);
    });
}

#include "query_builder_options_xml.moc"
