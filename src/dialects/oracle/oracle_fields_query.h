#pragma once

#include <QString>

// The data-dictionary query of an object's columns, those of its primary key first in key
// order. The object's name and schema are bound as ObjectName and ObjectSchema, each
// written as TO_CHAR of its parameter, so that a provider that cannot bind them can put
// string literals in their place.
extern const QString kqvOracleFieldsQuery;
extern const QString kqvOracleBoundObjectName;   // TO_CHAR(:ObjectName)
extern const QString kqvOracleBoundObjectSchema; // TO_CHAR(:ObjectSchema)
