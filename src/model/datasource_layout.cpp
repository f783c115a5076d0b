// The datasource's piece of the component's layout XML: one "DataSource" element
// with the FROM item's SQL and the box's place and size.

#include "model/datasource.h"

#include "core/foundation/xml_helpers.h"
#include "model/control_interface_cast.h"

void TqvDatasource::SaveLayoutXML(pugi::xml_document& ADocument, pugi::xml_node AParent,
                                  TSQLBuilder* ABuilder) {
    IqvXMLDOMElement element = AddChildElement(ADocument, AParent, QStringLiteral("DataSource"));
    IqvDatasourceControl* box = IDSControl();
    // A collapsed box is saved with height 0, which LoadLayoutXML takes as the sign to collapse it
    // again. Without a box, the datasource's own height is saved.
    const int height = box && box->IsCollapsed() ? 0 : Height();
    element.append_attribute("SQL").set_value(GetResultSQL(ABuilder).toUtf8().constData());
    element.append_attribute("X").set_value(Left());
    element.append_attribute("Y").set_value(Top());
    element.append_attribute("Width").set_value(Width());
    element.append_attribute("Height").set_value(height);
}

void TqvDatasource::LoadLayoutXML(pugi::xml_node AParent, TSQLBuilder* ABuilder) {
    // The saved element is found by its SQL text, so ABuilder must write the same text as at
    // saving time. If the SQL has changed since, no element matches and the current place and size
    // stay.
    IqvXMLDOMElement element =
        FindChildElementByAttribute(QStringLiteral("DataSource"), QStringLiteral("SQL"),
                                    QVariant(GetResultSQL(ABuilder)), AParent);
    if (!element)
        return;
    SetLeft(element.attribute("X").as_int());
    SetTop(element.attribute("Y").as_int());
    SetWidth(element.attribute("Width").as_int());
    // pugixml reads a missing attribute as 0, so an element without Height also collapses the box.
    const int height = element.attribute("Height").as_int();
    IqvDatasourceControl* box = IDSControl();
    if (height == 0 && box)
        box->Collapse();
    else
        SetHeight(height);
}
