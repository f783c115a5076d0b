// The options XML of the SQL builder component. The keys are stored through published
// properties; the format objects of the text builder are reached through small adapter
// objects that publish their settings.

#include "model/sql_builder_component.h"

#include "core/foundation/options_xml.h"
#include "core/sql/builder/select_format.h"
#include "platform/runtime/exceptions.h"

#include <QObject>

namespace {

// Publishes the setting of an items list format as a Qt property, so that the XML helpers can
// reach it by name. VisitSelectFormat wraps the select list, GROUP BY and ORDER BY formats each in
// an instance of its own.
class TqvItemsListFormatProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool NewLineAfterItem READ NewLineAfterItem WRITE SetNewLineAfterItem)

public:
    explicit TqvItemsListFormatProperties(TSQLBuilderItemsListFormat* AFormat)
        : fFormat(AFormat) {}
    bool NewLineAfterItem() const { return fFormat->NewLineAfterItem(); }
    void SetNewLineAfterItem(bool AValue) { fFormat->SetNewLineAfterItem(AValue); }

private:
    // Borrowed, not owned: the format has to outlive the adapter, which VisitSelectFormat keeps on
    // the stack for one visit.
    TSQLBuilderItemsListFormat* fFormat;
};

// Serves the join, WHERE and HAVING condition formats alike. The property uses the option type
// from TqvSQLBuilderOptionTypes, while the format has a global type of the same name, so the
// accessors convert between the two.
class TqvConditionFormatProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(TqvSQLBuilderOptionTypes::TSQLBuilderConditionFormatNL NewLineAfter READ NewLineAfter
                   WRITE SetNewLineAfter)
    Q_PROPERTY(
        int IndentNestedConditions READ IndentNestedConditions WRITE SetIndentNestedConditions)

public:
    explicit TqvConditionFormatProperties(TSQLBuilderConditionFormat* AFormat)
        : fFormat(AFormat) {}
    TqvSQLBuilderOptionTypes::TSQLBuilderConditionFormatNL NewLineAfter() const {
        // Converts by number alone, so the two types must give equal numbers to equal choices;
        // reordering the values of one would make this answer a different choice without a compile
        // error.
        return TqvSQLBuilderOptionTypes::TSQLBuilderConditionFormatNL(fFormat->NewLineAfter());
    }
    void SetNewLineAfter(TqvSQLBuilderOptionTypes::TSQLBuilderConditionFormatNL AValue) {
        fFormat->SetNewLineAfter(::TSQLBuilderConditionFormatNL(int(AValue)));
    }
    int IndentNestedConditions() const { return fFormat->IndentNestedConditions(); }
    void SetIndentNestedConditions(int AValue) { fFormat->SetIndentNestedConditions(AValue); }

private:
    TSQLBuilderConditionFormat* fFormat;
};

// Holds the two flags of the FROM clause itself. The join conditions format nested in the same
// object is not forwarded here; VisitSelectFormat gives it a TqvConditionFormatProperties.
class TqvFromClauseFormatProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        bool NewLineAfterDatasource READ NewLineAfterDatasource WRITE SetNewLineAfterDatasource)
    Q_PROPERTY(bool NewLineAfterJoin READ NewLineAfterJoin WRITE SetNewLineAfterJoin)

public:
    explicit TqvFromClauseFormatProperties(TSQLBuilderFromClauseFormat* AFormat)
        : fFormat(AFormat) {}
    bool NewLineAfterDatasource() const { return fFormat->NewLineAfterDatasource(); }
    void SetNewLineAfterDatasource(bool AValue) { fFormat->SetNewLineAfterDatasource(AValue); }
    bool NewLineAfterJoin() const { return fFormat->NewLineAfterJoin(); }
    void SetNewLineAfterJoin(bool AValue) { fFormat->SetNewLineAfterJoin(AValue); }

private:
    TSQLBuilderFromClauseFormat* fFormat;
};

// Covers the four settings that lie directly on a select format; the list, FROM and condition
// formats below it have adapters of their own, because a key names a property of one object.
class TqvSelectFormatProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(int IndentGlobal READ IndentGlobal WRITE SetIndentGlobal)
    Q_PROPERTY(bool MainPartsFromNewLine READ MainPartsFromNewLine WRITE SetMainPartsFromNewLine)
    Q_PROPERTY(int IndentInPart READ IndentInPart WRITE SetIndentInPart)
    Q_PROPERTY(bool NewLineAfterPartKeywords READ NewLineAfterPartKeywords WRITE
                   SetNewLineAfterPartKeywords)

