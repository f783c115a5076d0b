#include "core/metadata/metadata_filter.h"

#include "core/foundation/masks.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/node_base.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

// ---- TqvMetadataFilterItem ----

TqvMetadataFilterItem::TqvMetadataFilterItem(TqvMetadataFilter* ACollection)
    : fCollection(ACollection) {}

TqvPersistent* TqvMetadataFilterItem::GetOwner() const {
    return fCollection;
}

void TqvMetadataFilterItem::Assign(const TqvPersistent* ASource) {
    const auto* source = dynamic_cast<const TqvMetadataFilterItem*>(ASource);
    if (!source) {
        TqvPersistent::Assign(ASource);
        return;
    }
    fApplyFor = source->fApplyFor;
    fSchemaMask = source->fSchemaMask;
    fSchemaMaskCaseSensitive = source->fSchemaMaskCaseSensitive;
    fObjectMask = source->fObjectMask;
    fObjectMaskCaseSensitive = source->fObjectMaskCaseSensitive;
    fExclude = source->fExclude;
}

// ---- TqvMetadataFilter: the collection ----

TqvMetadataFilter::TqvMetadataFilter(TqvPersistent* AOwner)
    : fOwner(AOwner) {}

TqvMetadataFilter::~TqvMetadataFilter() = default;

TqvMetadataFilterItem* TqvMetadataFilter::Add() {
    return Insert(Count());
}

TqvMetadataFilterItem* TqvMetadataFilter::Insert(int AIndex) {
    qvAstCheckListIndex(AIndex, Count() + 1);
    auto item = std::make_unique<TqvMetadataFilterItem>(this);
    TqvMetadataFilterItem* result = item.get();
    fItems.insert(fItems.begin() + AIndex, std::move(item));
    return result;
}

TqvMetadataFilterItem* TqvMetadataFilter::GetItem(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return fItems[size_t(AIndex)].get();
}

void TqvMetadataFilter::SetItem(int AIndex, const TqvMetadataFilterItem* AValue) {
    GetItem(AIndex)->Assign(AValue);
}

void TqvMetadataFilter::Delete(int AIndex) {
    qvAstCheckListIndex(AIndex, Count());
    fItems.erase(fItems.begin() + AIndex);
}

void TqvMetadataFilter::Clear() {
    fItems.clear();
}

void TqvMetadataFilter::Assign(const TqvPersistent* ASource) {
    const auto* source = dynamic_cast<const TqvMetadataFilter*>(ASource);
    if (!source) {
        TqvPersistent::Assign(ASource);
        return;
    }
    if (source == this)
        return;
    std::vector<std::unique_ptr<TqvMetadataFilterItem>> items;
    for (const auto& item : source->fItems) {
        items.push_back(std::make_unique<TqvMetadataFilterItem>(this));
        items.back()->Assign(item.get());
    }
    fItems = std::move(items);
}

std::unique_ptr<TqvMetadataFilter>
qvMetadataMaskFilter(const QString& AObjectMask, const QString& ASchemaMask, bool ACaseSensitive) {
    auto filter = std::make_unique<TqvMetadataFilter>();
    TqvMetadataFilterItem* item = filter->Add();
    item->SetObjectMask(AObjectMask);
    item->SetSchemaMask(ASchemaMask);
    item->SetObjectMaskCaseSensitive(ACaseSensitive);
    item->SetSchemaMaskCaseSensitive(ACaseSensitive);
    return filter;
}

// ---- the client test ----

namespace {

constexpr QChar kMaskOneChar = QLatin1Char('_');
constexpr QChar kMaskManyChars = QLatin1Char('%');

// The kind of a schema object; false for an object of no kind.
bool KindOf(const TqvMetadataObject* AObject, TqvMetadataFilterApplyFor& AKind) {
    if (dynamic_cast<const TqvMetadataTable*>(AObject))
        AKind = mfTables;
    else if (dynamic_cast<const TqvMetadataView*>(AObject))
        AKind = mfViews;
    else if (dynamic_cast<const TqvMetadataProcedure*>(AObject))
        AKind = mfProcedures;
    else if (dynamic_cast<const TqvMetadataSynonym*>(AObject))
        AKind = mfSynonyms;
    else
        return false;
    return true;
}

// An empty mask and "%" select every name and are not tested at all.
bool IsEveryName(const QString& AMask) {
    return AMask.isEmpty() || AMask == QStringLiteral("%");
}

bool MaskAccepts(const QString& AMask, bool ACaseSensitive, const QString& AText) {
    return IsEveryName(AMask) ||
           MaskMatches(AText, AMask, ACaseSensitive, kMaskOneChar, kMaskManyChars);
}

bool RuleMatches(const TqvMetadataFilterItem* ARule, const TqvMetadataObject* AObject) {
    return MaskAccepts(ARule->SchemaMask(), ARule->SchemaMaskCaseSensitive(),
                       AObject->SchemaStrNotQuoted()) &&
           MaskAccepts(ARule->ObjectMask(), ARule->ObjectMaskCaseSensitive(),
                       AObject->NameStrNotQuoted());
}

} // namespace

