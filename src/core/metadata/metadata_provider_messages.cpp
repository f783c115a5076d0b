/*
 * Builds the error texts for metadata providers, taking each from the global localizer by key and
 * falling back to English. Texts with arguments also pass through FormatLocalized, which retries
 * with the English format when the translated one raises a conversion error.
 */
#include "core/metadata/metadata_provider_messages.h"

#include "core/foundation/localizers.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

namespace {

const QString kErrorExecQuery = QStringLiteral("Error executing query:\r%0:s\rSQL:\r%1:s");

QString Localized(const QString& AKey, const QString& AEnglish) {
    // With no global localizer the English text is returned; otherwise it is passed along as the
    // default for the key.
    const TqvQBLocalizerStandalone* localizer = GlobalLocalizer();
    return localizer ? localizer->ReadWideString(AKey, AEnglish) : AEnglish;
}

// AFormat with AArgs; the English format when a translation does not fit them.
QString FormatLocalized(const QString& AFormat, const QString& AEnglish,
                        std::initializer_list<TqvFormatArg> AArgs) {
    try {
        return qvFormat(AFormat, AArgs);
    } catch (const EqvConvertError&) {
        // A conversion error raised by this second attempt leaves the function, so AEnglish must
        // fit AArgs.
        return qvFormat(AEnglish, AArgs);
    }
}

} // namespace

QString qvNoConnectionObjectMessage() {
    const QString english =
        QStringLiteral("Connection object is not specified (property %s is not assigned)");
    return FormatLocalized(Localized(QStringLiteral("qvQBNoConnectionObject"), english), english,
                           {QStringLiteral("Connection")});
}

QString qvNoMetadataProviderMessage() {
    return Localized(QStringLiteral("qvQBNoMetadataProvider"),
                     QStringLiteral("Metadata provider is not specified"));
}

QString qvErrorExecQueryFormat(bool ALocalized) {
    return ALocalized ? Localized(QStringLiteral("qvQBErrorExecQuery"), kErrorExecQuery)
                      : kErrorExecQuery;
}

QString qvErrorExecQueryMessage(const QString& AFormat, const QString& AError,
                                const QString& ASQL) {
    // The order matters: AError fills %0:s and ASQL fills %1:s.
    return FormatLocalized(AFormat, kErrorExecQuery, {AError, ASQL});
}
