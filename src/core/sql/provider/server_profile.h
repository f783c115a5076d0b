#pragma once

// A database server's facts as data: its name, identifier quoting and letter case, what
// its SQL offers from which version on, its lists of aggregate and function names and of
// operators, how its version settings map to the major versions the server reports, and
// its catalog routines. A dialect defines its server's profile in its own folder
// (<tag>_profile.cpp); the provider base answers the common questions from it, and the
// universal dialect's server descriptors read the same profiles.
//
// Versions are the dialect's own numbers (the value of its version setting, or a number
// such as MySQL's 80012), compared as integers. A provider without versions asks as the
// newest version, kqvNewestVersion.

#include "core/sql/provider/provider_types.h"

#include <QString>
#include <QStringList>

#include <array>
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

class QObject;
class TqvBaseMetadataProvider;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The versions from From up to, not including, Until.
struct TqvVersionRange {
    int From = INT_MIN;
    int Until = INT_MAX;

    constexpr bool Contains(int AVersion) const { return From <= AVersion && AVersion < Until; }
};

// Every version, including a version setting that means "detect it".
inline constexpr TqvVersionRange kqvAlways{};
inline constexpr TqvVersionRange kqvNever{0, 0};
// The version a provider without version settings answers for.
inline constexpr int kqvNewestVersion = INT_MAX - 1;

constexpr TqvVersionRange qvFromVersion(int AFirst) {
    return {AFirst, INT_MAX};
}
constexpr TqvVersionRange qvBeforeVersion(int AUntil) {
    return {INT_MIN, AUntil};
}

// The capability questions of the provider base, one per IsSupport... or Is...Mandatory.
enum class TqvServerFeature : unsigned char {
    ANSIJoins,
    ForceBinaryANSIJoins,
    BracketsInComplexJoinMandatory,
    OracleJoins,
    TransactSQLJoins,
    CrossJoin,
    LeftANSIJoin,
    RightANSIJoin,
    FullANSIJoin,
    UniversalExpressions,
    AllTableFieldsSelection,
    OrderByAlias,
    Views,
    Procedures,
    Synonyms,
    Unions,
    BracketsInUnions,
    DerivedTables,
    CTE,
    CTEColumnNamesMandatory,
    RecursiveCTE,
    NullOrdering,
    GroupByStar,
    GroupByAlias,
    SubQueryUnions,
    SubQueryBracketsInUnions,
    SubQueryDerivedTables,
    SubQueryCTE,
    Databases,
    CrossDatabaseQueries,
    Schemas,
    EmptyBracketsInStoredProcs,
    OuterKeywordInLinksMandatory,
    InnerKeywordInLinksMandatory,
    AsKeywordInExpressionAliasMandatory,
    AsKeywordInObjectAliasMandatory,
    FromClauseMandatory,
    LimitOffset,
    LimitCount,
    Count
};

struct TqvFeatureRow {
    TqvServerFeature Feature;
    TqvVersionRange Versions = kqvAlways;
};

// The versions of every feature: the generic answers, changed by the rows a profile
// gives.
class TqvServerFeatures {
public:
    constexpr TqvServerFeatures(std::initializer_list<TqvFeatureRow> ARows)
        : fVersions(Generic()) {
        for (const TqvFeatureRow& row : ARows)
            fVersions[std::size_t(row.Feature)] = row.Versions;
    }

    constexpr bool Has(TqvServerFeature AFeature, int AVersion) const {
        return fVersions[std::size_t(AFeature)].Contains(AVersion);
    }

private:
    static constexpr std::size_t kCount = std::size_t(TqvServerFeature::Count);
    using Table = std::array<TqvVersionRange, kCount>;

    // What a server offers unless its profile says otherwise.
    static constexpr Table Generic() {
        Table table;
        table.fill(kqvAlways);
        for (TqvServerFeature absent :
             {TqvServerFeature::ForceBinaryANSIJoins,
              TqvServerFeature::BracketsInComplexJoinMandatory, TqvServerFeature::OracleJoins,
              TqvServerFeature::TransactSQLJoins, TqvServerFeature::UniversalExpressions,
              TqvServerFeature::Procedures, TqvServerFeature::Synonyms, TqvServerFeature::CTE,
              TqvServerFeature::CTEColumnNamesMandatory, TqvServerFeature::NullOrdering,
              TqvServerFeature::GroupByStar, TqvServerFeature::GroupByAlias,
              TqvServerFeature::SubQueryCTE, TqvServerFeature::OuterKeywordInLinksMandatory,
              TqvServerFeature::AsKeywordInExpressionAliasMandatory,
              TqvServerFeature::AsKeywordInObjectAliasMandatory,
              TqvServerFeature::FromClauseMandatory, TqvServerFeature::LimitOffset,
              TqvServerFeature::LimitCount})
            table[std::size_t(absent)] = kqvNever;
        return table;
    }

