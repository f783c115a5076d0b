#pragma once

#include "core/foundation/xml_helpers.h"
#include "core/sql/ast/visitor.h"

#include <QString>
#include <QStringList>

#include <vector>

class TastNode;
class TSQLBuilder;
class TSQLBuilderFast;
class TSQLSelectStatement;
class TqvMetadataObject;
class TqvStatsColumns;
class TqvStatsObjects;

// The address the query-structure XML names as its schema.
inline constexpr const char* kqvQueryXMLSchemaLocation =
    "http://www.quorvane.org/schemas/query.xsd";

// Writes the structure of a statement into an empty document: root "statement" with
// its union parts, clauses, FROM items, joins, select items, conditions and parameters,
// each part with the objects and columns it uses and its SQL. The statement's
// statistics must have been computed. Raises for a join kind it cannot name.
void WriteQueryStructureXML(TSQLSelectStatement* AStatement, TSQLBuilderFast* ASQLBuilder,
                            IqvXMLDOMDocument& ADocument);

// What one node hands to the visits of its children: the element they attach to and
// the element names it chose for some of them.
class TqvQueryXMLCreatorParam : public TqvObject {
public:
    IqvXMLDOMElement Node;

    void AddNodeName(const TastNodeBase* ANode, const QString& AName);
    // The name chosen for the node; empty when none.
    QString GetNodeName(const TastNodeBase* ANode) const;

private:
    std::vector<const TastNodeBase*> fNodes;
    QStringList fNames;
};

// The tree walk behind WriteQueryStructureXML: every node opens its element (or
// passes its parent's through) before its children are visited.
class TqvQueryXMLCreator : public TastNodeVisitor {
public:
    TqvQueryXMLCreator(IqvXMLDOMDocument& ADocument, TSQLBuilder* ASQLBuilder);

    TSQLBuilder* SQLBuilder() const { return fSQLBuilder; }
    IqvXMLDOMDocument& Document() const { return fDocument; }

protected:
    TastNodeBaseList CreateChildrenList(TastNodeBase* ANode, TqvObject* AParam,
                                        TastNodeBase* AParentNode,
                                        TqvObject* AParentParam) override;
    std::unique_ptr<TqvObject> CreateParam(TastNodeBase* ANode, TastNodeBase* AParentNode,
                                           TqvObject* AParentParam) override;

private:
    std::unique_ptr<TqvQueryXMLCreatorParam> OpenElement(TastNode* ANode,
                                                         TqvQueryXMLCreatorParam* AParent,
                                                         const QString& ADefaultName,
                                                         bool AStatistics, bool ASQL);
    std::unique_ptr<TqvQueryXMLCreatorParam> PassThrough(TqvQueryXMLCreatorParam* AParent) const;
    void WriteValueElement(TastNode* ANode, TqvQueryXMLCreatorParam* AParent, const QString& AText);
    void WriteStatistics(TastNode* ANode, IqvXMLDOMElement AElement);
    void WriteObjectNames(TqvMetadataObject* AObject, IqvXMLDOMElement AElement);
    void NameChildren(TastNode* ANode, TqvQueryXMLCreatorParam* AParam) const;
    void SetExtraAttributes(TastNode* ANode, IqvXMLDOMElement AElement);
    QString Text(TastNode* ANode);
    static QString JoinWord(TastNode* AJoinKind);

    IqvXMLDOMDocument& fDocument;
    TSQLBuilder* fSQLBuilder;
};