bool TqvMetadataFilter::FilterMetadataObject(const TqvMetadataObject* AObject) const {
    QV_ASSERT(AObject != nullptr);
    TqvMetadataFilterApplyFor kind;
    if (fItems.empty() || !KindOf(AObject, kind))
        return true;
    bool includeApplies = false;
    bool included = false;
    for (const auto& rule : fItems) {
        if (rule->Exclude() || !rule->ApplyFor().testFlag(kind))
            continue;
        includeApplies = true;
        if (RuleMatches(rule.get(), AObject)) {
            included = true;
            break;
        }
    }
    if (includeApplies && !included)
        return false;
    for (const auto& rule : fItems)
        if (rule->Exclude() && rule->ApplyFor().testFlag(kind) && RuleMatches(rule.get(), AObject))
            return false;
    return true;
}

// ---- the server condition ----

namespace {

// The character that makes the next pattern character literal, where one is needed.
// Every server accepts it before "%", "_" and itself in an ESCAPE clause.
constexpr QChar kEscapeChar = QLatin1Char('!');

// A mask as a LIKE pattern with the server's wildcards. The pieces follow the mask's
// own reading: "%" (a run of them, and any "_" right after, stand for one run of
// characters), "_", and literal characters, those in brackets or quotes included.
struct TLikePattern {
    QString Text; // the pattern, not yet quoted as an SQL string
    bool Escaped; // Text needs ESCAPE '!'
};

TLikePattern ToLikePattern(const QString& AMask, const QString& AMany, const QString& AOne) {
    // The literal characters first, to know whether escaping is needed at all.
    struct TPiece {
        enum { Many, One, Literal } Kind;
        QChar Char;
    };
    std::vector<TPiece> pieces;
    bool pendingMany = false;
    auto addLiteral = [&](QChar c) {
        pieces.push_back({TPiece::Literal, c});
        pendingMany = false;
    };
    for (qsizetype i = 0; i < AMask.size(); ++i) {
        const QChar c = AMask[i];
        if (c == kMaskManyChars) {
            if (!pendingMany)
                pieces.push_back({TPiece::Many, c});
            pendingMany = true;
        } else if (c == kMaskOneChar) {
            if (!pendingMany)
                pieces.push_back({TPiece::One, c});
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar closing = c == QLatin1Char('"') ? c : QLatin1Char(']');
            for (++i; i < AMask.size() && AMask[i] != closing; ++i)
                addLiteral(AMask[i]);
        } else {
            addLiteral(c);
        }
    }
    auto isWildcard = [&](QChar c) { return QString(c) == AMany || QString(c) == AOne; };
    bool escaped = false;
    for (const TPiece& piece : pieces)
        escaped = escaped || (piece.Kind == TPiece::Literal && isWildcard(piece.Char));
    TLikePattern result{QString(), escaped};
    for (const TPiece& piece : pieces) {
        if (piece.Kind == TPiece::Many)
            result.Text += AMany;
        else if (piece.Kind == TPiece::One)
            result.Text += AOne;
        else {
            if (escaped && (isWildcard(piece.Char) || piece.Char == kEscapeChar))
                result.Text += kEscapeChar;
            result.Text += piece.Char;
        }
    }
    return result;
}

// The SQL text of one mask test on AColumn, without brackets around it.
struct TConditionWriter {
    QString Upper;
    QString Many;
    QString One;