    Table fVersions;
};

// Names of a list that the server has in Versions, separated by commas ("Avg, Count").
struct TqvNameRun {
    std::string_view Names;
    TqvVersionRange Versions = kqvAlways;
};
using TqvNameList = std::span<const TqvNameRun>;

// The names of the runs that hold for AVersion, in order, blanks around each trimmed.
QStringList qvNamesOf(TqvNameList AList, int AVersion);

namespace qvGenericNames {
inline constexpr TqvNameRun kStarAggregates[] = {{"Count"}};
inline constexpr TqvNameRun kPrefixedAggregates[] = {{"Avg, Count, Max, Min, Sum"}};
inline constexpr TqvNameRun kUnionOperators[] = {{"Union, Union All"}};
inline constexpr TqvNameRun kComparisonOperators[] = {{"=, >, >=, <, <=, <>"}};
} // namespace qvGenericNames

// The name lists of the provider base's vocabulary questions; a list a profile leaves
// out is the generic one.
struct TqvServerNames {
    // Aggregates that take "*" (count(*)).
    TqvNameList StarAggregates = qvGenericNames::kStarAggregates;
    TqvNameList OneParamAggregates;
    // Aggregates that take DISTINCT or ALL before their argument.
    TqvNameList PrefixedOneParamAggregates = qvGenericNames::kPrefixedAggregates;
    TqvNameList MultiParamAggregates;
    TqvNameList BuiltinFunctions;
    TqvNameList UnionOperators = qvGenericNames::kUnionOperators;
    TqvNameList ComparisonOperators = qvGenericNames::kComparisonOperators;
};

// One version setting and the major version the server reports for it, which is also
// the number the grammar's version gates compare.
struct TqvVersionRow {
    int Setting;
    int Major;
};

// How the server's version is detected: the server's major version, read by ReadMajor,
// chooses the setting of its row, or FallbackSetting when no row has it.
struct TqvServerVersions {
    std::span<const TqvVersionRow> Rows;
    int FallbackSetting = 0;
    int (*ReadMajor)(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection) = nullptr;

    int SettingOfMajor(int AMajor) const;
    // The major version of a setting; that of FallbackSetting for a setting without a row.
    int MajorOfSetting(int ASetting) const;
};

// The server's catalog routines; each answers False ("not handled") when it cannot serve
// a request, and a null routine handles nothing. Shapes as in
// core/metadata/catalog/catalog_helpers.h.
struct TqvServerCatalog {
    TqvSyntaxSupportConectedServer (*Probe)(TqvBaseMetadataProvider* AMetadataProvider,
                                            QObject* AConnection) = nullptr;
    std::unique_ptr<TSQLQualifiedName> (*DefaultDatabase)(TqvBaseSQLContext* ASQLContext,
                                                          QObject* AConnection) = nullptr;
    bool (*DefaultSchemas)(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TSQLIdentifiersCollection* ASchemas) = nullptr;
    bool (*ListDatabases)(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TSQLQualifiedNamesList* ANames) = nullptr;
    bool (*ListSchemas)(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TSQLIdentifiersCollection* ASchemas,
                        const TSQLQualifiedName* ADatabase) = nullptr;
    bool (*LoadObjects)(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TqvMetadataContainer* AMetadataContainer,
                        TqvMetadataFilter* AMetadataFilter,
                        const TSQLQualifiedName* ADatabase) = nullptr;
    bool (*LoadRelations)(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TqvMetadataContainer* AMetadataContainer,
                          TqvMetadataFilter* AMetadataFilter,
                          const TSQLQualifiedName* ADatabase) = nullptr;
};

struct TqvServerProfile {
    // The provider's ServerName; empty for the generic profile (the class name answers).
    std::u16string_view Name;
    // The default of the provider's IdentCaseSens setting.
    TqvIdentCaseSensitivity IdentCase = icsSensitiveUpperCase;
    std::u16string_view QuoteBegin = u"\"";
    std::u16string_view QuoteEnd = u"\"";
    TqvServerFeatures Features{};
    TqvServerNames Names;
    TqvServerVersions Versions;
    TqvServerCatalog Catalog;
};

// The answers of the provider base for a dialect without a profile of its own.
const TqvServerProfile& qvGenericServerProfile();

// The text as a QString over the profile's static data, without a copy. In line, with no
// call into the string library: a provider's quote character is asked for every name read.
inline QString qvProfileText(std::u16string_view AText) {
    return QString(QString::DataPointer::fromRawData(AText.data(), qsizetype(AText.size())));
}
