#pragma once

#include "platform/runtime/object.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class TqvBaseSQLContext;
class TqvMetadataFilter;
class TqvMetadataObject;

// The kinds of schema object a filter rule applies to.
enum TqvMetadataFilterApplyFor : int {
    mfTables = 0x1,
    mfViews = 0x2,
    mfProcedures = 0x4,
    mfSynonyms = 0x8,
};
Q_DECLARE_FLAGS(TqvMetadataFilterApplyForSet, TqvMetadataFilterApplyFor)
Q_DECLARE_OPERATORS_FOR_FLAGS(TqvMetadataFilterApplyForSet)
inline constexpr TqvMetadataFilterApplyForSet kqvMetadataFilterApplyForAll{
    mfTables | mfViews | mfProcedures | mfSynonyms};

// One include or exclude rule of a metadata filter: a schema mask and an object mask
// ("%" any run of characters, "_" one character; a part in square brackets or double
// quotes is literal) and the kinds of object it applies to. An empty mask and "%"
// both mean every name.
class TqvMetadataFilterItem : public QObject, public TqvPersistent {
    Q_OBJECT
    // The kinds as a set of TqvMetadataFilterApplyFor bits.
    Q_PROPERTY(int ApplyFor READ ApplyForBits WRITE SetApplyForBits)
    Q_PROPERTY(QString SchemaMask READ SchemaMask WRITE SetSchemaMask)
    Q_PROPERTY(
        bool SchemaMaskCaseSensitive READ SchemaMaskCaseSensitive WRITE SetSchemaMaskCaseSensitive)
    Q_PROPERTY(QString ObjectMask READ ObjectMask WRITE SetObjectMask)
    Q_PROPERTY(
        bool ObjectMaskCaseSensitive READ ObjectMaskCaseSensitive WRITE SetObjectMaskCaseSensitive)
    Q_PROPERTY(bool Exclude READ Exclude WRITE SetExclude)

public:
    // All four kinds, masks "%" compared case-sensitively, an include rule.
    explicit TqvMetadataFilterItem(TqvMetadataFilter* ACollection);

    TqvMetadataFilter* Collection() const { return fCollection; }
    TqvPersistent* GetOwner() const override;

    TqvMetadataFilterApplyForSet ApplyFor() const { return fApplyFor; }
    void SetApplyFor(TqvMetadataFilterApplyForSet AValue) { fApplyFor = AValue; }
    int ApplyForBits() const { return fApplyFor.toInt(); }
    void SetApplyForBits(int AValue) { fApplyFor = TqvMetadataFilterApplyForSet::fromInt(AValue); }
    const QString& SchemaMask() const { return fSchemaMask; }
    void SetSchemaMask(const QString& AValue) { fSchemaMask = AValue; }
    bool SchemaMaskCaseSensitive() const { return fSchemaMaskCaseSensitive; }
    void SetSchemaMaskCaseSensitive(bool AValue) { fSchemaMaskCaseSensitive = AValue; }
    const QString& ObjectMask() const { return fObjectMask; }
    void SetObjectMask(const QString& AValue) { fObjectMask = AValue; }
    bool ObjectMaskCaseSensitive() const { return fObjectMaskCaseSensitive; }
    void SetObjectMaskCaseSensitive(bool AValue) { fObjectMaskCaseSensitive = AValue; }
    bool Exclude() const { return fExclude; }
    void SetExclude(bool AValue) { fExclude = AValue; }

    // From another rule: all six settings.
    void Assign(const TqvPersistent* ASource) override;

private:
    TqvMetadataFilter* fCollection;
    TqvMetadataFilterApplyForSet fApplyFor = kqvMetadataFilterApplyForAll;
    QString fSchemaMask = QStringLiteral("%");
    bool fSchemaMaskCaseSensitive = true;
    QString fObjectMask = QStringLiteral("%");
    bool fObjectMaskCaseSensitive = true;
    bool fExclude = false;
};

// Which schema objects a load takes from the server and a clear removes from a
// container: an ordered collection of include and exclude rules. An object passes
// when some include rule for its kind matches it (or no include rule applies to its
// kind) and no exclude rule for its kind matches it. On the server the same rules
// become a condition of LIKE predicates that selects the same objects.
class TqvMetadataFilter : public QObject, public TqvPersistent {
    Q_OBJECT

public:
    explicit TqvMetadataFilter(TqvPersistent* AOwner = nullptr);
    ~TqvMetadataFilter() override;

    TqvPersistent* GetOwner() const override { return fOwner; }

    int Count() const { return int(fItems.size()); }
    // A new rule with the default settings.
    TqvMetadataFilterItem* Add();
    TqvMetadataFilterItem* Insert(int AIndex);
    TqvMetadataFilterItem* GetItem(int AIndex) const;
    // Copies AValue's settings into the rule at AIndex.
    void SetItem(int AIndex, const TqvMetadataFilterItem* AValue);
    void Delete(int AIndex);
    void Clear();

    // Another filter's rules (copies).
    void Assign(const TqvPersistent* ASource) override;

    // True when AObject passes the filter. A filter without rules, and an object of no
    // kind, always pass. A mask of more than 30 "%" groups raises "Invalid Mask".
    bool FilterMetadataObject(const TqvMetadataObject* AObject) const;

    // The server condition for objects of AKind on the two columns, with the given
    // wildcards of the server's LIKE; empty when no rule restricts that kind. Mask
    // characters that are literal (in brackets or quotes) stay literal on the server
    // too: where one of them is a wildcard there, the pattern escapes it with "!".
    QString CreatePrefilterCondition(TqvBaseSQLContext* ASQLContext, const QString& ASchemaColumn,
                                     const QString& AObjectColumn, TqvMetadataFilterApplyFor AKind,
                                     const QString& AManyWildcard,
                                     const QString& AOneWildcard) const;

private:
    TqvPersistent* fOwner;
    std::vector<std::unique_ptr<TqvMetadataFilterItem>> fItems;
};

// A filter of one include rule for all four kinds with these masks, both compared
// with ACaseSensitive.
std::unique_ptr<TqvMetadataFilter>
qvMetadataMaskFilter(const QString& AObjectMask, const QString& ASchemaMask, bool ACaseSensitive);
