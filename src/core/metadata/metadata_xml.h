#pragma once

// Helpers of the metadata XML readers and writers; not part of the public interface.

#include "platform/data/field_type.h"

#include <QString>

#include <pugixml.hpp>

// A new child element AName of AParent.
pugi::xml_node qvXMLAddElement(pugi::xml_node AParent, const char* AName);
// A new child element AName holding the text AValue (no content for empty text).
pugi::xml_node qvXMLAddValue(pugi::xml_node AParent, const char* AName, const QString& AValue);
pugi::xml_node qvXMLAddValue(pugi::xml_node AParent, const char* AName, int AValue);

// True when ANode is an element named AName (letter case significant).
bool qvXMLIsElement(pugi::xml_node ANode, const char* AName);
// The text of a value element: its first child's text. False, and AText untouched,
// when the element has no content.
bool qvXMLReadValue(pugi::xml_node AElement, QString& AText);
// The value elements' flag rule: True unless the text is exactly 0.
bool qvXMLFlag(const QString& AText);
// A Boolean written as a word (true, false in any letter case) or a number (0 is
// false); other text raises EqvConvertError.
bool qvXMLToBoolean(const QString& AText);
// A decimal integer; text that is none gives 0.
int qvXMLToInteger(const QString& AText);

// The word that marks this system's own field-type numbering in the "platform"
// attribute of a field's "type" element.
inline constexpr const char* kqvXMLOwnPlatform = "quorvane";
// The field type of a "type" element (by its "platform" attribute); AType untouched
// when the element has no content.
void qvXMLReadFieldType(pugi::xml_node AElement, TFieldType& AType);
