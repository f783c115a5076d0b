#pragma once

// What the providers of the three ANSI dialects answer alike: the types that take a length,
// and whether the objects loaded have databases and schemas.

class QString;
class TqvMetadataContainer;

// Whether the type's length is written after its name (CHAR(10), VARBINARY(8)), whatever the
// letter case.
bool qvIsAnsiSizedType(const QString& ATypeName);

// Whether some object of the container has a database, or a schema; false for an empty one.
bool qvAnyObjectHasDatabase(const TqvMetadataContainer* AContainer);
bool qvAnyObjectHasSchema(const TqvMetadataContainer* AContainer);
