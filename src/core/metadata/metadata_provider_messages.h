#pragma once

#include <QString>

// Messages of the metadata providers and their tasks. The localised ones read the
// current language through the global localizer and fall back to the English text,
// also when a translation does not fit its arguments.

// "Connection object is not specified (property Connection is not assigned)" (key
// qvQBNoConnectionObject).
QString qvNoConnectionObjectMessage();
// "Metadata provider is not specified" (key qvQBNoMetadataProvider).
QString qvNoMetadataProviderMessage();

// The format of a statement failure: "Error executing query:", the error message
// (argument 0), "SQL:" and the statement (argument 1), on four lines joined by carriage
// returns. ALocalized reads it from the current language (key qvQBErrorExecQuery).
QString qvErrorExecQueryFormat(bool ALocalized);
// The failure's text from such a format; the English format when it does not fit.
QString qvErrorExecQueryMessage(const QString& AFormat, const QString& AError, const QString& ASQL);
