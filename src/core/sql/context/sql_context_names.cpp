// The name rules of the SQL context: comparison, aggregate and built-in function
// names, quoting, identifier validity and splitting full names.

#include "core/sql/context/sql_context.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/base_scanner.h"
#include "core/sql/engine/identifier_quoting.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// A name is empty when it is null, or has no parts and an empty database link.
bool IsQualifiedNameEmpty(const TSQLQualifiedName* AName) {
    // The link is a qualified name itself, so the test recurses into it and ends at a null link. A
    // name without parts whose link has a part is therefore not empty.
    return AName == nullptr || (AName->Count() == 0 && IsQualifiedNameEmpty(AName->DBLink()));
}

// Unlike IsQualifiedNameEmpty, this ignores the database link: a name with nothing but a link has
// no parts.
bool HasParts(const TSQLQualifiedName* AName) {
    return AName != nullptr && AName->Count() > 0;
}

// Reduces a comparison result to -1, 0 or 1: 7 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
int Sign(int AValue) {
    return (AValue > 0) - (AValue < 0);
}

// The dialect-independent order of two texts. A collation orders a text equal to
// itself, so equal texts need no collation.
int CompareTexts(const QString& A, const QString& B) {
    if (A == B)
        return 0;
    // Only the sign of localeAwareCompare has a meaning, and the order it gives depends on the
    // locale.
    return Sign(QString::localeAwareCompare(A, B));
}

// AText.startsWith(APrefix) with case, for the short prefixes of quotes.
bool StartsWith(QStringView AText, QStringView APrefix) {
    // The size test must come first: std::equal reads as many units of AText as APrefix has. An
    // empty prefix matches any text, so callers rule it out themselves.
    return APrefix.size() <= AText.size() &&
           std::equal(APrefix.begin(), APrefix.end(), AText.begin());
}

// The tokens a qualified name is compared by. Names of a few parts, the usual ones,
// need no allocation.
class TNameTokens {
public:
    std::size_t size() const { return fCount; }
    TastToken* operator[](std::size_t AIndex) const {
        // Up to eight tokens are read from fInline; from the ninth on, fMore holds the whole list
        // and fInline is no longer read. AIndex must be below size().
        return fCount <= kInline ? fInline[AIndex] : fMore[AIndex];
    }
    void push_back(TastToken* AToken) {
        if (fCount < kInline) {
            fInline[fCount++] = AToken;
            return;
        }
        // The ninth token first copies the eight inline ones, so that indexes in fMore match the
        // order of adding. For the tenth, fMore is no longer empty and nothing is copied again.
        if (fMore.empty())
            fMore.assign(fInline, fInline + kInline);
        fMore.push_back(AToken);
        ++fCount;
    }

private:
    static constexpr std::size_t kInline = 8;
    // Left uninitialized; only the first fCount entries hold tokens. The pointers are borrowed, so
    // the compared names must outlive this object.
    TastToken* fInline[kInline];
    std::vector<TastToken*> fMore; // every token, once there are more than kInline
    std::size_t fCount = 0;
};

} // namespace

// ---- comparison ----

int TqvBaseSQLContext::CompareIdentifiers(const TastTokenIdentifier* A,
                                          const TastTokenIdentifier* B) {
    QV_ASSERT(A != nullptr && B != nullptr);
    return CompareTexts(A->GetIdString(), B->GetIdString());
}

bool TqvBaseSQLContext::IsIdentifiersEqual(const TastTokenIdentifier* A,
                                           const TastTokenIdentifier* B) {
    // The pointer test also makes two nulls equal. A single null goes on to CompareIdentifiers,
    // which asserts that both are there.
    return A == B || CompareIdentifiers(A, B) == 0;
}

// CompareIdentifiers decides only when both tokens are identifiers. Any other pair, an identifier
// against another kind of token included, is compared by its upper-cased text.
int TqvBaseSQLContext::CompareTokens(const TastToken* A, const TastToken* B) {
    QV_ASSERT(A != nullptr && B != nullptr);
    const auto* identA = qvAstCast<TastTokenIdentifier>(A);
    const auto* identB = qvAstCast<TastTokenIdentifier>(B);
    if (identA != nullptr && identB != nullptr)
        return CompareIdentifiers(identA, identB);
    // Equal texts are equal in upper case too, without making the upper-case copies.
    if (A->Token() == B->Token())
        return 0;
    return CompareTexts(A->Token().toUpper(), B->Token().toUpper());
}

