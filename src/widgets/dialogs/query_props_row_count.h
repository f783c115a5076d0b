#pragma once

// The check of a row count typed into a dialect's query-properties dialog, before the
// dialog closes with OK.

#include <QString>

class TqvBaseSQLContext;

// What a dialect reads as a row count: a whole number only, or an expression as well.
enum class TqvRowCountText { WholeNumber, NumberOrExpression };

// Raises EqvException with a message for the user when AText is no whole number (nor, where
// AAccepted allows one, an expression that AContext parses), and when it is a whole number
// below zero: no server returns a negative number of rows.
void qvCheckRowCountText(TqvBaseSQLContext* AContext, const QString& AText,
                         TqvRowCountText AAccepted);
