/*
 * Answers the shared provider questions by linear search, comparing a type name with a fixed table
 * or testing loaded objects until one passes.
 */
#include "dialects/ansi/ansi_provider_helpers.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"

#include <QString>

#include <array>

namespace {

// Names are compared whole, so "VarChar" matches but "varchar(10)" does not. The size must follow
// the list: too small a number does not compile, and too large a one leaves empty entries that
// match an empty type name.
constexpr std::array<QLatin1StringView, 13> kSizedTypes = {
    QLatin1StringView("char"),
    QLatin1StringView("character"),
    QLatin1StringView("nchar"),
    QLatin1StringView("national char"),
    QLatin1StringView("national character"),
    QLatin1StringView("varchar"),
    QLatin1StringView("char varying"),
    QLatin1StringView("character varying"),
    QLatin1StringView("nvarchar"),
    QLatin1StringView("national char varying"),
    QLatin1StringView("national character varying"),
    QLatin1StringView("binary"),
    QLatin1StringView("varbinary"),
};

template <class Test>
bool AnyObject(const TqvMetadataContainer* AContainer, Test ATest) {
    // The container and its entries are dereferenced unchecked, so neither may be null.
    for (int i = 0; i < AContainer->Count(); ++i) {
        if (ATest(*AContainer->GetItems(i)))
            return true;
    }
    return false;
}

} // namespace

bool qvIsAnsiSizedType(const QString& ATypeName) {
    for (QLatin1StringView sized : kSizedTypes) {
        if (ATypeName.compare(sized, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool qvAnyObjectHasDatabase(const TqvMetadataContainer* AContainer) {
    return AnyObject(AContainer, [](const TqvMetadataObject& AObject) {
        return !qvIsQualifiedNameEmpty(AObject.Database());
    });
}

bool qvAnyObjectHasSchema(const TqvMetadataContainer* AContainer) {
    return AnyObject(AContainer, [](const TqvMetadataObject& AObject) {
        // A null schema and an empty one both count as having none.
        return AObject.Schema() != nullptr && !AObject.Schema()->IsEmpty();
    });
}