// Serves both TNameTokens and std::vector, needing only size() and an index operator.
template <class TList>
int TqvBaseSQLContext::CompareTokenLists(const TList& A, const TList& B) {
    // Length decides before text: a list of two tokens sorts before one of three, whatever they
    // say. The loop below can then use one index for both.
    if (A.size() != B.size())
        return A.size() < B.size() ? -1 : 1;
    // Runs from the last token to the first, and the first difference found decides. The decrement
    // inside the test keeps the unsigned index from wrapping: size 3 visits 2, 1, 0, and size 0
    // visits nothing.
    for (std::size_t i = A.size(); i-- > 0;)
        if (const int result = CompareTokens(A[i], B[i]); result != 0)
            return result;
    return 0;
}

int TqvBaseSQLContext::CompareQualifiedNames(const TSQLQualifiedName* A,
                                             const TSQLQualifiedName* B) {
    QV_ASSERT(A != nullptr && B != nullptr);
    TNameTokens tokensA;
    TNameTokens tokensB;
    A->AppendTokensToCompare(tokensA);
    B->AppendTokensToCompare(tokensB);
    return CompareTokenLists(tokensA, tokensB);
}

int TqvBaseSQLContext::CompareQualifiedNamesFull(const TSQLQualifiedName* A,
                                                 const TSQLQualifiedName* B) {
    QV_ASSERT(A != nullptr && B != nullptr);
    std::vector<TastToken*> tokensA;
    std::vector<TastToken*> tokensB;
    A->GetAllTokensToCompare(tokensA);
    B->GetAllTokensToCompare(tokensB);
    return CompareTokenLists(tokensA, tokensB);
}

bool TqvBaseSQLContext::IsQualifiedNamesEqual(const TSQLQualifiedName* A,
                                              const TSQLQualifiedName* B) {
    // A null name counts as equal to one without parts, so callers need not tell the two apart.
    if (A == B || (A == nullptr && !HasParts(B)) || (B == nullptr && !HasParts(A)))
        return true;
    if (A == nullptr || B == nullptr)
        return false;
    // Settles two names without parts here, because the last test of this method reads part 0.
    if (A->Count() == 0 && B->Count() == 0 && A->DBLink() == nullptr && B->DBLink() == nullptr)
        return true;
    if (A->Count() != B->Count())
        return false;
    // With a link on either side the quick test on part 0 is passed over: both names may still
    // have no parts at this point.
    if (A->DBLink() != nullptr || B->DBLink() != nullptr)
        return CompareQualifiedNames(A, B) == 0;
    // A quick rejection on the object's own name before the dialect's comparison.
    return A->GetItems(0)->Token().compare(B->GetItems(0)->Token(), Qt::CaseInsensitive) == 0 &&
           CompareQualifiedNames(A, B) == 0;
}

bool TqvBaseSQLContext::IsQualifiedNamesFullEqual(const TSQLQualifiedName* A,
                                                  const TSQLQualifiedName* B) {
    // Stricter than IsQualifiedNamesEqual: null equals only null here, not a name without parts.
    if (A == B)
        return true;
    if (A == nullptr || B == nullptr)
        return false;
    return CompareQualifiedNamesFull(A, B) == 0;
}

// ---- aggregate and built-in function names ----

const QString* TqvBaseSQLContext::TypeName(const QString& AName) {
    QV_ASSERT(!AName.isEmpty());
    // For a name already in the set, insert yields the existing element, so equal names give the
    // same address for as long as the entry stays there. The set owns the text; callers must not
    // free it.
    return &*fTypeNames.insert(AName).first;
}

std::unique_ptr<TSQLQualifiedNamesList> TqvBaseSQLContext::NewNamesList() {
    return std::make_unique<TSQLQualifiedNamesList>(this, true);
}

