#pragma once

#include <QString>

class TqvFieldsListTypeColumnOptions;
class TqvMetadataField;

// The text of a field list's type column: the lower-cased type name with the size, or the
// precision and scale where they differ from the dialect's defaults, or the display name
// of the field's data type when the type has no name; cased by the column's FieldTypeCase
// and framed by its prefix and suffix. Empty for no field.
QString FieldTypeText(const TqvMetadataField* AField,
                      const TqvFieldsListTypeColumnOptions* AOptions);