    QString Predicate(const QString& AColumn, const QString& AMask, bool ACaseSensitive,
                      bool ANegate) const {
        const TLikePattern pattern = ToLikePattern(AMask, Many, One);
        QString literal = QLatin1Char('\'') +
                          QString(pattern.Text).replace(QLatin1Char('\''), QStringLiteral("''")) +
                          QLatin1Char('\'');
        const QString like = ANegate ? QStringLiteral(" not like ") : QStringLiteral(" like ");
        QString text = ACaseSensitive
                           ? AColumn + like + literal
                           : Upper + QLatin1Char('(') + AColumn + QLatin1Char(')') + like + Upper +
                                 QLatin1Char('(') + literal + QLatin1Char(')');
        if (pattern.Escaped)
            text += QStringLiteral(" escape '") + kEscapeChar + QLatin1Char('\'');
        return text;
    }

    // An include part: "(col like 'p')".
    QString IncludePart(const QString& AColumn, const QString& AMask, bool ACaseSensitive) const {
        return QLatin1Char('(') + Predicate(AColumn, AMask, ACaseSensitive, false) +
               QLatin1Char(')');
    }

    // An exclude part. A schema column may be null where the server has no schemas;
    // the object's schema text is empty then, which the client test never excludes
    // by a schema mask, so the row must be kept: "(col is null or col not like 'p')".
    QString ExcludePart(const QString& AColumn, const QString& AMask, bool ACaseSensitive,
                        bool ANullable) const {
        const QString predicate = Predicate(AColumn, AMask, ACaseSensitive, true);
        if (ANullable)
            return QLatin1Char('(') + AColumn + QStringLiteral(" is null or ") + predicate +
                   QLatin1Char(')');
        return QLatin1Char('(') + predicate + QLatin1Char(')');
    }
};

} // namespace

QString TqvMetadataFilter::CreatePrefilterCondition(TqvBaseSQLContext* ASQLContext,
                                                    const QString& ASchemaColumn,
                                                    const QString& AObjectColumn,
                                                    TqvMetadataFilterApplyFor AKind,
                                                    const QString& AManyWildcard,
                                                    const QString& AOneWildcard) const {
    QV_ASSERT(ASQLContext != nullptr);
    const TqvBaseSyntaxProvider* provider = ASQLContext->SyntaxProvider();
    if (!provider)
        throw EqvException(qvNoSyntaxProviderMessage());
    const TConditionWriter writer{provider->GetUpperCaseFunctionName(), AManyWildcard,
                                  AOneWildcard};
    QStringList includes;
    QStringList excludes;
    // An include rule that matches every name lets every object of the kind pass the
    // client test, so the server must not restrict the kind by the other includes.
    bool includesAll = false;
    for (const auto& rule : fItems) {
        if (!rule->ApplyFor().testFlag(AKind))
            continue;
        const bool schemaPart = !IsEveryName(rule->SchemaMask());
        const bool objectPart = !IsEveryName(rule->ObjectMask());
        QStringList parts;
        if (!rule->Exclude()) {
            if (schemaPart)
                parts << writer.IncludePart(ASchemaColumn, rule->SchemaMask(),
                                            rule->SchemaMaskCaseSensitive());
            if (objectPart)
                parts << writer.IncludePart(AObjectColumn, rule->ObjectMask(),
                                            rule->ObjectMaskCaseSensitive());
        } else {
            if (schemaPart)
                parts << writer.ExcludePart(ASchemaColumn, rule->SchemaMask(),
                                            rule->SchemaMaskCaseSensitive(), true);
            if (objectPart)
                parts << writer.ExcludePart(AObjectColumn, rule->ObjectMask(),
                                            rule->ObjectMaskCaseSensitive(), false);
        }
        if (parts.isEmpty()) {
            includesAll = includesAll || !rule->Exclude();
            continue;
        }
        const QString joined = rule->Exclude() ? parts.join(QStringLiteral(" or "))
                                               : parts.join(QStringLiteral(" and "));
        const QString condition =
            parts.size() == 1 ? parts.first() : QLatin1Char('(') + joined + QLatin1Char(')');
        (rule->Exclude() ? excludes : includes) << condition;
    }
    // The conditions are joined without blanks: each is in brackets.
    const QString include = includesAll ? QString() : includes.join(QStringLiteral("or"));
    const QString exclude = excludes.join(QStringLiteral("and"));
    if (!include.isEmpty() && !exclude.isEmpty())
        return QLatin1Char('(') + include + QStringLiteral(")and(") + exclude + QLatin1Char(')');
    return include.isEmpty() ? exclude : include;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_metadata_filter.cpp"
