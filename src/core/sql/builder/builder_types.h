#pragma once

#include "platform/runtime/method.h"

// Enumerations and event types shared by the SQL text builders and their format
// classes. Values are declared in their ordinal order, from 0.

class TastNode;
class TqvMetadataContainer;
class TqvObject;

// Case applied to keywords. Callers spell keywords with a capital letter at the
// start of each word ("Select", "DistinctRow"); akfFirstUpper keeps that spelling.
enum TqvKeywordFormat { akfFirstUpper, akfUpperCase, akfLowerCase };

// Case applied to built-in function names; abfPascalCase keeps the caller's spelling.
enum TqvBuiltinFormat { abfPascalCase, abfUpperCase, abfLowerCase };

// When identifiers are quoted.
enum TqvIdentQuotation { icNone, icIfNeed, icAll };

// Which object-name prefixes are left out when they name the defaults.
enum TqvObjectPrefixSkipping { opsSkipAll, opsSkipDatabase, opsSkipNone };

// Whether an optional keyword ("Outer", "Inner", "As") is written.
enum TqvSkipKeywordMode { skDontCare, skSkipIfPossible, skPrintAlways };

// Where a condition breaks lines around its logical operators.
enum TSQLBuilderConditionFormatNL { nlNone, nlTopmostOr, nlTopmostLogical, nlAllLogical };

// Kinds of the elements that the piped builder buffers for one output line.
enum TSQLBuilderElementType {
    qvetString,
    qvetSpace,
    qvetNewLinePoint,
    qvetAddIndent,
    qvetEndIndent,
    qvetIndent,
    qvetSavePosition,
    qvetClearPosition
};

// Called by the builder before and after a node writes its SQL.
using TqvOnBeginBuildSQLForNode = TqvMethod<void(TqvObject* ASender, TastNode* ANode)>;
using TqvOnEndBuildSQLForNode = TqvMethod<void(TqvObject* ASender, TastNode* ANode)>;
