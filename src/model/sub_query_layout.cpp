// The layout pieces of sub-queries and union parts inside the component's layout XML.

#include "core/foundation/xml_helpers.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/datasource_group.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"

// Saves layout as nested XML, a SubQuery element keyed by its SQL text with one child per union
// part, and reads it back by looking that text up. Each part passes its element on to its FROM
// group. The builder used for loading must write the same SQL as the one used for saving, or the
// lookup fails and the layout stays unapplied.
std::unique_ptr<TSQLBuilderFast> TqvSubQuery::CreateLayoutBuilder(TqvBaseSQLContext* AContext) {
    auto builder = std::make_unique<TSQLBuilderFast>();
    builder->Assign(AContext->SQLBuilderExpressionForServer());
    builder->SetExpandVirtualFields(false);
    builder->SetExpandVirtualObjects(false);
    return builder;
}

void TqvSubQuery::SaveLayoutXML(pugi::xml_document& ADocument, pugi::xml_node AParent,
                                TSQLBuilder* ABuilder) {
    IqvXMLDOMElement element = AddChildElement(ADocument, AParent, QStringLiteral("SubQuery"));
    element.append_attribute("SQL").set_value(GetResultSQL(ABuilder).toUtf8().constData());
    for (TqvUnionSubQuery* part : std::as_const(fPlainUnionSubQueries))
        part->SaveLayout(ADocument, element, ABuilder);
}

void TqvSubQuery::LoadLayoutXML(pugi::xml_node AParent, TSQLBuilder* ABuilder) {
    const QString sql = GetResultSQL(ABuilder);
    IqvXMLDOMElement element = FindChildElementByAttribute(
        QStringLiteral("SubQuery"), QStringLiteral("SQL"), QVariant(sql), AParent);
    if (!element)
        return;
    IqvXMLDOMNode child = element.first_child();
    // Children and parts pair by position, and the loop ends when either runs out: with three
    // parts and two children, the third part gets no LoadLayout call.
    for (int i = 0; child && i < int(fPlainUnionSubQueries.size()); ++i) {
        fPlainUnionSubQueries[i]->LoadLayout(child, ABuilder);
        child = child.next_sibling();
    }
}

void TqvUnionSubQuery::SaveLayout(pugi::xml_document& ADocument, pugi::xml_node ASubQuery,
                                  TSQLBuilder* ABuilder) {
    // Added even when there is no FROM group, so that the parts after this one keep their position
    // for loading.
    IqvXMLDOMElement element =
        AddChildElement(ADocument, ASubQuery, QStringLiteral("UnionSubQuery"));
    if (fFrom)
        fFrom->SaveLayoutXML(ADocument, element, ABuilder);
}

void TqvUnionSubQuery::LoadLayout(pugi::xml_node AUnionSubQuery, TSQLBuilder* ABuilder) {
    if (fFrom)
        fFrom->LoadLayoutXML(AUnionSubQuery, ABuilder);
}
