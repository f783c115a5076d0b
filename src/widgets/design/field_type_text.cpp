/*
 * Builds the type column's text in three steps: a base text is chosen, its case is changed, and
 * the column's prefix and suffix are put around it. The dialect's syntax provider, reached through
 * the field's SQL context, decides which numbers follow a named type; without a provider the bare
 * name is used.
 */
#include "widgets/design/field_type_text.h"

#include "core/foundation/helpers.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "widgets/options/column_options.h"

namespace {

// The lower-cased type name with what the dialect needs to tell the type apart.
QString NamedTypeText(const TqvMetadataField* AField) {
    const QString name = AField->FieldTypeName();
    QString text = name.toLower();
    const TqvBaseSQLContext* context = AField->SQLContext();
    const TqvBaseSyntaxProvider* provider = context ? context->SyntaxProvider() : nullptr;
    if (!provider)
        return text;
    // With defaults of precision 10 and scale 0, a 10,0 field shows no numbers, 12,0 shows "(12)"
    // and 10,2 shows "(10,2)". The precision is written even when only the scale differs, because
    // a lone number would read as the precision.
    if (provider->IsVariablePrecisionType(name)) {
        const int defaultScale = provider->GetDefaultTypeScale(name);
        const bool precisionDiffers =
            AField->Precision() != provider->GetDefaultTypePrecision(name);
        const bool scaleDiffers = AField->Scale() != defaultScale;
        if (precisionDiffers || scaleDiffers) {
            text += QLatin1Char('(') + QString::number(AField->Precision());
            if (scaleDiffers)
                text += QLatin1Char(',') + QString::number(AField->Scale());
            text += QLatin1Char(')');
        }
    } else if (AField->Size() != 0 && !provider->IsFixedSizeType(name)) {
        text += QLatin1Char('(') + QString::number(AField->Size()) + QLatin1Char(')');
    }
    return text;
}

QString ApplyCase(const QString& AText, TqvFieldTypeCase ACase) {
    if (AText.isEmpty())
        return AText;
    switch (ACase) {
    case ftcLowerCase:
        return AText.toLower();
    case ftcUpperCase:
        return AText.toUpper();
    case ftcCapitalize:
        break;
    }
    // Only the first character changes, so "varchar(20)" becomes "Varchar(20)".
    return AText.left(1).toUpper() + AText.mid(1);
}

} // namespace

QString FieldTypeText(const TqvMetadataField* AField,
                      const TqvFieldsListTypeColumnOptions* AOptions) {
    if (!AField)
        return QString();
    const QString text = AField->FieldTypeName().isEmpty()
                             ? FieldTypeDisplayName(AField->FieldType())
                             : NamedTypeText(AField);
    // The prefix and suffix are added even to an empty text, so a non-null field can give a
    // non-empty result without a type text.
    return AOptions->Prefix() + ApplyCase(text, AOptions->FieldTypeCase()) + AOptions->Suffix();
}