void TqvBaseSQLContext::FillAggregateLists() {
    // This one member stands for all four lists, which are built together.
    if (fPrefixed1ParamAggregateNames != nullptr)
        return;
    TqvBaseSyntaxProvider* provider = RequireSyntaxProvider();
    auto prefixed = NewNamesList();
    auto oneParam = NewNamesList();
    auto star = NewNamesList();
    auto multiParam = NewNamesList();
    // The provider fills local lists first: if one of these calls throws, no member has been set
    // and the next search starts over.
    provider->GetPrefixed1ParamAggregateNames(prefixed.get());
    provider->Get1ParamAggregateNames(oneParam.get());
    provider->GetStarAggregateNames(star.get());
    provider->GetMultiParamAggregateNames(multiParam.get());
    // A list is wrapped only once it is full, since the lookup computes its keys in its
    // constructor and would have none for names added later.
    fPrefixed1ParamAggregateNames = std::make_unique<TqvNamesLookup>(std::move(prefixed));
    f1ParamAggregateNames = std::make_unique<TqvNamesLookup>(std::move(oneParam));
    fStarAggregateNames = std::make_unique<TqvNamesLookup>(std::move(star));
    fMultiparamAggregateNames = std::make_unique<TqvNamesLookup>(std::move(multiParam));
}

TqvNamesLookup* TqvBaseSQLContext::BuiltinFunctions() {
    // Built on first use and kept, so the provider is asked for the names once per cache.
    if (fBuiltinFunctionsCache == nullptr) {
        auto names = NewNamesList();
        RequireSyntaxProvider()->GetBuiltinFunctionNames(names.get());
        fBuiltinFunctionsCache = std::make_unique<TqvNamesLookup>(std::move(names));
    }
    return fBuiltinFunctionsCache.get();
}

bool TqvBaseSQLContext::IsNameOfAggregate(const TSQLQualifiedName* AName) {
    FillAggregateLists();
    // FindByName gives a list index, or -1 for no match; index 0 is a hit, hence the test against
    // zero.
    return f1ParamAggregateNames->FindByName(AName) >= 0;
}

bool TqvBaseSQLContext::IsNameOfPrefixedAggregate(const TSQLQualifiedName* AName) {
    FillAggregateLists();
    return fPrefixed1ParamAggregateNames->FindByName(AName) >= 0;
}

bool TqvBaseSQLContext::IsNameOfStarAggregate(const TSQLQualifiedName* AName) {
    FillAggregateLists();
    return fStarAggregateNames->FindByName(AName) >= 0;
}

bool TqvBaseSQLContext::IsNameOfMultiparamAggregate(const TSQLQualifiedName* AName) {
    FillAggregateLists();
    return fMultiparamAggregateNames->FindByName(AName) >= 0;
}

// Wider than IsNameOfAggregate, which searches the one-parameter list alone: a name found in the
// prefixed list is accepted too. The facts are local and dropped after the answer.
bool TqvBaseSQLContext::IsNameOfOneParamAggregate(const TSQLQualifiedName* AName) {
    TAggregateFacts facts;
    return LearnAggregateLists(AName, alPrefixedOneParam | alOneParam, facts);
}

bool TqvBaseSQLContext::IsNameOfOneParamOrStarAggregate(const TSQLQualifiedName* AName) {
    TAggregateFacts facts;
    return LearnAggregateLists(AName, alPrefixedOneParam | alOneParam | alStar, facts);
}

void TqvBaseSQLContext::AggregateNormalize(TSQLQualifiedName* AName) {
    QV_ASSERT(AName != nullptr);
    TAggregateFacts facts;
    // The result is not needed: a name in none of the lists leaves no spelling, and
    // GiveAggregateSpelling then changes nothing.
    LearnAggregateLists(AName, kEveryAggregateList, facts);
    GiveAggregateSpelling(AName, facts);
}

Q_ALWAYS_INLINE bool TqvBaseSQLContext::LookAtAggregateList(const TqvNamesLookup::TProbe& AProbe,
                                                            TAggregateList AList,
                                                            TAggregateFacts& AFacts) const {
    const TqvNamesLookup* lookup = AList == alPrefixedOneParam ? fPrefixed1ParamAggregateNames.get()
                                   : AList == alOneParam       ? f1ParamAggregateNames.get()
                                   : AList == alStar           ? fStarAggregateNames.get()
                                                               : fMultiparamAggregateNames.get();
    // Marked before the search, so that a miss is remembered as well as a hit.
    AFacts.Known |= AList;
    const int index = lookup->FindByName(AProbe);
    if (index < 0)
        return false;
    // The spelling is the first list's: only lists before the one that gave it may
    // still take its place.
    const unsigned before = AList - 1u;
    // AList is a single bit, so taking one away gives all lower bits: for 4, before is 3. A hit in
    // list 1 or 2 thus keeps its spelling, while one from list 8 is replaced.
    if ((AFacts.Lists & before) == 0)
        AFacts.Spelling = lookup->Names()->GetItems(index);
    AFacts.Lists |= AList;
    return true;
}

