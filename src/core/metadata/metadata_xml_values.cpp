/*
 * Builds and reads the small pieces of a metadata XML document on pugixml nodes. The writers
 * append a child element and put its value in a text child as UTF-8; the readers take that text
 * back as a QString, which the converters turn into a flag, boolean, integer or field type.
 * Malformed text raises only in the boolean converter; the integer one falls back to 0.
 */
#include "core/metadata/metadata_xml.h"

#include "core/foundation/helpers.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <cstring>
#include <limits>

pugi::xml_node qvXMLAddElement(pugi::xml_node AParent, const char* AName) {
    return AParent.append_child(AName);
}

pugi::xml_node qvXMLAddValue(pugi::xml_node AParent, const char* AName, const QString& AValue) {
    pugi::xml_node element = AParent.append_child(AName);
    // An empty value leaves the element childless, so qvXMLReadValue later answers False for it
    // and keeps the caller's text.
    if (!AValue.isEmpty())
        element.append_child(pugi::node_pcdata).set_value(AValue.toUtf8().constData());
    return element;
}

pugi::xml_node qvXMLAddValue(pugi::xml_node AParent, const char* AName, int AValue) {
    return qvXMLAddValue(AParent, AName, QString::number(AValue));
}

bool qvXMLIsElement(pugi::xml_node ANode, const char* AName) {
    return ANode.type() == pugi::node_element && std::strcmp(ANode.name(), AName) == 0;
}

bool qvXMLReadValue(pugi::xml_node AElement, QString& AText) {
    const pugi::xml_node content = AElement.first_child();
    // Only the first child counts: text behind a comment or a nested element is not found.
    if (content.type() != pugi::node_pcdata && content.type() != pugi::node_cdata)
        return false;
    AText = QString::fromUtf8(content.value());
    return true;
}

bool qvXMLFlag(const QString& AText) {
    // Exact comparison without trimming: empty text and " 0" both give True.
    return AText != QLatin1String("0");
}

bool qvXMLToBoolean(const QString& AText) {
    const QString text = AText.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    // "0.0" gives False and "-1" True, while empty text raises.
    if (!isNumber)
        throw EqvConvertError(qvFormat("'%s' is not a valid boolean value", {AText}));
    return number != 0;
}

int qvXMLToInteger(const QString& AText) {
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void qvXMLReadFieldType(pugi::xml_node AElement, TFieldType& AType) {
    QString text;
    if (!qvXMLReadValue(AElement, text))
        return;
    const QString platform = QString::fromUtf8(AElement.attribute("platform").value());
    if (platform.compare(QLatin1String(kqvXMLOwnPlatform), Qt::CaseInsensitive) == 0) {
        const int ordinal = qvXMLToInteger(text);
        // Checked before the cast: -1 gives ftUnknown, but unreadable text arrives here as ordinal
        // 0.
        AType = ordinal >= 0 && ordinal < kFieldTypeCount ? TFieldType(ordinal) : ftUnknown;
    } else if (platform.compare(QLatin1String("net"), Qt::CaseInsensitive) == 0) {
        AType = FieldTypeFromDbTypeName(text);
    } else if (platform.compare(QLatin1String("java"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int code = text.trimmed().toInt(&ok);
        // Unreadable text must not become 0, which is a real JDBC code (NULL).
        AType = FieldTypeFromJdbcType(ok ? code : std::numeric_limits<int>::max());
    } else {
        AType = VariantToFieldType(text);
    }
}