public:
    explicit TqvSelectFormatProperties(TSQLBuilderSelectFormat* AFormat)
        : fFormat(AFormat) {}
    int IndentGlobal() const { return fFormat->IndentGlobal(); }
    void SetIndentGlobal(int AValue) { fFormat->SetIndentGlobal(AValue); }
    bool MainPartsFromNewLine() const { return fFormat->MainPartsFromNewLine(); }
    void SetMainPartsFromNewLine(bool AValue) { fFormat->SetMainPartsFromNewLine(AValue); }
    int IndentInPart() const { return fFormat->IndentInPart(); }
    void SetIndentInPart(int AValue) { fFormat->SetIndentInPart(AValue); }
    bool NewLineAfterPartKeywords() const { return fFormat->NewLineAfterPartKeywords(); }
    void SetNewLineAfterPartKeywords(bool AValue) { fFormat->SetNewLineAfterPartKeywords(AValue); }

private:
    TSQLBuilderSelectFormat* fFormat;
};

// Saves or loads one key: a path and the property that holds its value.
using TqvOptionStep = void (*)(IqvXMLDOMDocument&, IqvXMLDOMElement, const QString&, QObject*,
                               const QString&);

// Shares its signature with LoadStep, so that a visit takes either one as a TqvOptionStep and both
// directions walk the same tables. A key added to a table is thereby both saved and loaded.
void SaveStep(IqvXMLDOMDocument& ADoc, IqvXMLDOMElement ARoot, const QString& APath,
              QObject* AObject, const QString& AProperty) {
    SavePropertyToXML(ADoc, ARoot, APath, AObject, AProperty);
}

void LoadStep(IqvXMLDOMDocument& ADoc, IqvXMLDOMElement ARoot, const QString& APath,
              QObject* AObject, const QString& AProperty) {
    LoadPropertyFromXML(ADoc, ARoot, APath, AObject, AProperty);
}

// The keys of one select format, in document order.
void VisitSelectFormat(TqvOptionStep AStep, IqvXMLDOMDocument& ADoc, IqvXMLDOMElement ARoot,
                       const QString& APrefix, TSQLBuilderSelectFormat* AFormat) {
    // The adapters have no QObject parent and live until this function returns. The table below
    // holds their addresses, so they have to be declared before it and outlast the loop.
    TqvSelectFormatProperties select(AFormat);
    TqvItemsListFormatProperties selectList(AFormat->SelectListFormat());
    TqvFromClauseFormatProperties from(AFormat->FromClauseFormat());
    TqvConditionFormatProperties join(AFormat->FromClauseFormat()->JoinConditionFormat());
    TqvConditionFormatProperties where(AFormat->WhereFormat());
    TqvItemsListFormatProperties groupBy(AFormat->GroupByFormat());
    TqvConditionFormatProperties having(AFormat->HavingFormat());
    TqvItemsListFormatProperties orderBy(AFormat->OrderByFormat());
    // Path is relative to APrefix, and Property must match the Q_PROPERTY name of the adapter
    // letter by letter: it travels as text, so the compiler does not notice a mismatch after a
    // rename.
    const struct {
        const char* Path;
        QObject* Object;
        const char* Property;
    } keys[] = {
        {"indent-global", &select, "IndentGlobal"},
        {"main-parts-from-new-line", &select, "MainPartsFromNewLine"},
        {"indent-in-part", &select, "IndentInPart"},
        {"new-line-after-part-keywords", &select, "NewLineAfterPartKeywords"},
        {"select-list-format/new-line-after-item", &selectList, "NewLineAfterItem"},
        {"from-clause-format/new-line-after-datasource", &from, "NewLineAfterDatasource"},
        {"from-clause-format/new-line-after-join", &from, "NewLineAfterJoin"},
        {"from-clause-format/join-conditions-format/new-line-after", &join, "NewLineAfter"},
        {"from-clause-format/join-conditions-format/indent-nested-conditions", &join,
         "IndentNestedConditions"},
        {"where-format/new-line-after", &where, "NewLineAfter"},
        {"where-format/indent-nested-conditions", &where, "IndentNestedConditions"},
        {"group-by-format/new-line-after-item", &groupBy, "NewLineAfterItem"},
        {"having-format/new-line-after", &having, "NewLineAfter"},
        {"having-format/indent-nested-conditions", &having, "IndentNestedConditions"},
        {"order-by-format/new-line-after-item", &orderBy, "NewLineAfterItem"},
    };
    // For the main query, prefix main-query-format/ and path where-format/new-line-after give
    // main-query-format/where-format/new-line-after, which is paired with the NewLineAfter
    // property of the where adapter.
    for (const auto& key : keys)
        AStep(ADoc, ARoot, APrefix + QString::fromLatin1(key.Path), key.Object,
              QString::fromLatin1(key.Property));
}