// Stops at the first list that holds the name, so later lists may stay unknown in AFacts. The
// facts must come from the same name: lists marked in them are not searched again.
bool TqvBaseSQLContext::LearnAggregateLists(const TSQLQualifiedName* AName, std::uint8_t ALists,
                                            TAggregateFacts& AFacts) {
    // Made only when a list really has to be searched, and then shared by the remaining ones, so
    // the name's key is computed at most once.
    std::optional<TqvNamesLookup::TProbe> probe;
    // The lists by their bits, lowest first: the order of the spellings.
    for (unsigned lists = ALists & kEveryAggregateList; lists != 0; lists &= lists - 1) {
        // Isolates the lowest bit: 6 (binary 110) gives 2, and the loop's step then leaves 4 for
        // the next round.
        const auto list = TAggregateList(lists & -lists);
        if ((AFacts.Known & list) != 0) {
            if ((AFacts.Lists & list) != 0)
                return true;
            continue;
        }
        if (!probe) {
            // Has to precede LookAtAggregateList, which uses the four lookups without testing that
            // they exist.
            FillAggregateLists();
            probe.emplace(AName);
        }
        if (LookAtAggregateList(*probe, list, AFacts))
            return true;
    }
    return false;
}

void TqvBaseSQLContext::GiveAggregateSpelling(TSQLQualifiedName* AName,
                                              const TAggregateFacts& AFacts) {
    // AssignInPlace may decline by returning false; Assign then does the work. Without a spelling
    // the name stays as written.
    if (AFacts.Spelling != nullptr && !AName->AssignInPlace(AFacts.Spelling))
        AName->Assign(AFacts.Spelling);
}

bool TqvBaseSQLContext::IsNameOfBuiltinFunction(const TSQLQualifiedName* AName) {
    return BuiltinFunctions()->FindByName(AName) >= 0;
}

// The result belongs to the cached list: callers must not free it, nor keep it longer than the
// cache. Null means no such function.
const TSQLQualifiedName* TqvBaseSQLContext::FindBuiltinFunction(const TSQLQualifiedName* AName) {
    const TqvNamesLookup* lookup = BuiltinFunctions();
    const int index = lookup->FindByName(AName);
    return index >= 0 ? lookup->Names()->GetItems(index) : nullptr;
}

void TqvBaseSQLContext::BuiltinFunctionNormalize(TSQLQualifiedName* AName) {
    QV_ASSERT(AName != nullptr);
    const TSQLQualifiedName* builtin = FindBuiltinFunction(AName);
    // Leaves for two reasons: the name is no built-in function and stays untouched, or it has
    // already been rewritten in place.
    if (!builtin || AName->AssignInPlace(builtin))
        return;
    AName->Clear();
    AName->Assign(builtin);
}

// ---- quoting and identifier validity ----

QString TqvBaseSQLContext::QuoteIdentifier(const QString& AText, bool ACaseSensitive) {
    const TqvBaseSyntaxProvider* provider = RequireSyntaxProvider();
    QString text = AText;
    // Quoting fixes the case of a name, so a case-insensitive one is first folded as the dialect
    // folds unquoted names: with upper-case folding, abc becomes "ABC".
    if (!ACaseSensitive && provider->IsIdentifiersCaseSensitive())
        text = provider->IsNonQuotedIdentifiersToUpperCase() ? text.toUpper() : text.toLower();
    const QString quoteEnd = provider->QuoteEnd();
    // A closing quote inside the text is doubled so that it does not end the name early: in
    // brackets, a]b becomes [a]]b]. The opening quote is not doubled.
    if (!quoteEnd.isEmpty())
        text.replace(quoteEnd, quoteEnd + quoteEnd, Qt::CaseSensitive);
    return provider->QuoteBegin() + text + quoteEnd;
}

