#include "dialects/ansi/ansi_syntax_provider.h"

#include "dialects/ansi/ansi_provider_helpers.h"

TqvAnsiSyntaxProvider::TqvAnsiSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {}

void TqvAnsiSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    const auto* source = dynamic_cast<const TqvAnsiSyntaxProvider*>(Source);
    if (source && source->metaObject()->inherits(metaObject()))
        fUseInformationSchema = source->fUseInformationSchema;
}

bool TqvAnsiSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    return !qvIsAnsiSizedType(ATypeName);
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_ansi_syntax_provider.cpp"