// Every key of the component, in document order.
void VisitOptions(TqvOptionStep AStep, IqvXMLDOMDocument& ADoc, IqvXMLDOMElement ARoot,
                  TqvBaseSQLBuilder* AComponent) {
    // These settings belong to the component itself, so it is passed as the object and no adapter
    // is needed. Path and property names can differ, as use-alternative-object-names and
    // UseAltNames show.
    const struct {
        const char* Path;
        const char* Property;
    } keys[] = {
        {"right-margin", "RightMargin"},
        {"keyword-format", "KeywordFormat"},
        {"quote-all-identifiers", "QuoteAllIdentifiers"},
        {"object-prefix-skipping", "ObjectPrefixSkipping"},
        {"use-alternative-object-names", "UseAltNames"},
        {"outer-keyword-in-links", "OuterKeywordInLinks"},
        {"inner-keyword-in-links", "InnerKeywordInLinks"},
    };
    for (const auto& key : keys)
        AStep(ADoc, ARoot, QString::fromLatin1(key.Path), AComponent,
              QString::fromLatin1(key.Property));
    // The prefix has to end in a slash, since VisitSelectFormat joins prefix and path without
    // adding one. The three formats share one table of 15 keys, which with the 7 above makes 52
    // keys per visit.
    VisitSelectFormat(AStep, ADoc, ARoot, QStringLiteral("main-query-format/"),
                      AComponent->MainQueryFormat());
    VisitSelectFormat(AStep, ADoc, ARoot, QStringLiteral("expressions-subquery-format/"),
                      AComponent->ExpressionsSubQueryFormat());
    VisitSelectFormat(AStep, ADoc, ARoot, QStringLiteral("from-subquery-format/"),
                      AComponent->FromSubQueryFormat());
}

} // namespace

void TqvBaseSQLBuilder::GetPropertiesXMLNodes(IqvXMLDOMDocument& ADoc,
                                              IqvXMLDOMElement ARootElement) {
    VisitOptions(&SaveStep, ADoc, ARootElement, this);
}

// Runs the same visit with LoadStep, so the values arrive one property at a time in table order,
// right-margin first.
void TqvBaseSQLBuilder::SetPropertiesXMLNodes(IqvXMLDOMDocument& ADoc,
                                              IqvXMLDOMElement ARootElement) {
    VisitOptions(&LoadStep, ADoc, ARootElement, this);
}

QString TqvBaseSQLBuilder::GetPropertiesXMLByXPath(const QString& AIncludeXPath,
                                                   const QString& AExcludeXPath) {
    // The lambda fills the document through GetPropertiesXMLNodes; both XPath texts go on to
    // OptionsDocumentText unchanged.
    return OptionsDocumentText(
        [this](IqvXMLDOMDocument& ADoc, IqvXMLDOMElement ARoot) {
            GetPropertiesXMLNodes(ADoc, ARoot);
        },
        AIncludeXPath, AExcludeXPath);
}

void TqvBaseSQLBuilder::SetPropertiesXML(const QString& AValue) {
    // ReadOptionsDocument turns the text into a document and hands its root to the loading visit.
    ReadOptionsDocument(AValue, [this](IqvXMLDOMDocument& ADoc, IqvXMLDOMElement ARoot) {
        SetPropertiesXMLNodes(ADoc, ARoot);
    });
}

#include "sql_builder_component_options.moc"