// Takes no lock itself: ParseAsIdentifier calls it with fIdentifiersLock held, which also covers
// the creation of the pair.
TqvBaseParser* TqvBaseSQLContext::IdentifiersParser() {
    TqvBaseSyntaxProvider* provider = RequireSyntaxProvider();
    // The scanner comes first because the parser is created on a plain pointer to it, and so
    // depends on this scanner staying alive. The two settings are made once, not for each text.
    if (fIdentifiersScanner == nullptr) {
        fIdentifiersScanner = provider->CreateScanner();
        fIdentifiersScanner->SetAllowComments(false);
        fIdentifiersScanner->SetAllowSpaces(false);
    }
    if (fIdentifiersParser == nullptr)
        fIdentifiersParser = provider->CreateParser(fIdentifiersScanner.get(), this);
    return fIdentifiersParser.get();
}

// What this thread learnt needs no lock; the shared answers are asked under it.
bool TqvBaseSQLContext::ParsesAsIdentifier(const QString& AText) {
    bool learnt = false;
    if (fParsedIdentifiers.FindLearnt(AText, learnt)) [[likely]]
        return learnt;
    return FindOrParseAsIdentifier(AText);
}

bool TqvBaseSQLContext::FindOrParseAsIdentifier(const QString& AText) {
    std::optional<bool> known;
    {
        const std::lock_guard answersLock(fParsedIdentifiersLock);
        known = fParsedIdentifiers.Find(AText);
    }
    // The answers lock is already released here. ParseAsIdentifier takes it after
    // fIdentifiersLock, and holding it across the call would reverse that order. Two threads that
    // miss together may both parse the text.
    return known ? *known : ParseAsIdentifier(AText);
}

// In line in both its callers: it is most of what they do.
Q_ALWAYS_INLINE bool TqvBaseSQLContext::PassesPlainNameTests(const TqvBaseSyntaxProvider* AProvider,
                                                             const QString& AText) const {
    const QString quoteBegin = AProvider->QuoteBegin();
    // A dialect without an opening quote gets false for every text. The emptiness test also guards
    // front() and back() below, which need at least one character.
    if (AText.isEmpty() || quoteBegin.isEmpty() || StartsWith(AText, quoteBegin))
        return false;
    // `""` reads as one (empty) quoted name: written as it stands it would name nothing.
    return !qvIsQuoteMark(AText.front()) && !qvIsQuoteMark(AText.back()) &&
           AProvider->IsValidIdentInternal(AText);
}

bool TqvBaseSQLContext::IsValidIdent(const QString& AText) {
    // The provider's test and call out of line only when there is none.
    const TqvBaseSyntaxProvider* provider =
        fSyntaxProvider ? fSyntaxProvider : RequireSyntaxProvider();
    // The parse comes last, so a text that fails the plain tests costs neither a lock nor a parse.
    return PassesPlainNameTests(provider, AText) && ParsesAsIdentifier(AText);
}

bool TqvBaseSQLContext::IsValidIdentReadAlone(const QString& AText) {
    // Never parses and does not demand a provider: true means just that the plain tests passed,
    // and without a provider the answer is false.
    return fSyntaxProvider != nullptr && PassesPlainNameTests(fSyntaxProvider, AText);
}

bool TqvBaseSQLContext::ParseAsIdentifier(const QString& AText) {
    // Held to the end of the method, since all threads share one scanner and one parser, and Init
    // replaces the text being read.
    QMutexLocker lock(&fIdentifiersLock);
    TqvBaseParser* parser = IdentifiersParser();
    bool accepted = false;
    try {
        fIdentifiersScanner->Init(AText);
        // Only the way calculation is run; ParseIdentifier also hands its session the method that
        // builds the token.
        accepted = parser->RunLookahead(
            [parser](TqvWayPointsList& ways) { parser->ParseIdentifierWayCalc(ways); });
    } catch (const std::exception&) {
        // A text the scanner cannot read is no identifier. Not remembered: the failure
        // may have been the machine's (memory), not the text's.
        return false;
    }
    // Still holding the parser: a provider change drops the answers only after this.
    const std::lock_guard answersLock(fParsedIdentifiersLock);
    // Refusals are remembered like acceptances; a text that threw is scanned again when next asked
    // for.
    fParsedIdentifiers.Remember(AText, accepted);
    return accepted;
}

