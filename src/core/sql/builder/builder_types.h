#pragma once

#include "platform/runtime/method.h"

// Enumerations and event types shared by the SQL text builders and their format
// classes. Values are declared in their ordinal order, from 0.

class TastNode;
class TqvMetadataContainer;
class TqvObject;

// New-line indexes: how good the place of a requested space is as a line break for the
// piped builder (TSQLBuilder::Space), lower being better; the fast builder ignores them.
// The node writers use these five; a dialect may pass others, and -1 never breaks.
//
// Before FROM and WHERE when the main parts share a line, and between the branches of
// CASE: the places a long statement breaks first.
inline constexpr int kqvBreakBest = 0;
// Between the other main parts, after a part's keyword, around joins and their
// conditions, at the logical operators and around THEN and ELSE.
inline constexpr int kqvBreakBetweenParts = 1;
// After a list's comma and before a binary operator's right operand; also the default of
// the add-token helpers of node lists.
inline constexpr int kqvBreakInList = 2;
// Between the words and children within one part: the usual space.
inline constexpr int kqvBreakInPart = 3;
// After NOT, where a break reads worst.
inline constexpr int kqvBreakWeakest = 4;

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
