/*
 * Looks up the localised text for a missing syntax provider by its key, and answers the built-in
 * English text when no global localizer exists.
 */
#include "core/sql/context/context_messages.h"

#include "core/foundation/localizers.h"

QString qvNoSyntaxProviderMessage() {
    const QString key = QStringLiteral("qvQBNoSyntaxProvider");
    const QString english = QStringLiteral("Syntax provider is not specified");
    const TqvQBLocalizerStandalone* localizer = GlobalLocalizer();
    return localizer ? localizer->ReadWideString(key, english) : english;
}