// ---- splitting full names ----

std::unique_ptr<TastToken>
TqvBaseSQLContext::ExtractNameFromFullName(const TSQLQualifiedName* AName) {
    // The first test covers null, the second a name that has only a database link, and both must
    // precede the read of part 0.
    if (IsQualifiedNameEmpty(AName) || AName->Count() == 0 || AName->GetItems(0)->IsEmpty())
        return nullptr;
    // The caller owns the copy, which is made in the context of the name itself, not in the one
    // this method is called on.
    return AName->GetItems(0)->Clone(AName->SQLContext());
}

std::unique_ptr<TastToken>
TqvBaseSQLContext::ExtractSchemaFromFullName(const TSQLQualifiedName* AName) {
    if (AName == nullptr)
        return nullptr;
    // The name's own context supplies the dialect, so null has to be ruled out before this line.
    const TqvBaseSyntaxProvider* provider = AName->SQLContext()->RequireSyntaxProvider();
    // Parts count from the object outwards: in db.sch.tab, part 0 is tab and part 1 is sch. Where
    // the dialect has no schemas, part 1 is not one, and ExtractDatabaseFromFullName keeps it.
    if (IsQualifiedNameEmpty(AName) || !provider->IsSupportSchemas() || AName->Count() < 2 ||
        AName->GetItems(1)->IsEmpty())
        return nullptr;
    return AName->GetItems(1)->Clone(AName->SQLContext());
}

std::unique_ptr<TSQLQualifiedName>
TqvBaseSQLContext::ExtractDatabaseFromFullName(const TSQLQualifiedName* AName) {
    if (AName == nullptr)
        return nullptr;
    const TqvBaseSyntaxProvider* provider = AName->SQLContext()->RequireSyntaxProvider();
    if (IsQualifiedNameEmpty(AName))
        return nullptr;
    // Names are removed from a copy, so AName stays whole. With schemas, db.sch.tab loses tab,
    // then sch, and leaves db; without them, db.tab loses tab alone.
    std::unique_ptr<TSQLQualifiedName> database = AName->Clone(AName->SQLContext());
    if (database->Count() > 0)
        database->RemoveLastName();
    if (provider->IsSupportSchemas() && database->Count() > 0)
        database->RemoveLastName();
    // A database link by itself is still a result: only when neither parts nor link remain is
    // there no database.
    if (database->Count() == 0 && database->DBLink() == nullptr)
        return nullptr;
    return database;
}

// ---- text forms of the splitting operations ----

namespace {

QString TokenText(TastToken* AToken, TSQLBuilderFast* ABuilder) {
    // A missing token becomes a null string, so the text forms need no test of their own for a
    // missing part.
    return AToken ? AToken->SimpleSQL(ABuilder) : QString();
}

} // namespace

QString TqvBaseSQLContext::ExtractNameFromFullName(const QString& AName) {
    const std::unique_ptr<TSQLQualifiedName> name = ParseQualifiedNameQuoteIfNeed(AName);
    // The extracted token is a temporary that lives to the end of the full expression, long enough
    // for TokenText to read it through the plain pointer.
    return name ? TokenText(ExtractNameFromFullName(name.get()).get(), SQLBuilderExpression())
                : QString();
}

QString TqvBaseSQLContext::ExtractSchemaFromFullName(const QString& AName) {
    const std::unique_ptr<TSQLQualifiedName> name = ParseQualifiedNameQuoteIfNeed(AName);
    // Text that cannot be parsed and a name without a schema both give an empty string; callers
    // that must tell them apart need the overload taking a parsed name.
    return name ? TokenText(ExtractSchemaFromFullName(name.get()).get(), SQLBuilderExpression())
                : QString();
}

QString TqvBaseSQLContext::ExtractDatabaseFromFullName(const QString& AName) {
    const std::unique_ptr<TSQLQualifiedName> name = ParseQualifiedNameQuoteIfNeed(AName);
    if (!name)
        return QString();
    const std::unique_ptr<TSQLQualifiedName> database = ExtractDatabaseFromFullName(name.get());
    // Written as a qualified name rather than through TokenText, because what remains may have
    // several parts or a link.
    return database ? database->QualifiedName() : QString();
}
