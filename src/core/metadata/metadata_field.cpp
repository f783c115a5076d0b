/*
 * Implements the description of a column and the list that holds such columns under a metadata
 * object. A field keeps its name as a qualified name, beside type, size, flags, descriptions, an
 * optional alternative name and an expression stored both as text and as a syntax tree. Setters
 * report their own change, while larger copies run inside an update bracket. The list makes its
 * fields through a factory handed to its base, fills them from tokens, text or platform columns,
 * and finds them by names compared through the SQL context, or by upper-cased text when there is
 * no syntax provider.
 */
#include "core/metadata/metadata_field.h"

#include "core/foundation/helpers.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/shared_field_copies.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/data/field.h"
#include "platform/runtime/exceptions.h"

// ---- TqvMetadataField ----

QV_METADATA_CLASS_IMPL(TqvMetadataField, TqvMetadataFieldsList)

TqvMetadataField::TqvMetadataField(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext)
    : TqvMetadataCollectionItemBase(AParent, ASQLContext) {
    // FieldsList casts the collection without a check and relies on this condition. A null parent
    // is allowed: SharedCopy creates such free-standing fields.
    QV_ASSERT(AParent == nullptr || dynamic_cast<TqvMetadataFieldsList*>(AParent) != nullptr);
    fName = TSQLQualifiedName::Create(ASQLContext);
}

TqvMetadataField::~TqvMetadataField() = default;

TqvMetadataFieldsList* TqvMetadataField::FieldsList() const {
    return static_cast<TqvMetadataFieldsList*>(Collection());
}

void TqvMetadataField::SetName(const TSQLQualifiedName* AValue) {
    QV_ASSERT(AValue != nullptr);
    if (AValue == fName.get())
        return;
    fName->Assign(AValue);
    NotifyUpdated();
}

void TqvMetadataField::SetNameToken(const TastToken* AToken) {
    QV_ASSERT(AToken != nullptr);
    // Cloned before the name is cleared, because the token may be a part of this very name.
    auto part = AToken->Clone(SQLContext());
    fName->Clear();
    fName->AddName(std::move(part));
    NotifyUpdated();
}

void TqvMetadataField::SetNameStr(const QString& AValue) {
    if (AValue == NameStr())
        return;
    if (AValue.isEmpty())
        fName->Clear();
    else
        fName->Assign(qvParseMetadataName(SQLContext(), AValue).get());
    NotifyUpdated();
}

void TqvMetadataField::SetNameAlias(const TSQLAliasExpression* AAlias) {
    QV_ASSERT(AAlias != nullptr);
    qvInUpdateBracket(*this, [&] {
        fName->Clear();
        // Reported here because both later ways out can be silent: a missing alias returns at
        // once, and SetNameStr returns early when the alias text is empty, as the name was just
        // cleared.
        NotifyUpdated();
        const TastToken* alias = AAlias->Alias();
        if (!alias)
            return;
        // An identifier is cloned whole and keeps its case rule; another token, such as a string,
        // gives only its text, which is parsed as a name.
        if (dynamic_cast<const TastTokenIdentifier*>(alias))
            SetNameToken(alias);
        else
            SetNameStr(alias->Token());
    });
}

// The text is parsed before anything is stored, so text that does not parse throws and leaves the
// former expression and its tree together. Empty text is valid and leaves no tree.
void TqvMetadataField::SetExpression(const QString& AValue) {
    if (AValue == fExpression)
        return;
    std::unique_ptr<TSQLExpressionItem> tree;
    if (!AValue.isEmpty()) {
        QStringList errors;
        tree = SQLContext()->ParseExpression(AValue, &errors);
        if (!tree)
            throw EqvException(errors.join(QLatin1Char('\n')).trimmed());
    }
    fExpression = AValue;
    fExpressionAST = std::move(tree);
    MarkChanged();
}

void TqvMetadataField::SetFieldTypeName(const QString& AValue) {
    fFieldTypeName = AValue;
    MarkChanged();
}

void TqvMetadataField::SetFieldType(TFieldType AValue) {
    fFieldType = AValue;
    MarkChanged();
}

void TqvMetadataField::SetSize(int AValue) {
    fSize = AValue;
    MarkChanged();
}

void TqvMetadataField::SetPrecision(int AValue) {
    fPrecision = AValue;
    MarkChanged();
}

void TqvMetadataField::SetScale(int AValue) {
    fScale = AValue;
    MarkChanged();
}

void TqvMetadataField::SetPrimaryKey(bool AValue) {
    fPrimaryKey = AValue;
    MarkChanged();
}

void TqvMetadataField::SetNullable(bool AValue) {
    fNullable = AValue;
    MarkChanged();
}

void TqvMetadataField::SetReadOnly(bool AValue) {
    fReadOnly = AValue;
    MarkChanged();
}

void TqvMetadataField::SetShortDescription(const QString& AValue) {
    fShortDescription = AValue;
    MarkChanged();
}

void TqvMetadataField::SetLongDescription(const QString& AValue) {
    fLongDescription = AValue;
    MarkChanged();
}

// Writes the type as in a declaration. With precision 10 and scale 2 a variable-precision type
// DECIMAL gives DECIMAL(10,2), with scale 0 DECIMAL(10). Otherwise the size counts: VARCHAR with
// size 20 gives VARCHAR(20), while size 0 or a fixed-size type gives the bare name.
QString TqvMetadataField::GetFieldTypeNameAndSize() const {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    const QString& name = fFieldTypeName;
    if (fPrecision != 0 && provider && provider->IsVariablePrecisionType(name)) {
        if (fScale != 0)
            return QStringLiteral("%1(%2,%3)").arg(name).arg(fPrecision).arg(fScale);
        return QStringLiteral("%1(%2)").arg(name).arg(fPrecision);
    }
    if (fSize == 0 || name.isEmpty() || (provider && provider->IsFixedSizeType(name)))
        return name;
    return QStringLiteral("%1(%2)").arg(name).arg(fSize);
}

namespace {

// Creates the owned statistics collection when it is missing.
template <class T>
T* Prepared(std::unique_ptr<T>& AOwn, TqvBaseSQLContext* ASQLContext) {
    if (!AOwn)
        AOwn = std::make_unique<T>(ASQLContext);
    return AOwn.get();
}

// Null frees the owned collection; another one is copied into it.
template <class T>
void CopyOrFree(std::unique_ptr<T>& AOwn, const T* AValue, TqvBaseSQLContext* ASQLContext) {
    if (AValue == AOwn.get())
        return;
    if (AValue)
        Prepared(AOwn, ASQLContext)->Assign(AValue);
    else
        AOwn.reset();
}

} // namespace

void TqvMetadataField::SetUsedDatabaseObjects(const TqvStatsObjects* AValue) {
    CopyOrFree(fUsedDatabaseObjects, AValue, SQLContext());
    MarkChanged();
}

void TqvMetadataField::SetUsedDatabaseObjectColumns(const TqvStatsColumns* AValue) {
    CopyOrFree(fUsedDatabaseObjectColumns, AValue, SQLContext());
    MarkChanged();
}

void TqvMetadataField::PrepareStatsCollections() {
    Prepared(fUsedDatabaseObjects, SQLContext());
    Prepared(fUsedDatabaseObjectColumns, SQLContext());
    MarkChanged();
}

QString TqvMetadataField::NameStr() const {
    return fName->QualifiedName();
}

QString TqvMetadataField::NameStrNotQuoted() const {
    return fName->QualifiedNameWithoutQuotes();
}

// The identifier is created on the first write, so the getters treat a missing one as an empty,
// case-insensitive name. Setting just the case flag creates it with an empty token.
TastTokenIdentifier* TqvMetadataField::OwnAltNameId() {
    if (!fAltNameId)
        fAltNameId = TastTokenIdentifier::Create(SQLContext(), QString(), false);
    return fAltNameId.get();
}

QString TqvMetadataField::AltName() const {
    return fAltNameId ? fAltNameId->Token() : QString();
}

void TqvMetadataField::SetAltName(const QString& AValue) {
    OwnAltNameId()->SetToken(AValue);
    MarkChanged();
}

bool TqvMetadataField::AltNameCaseSensitive() const {
    return fAltNameId && fAltNameId->CaseSensitive();
}

void TqvMetadataField::SetAltNameCaseSensitive(bool AValue) {
    OwnAltNameId()->SetCaseSensitive(AValue);
    MarkChanged();
}

// A source of another class passes on only what the base copies. The expression tree is cloned
// into this field's context along with the text, so the text is not parsed again under what may be
// another dialect.
void TqvMetadataField::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        TqvMetadataCollectionItemBase::Assign(ASource);
        const auto* source = dynamic_cast<const TqvMetadataField*>(ASource);
        if (!source)
            return;
        SetUsedDatabaseObjects(source->fUsedDatabaseObjects.get());
        SetUsedDatabaseObjectColumns(source->fUsedDatabaseObjectColumns.get());
        fName->Assign(source->fName.get());
        fFieldTypeName = source->fFieldTypeName;
        fFieldType = source->fFieldType;
        fSize = source->fSize;
        fPrecision = source->fPrecision;
        fScale = source->fScale;
        fPrimaryKey = source->fPrimaryKey;
        fNullable = source->fNullable;
        fReadOnly = source->fReadOnly;
        fShortDescription = source->fShortDescription;
        fLongDescription = source->fLongDescription;
        if (source->fAltNameId)
            OwnAltNameId()->Assign(source->fAltNameId.get());
        else
            fAltNameId.reset();
        fExpression = source->fExpression;
        fExpressionAST.reset();
        if (source->fExpressionAST)
            fExpressionAST = source->fExpressionAST->Clone(SQLContext());
        NotifyUpdated();
    });
}

std::shared_ptr<const TqvMetadataField>
TqvMetadataField::SharedCopy(TqvBaseSQLContext* ASQLContext) const {
    QV_ASSERT(ASQLContext != nullptr);
    // A field inside a list goes through the shared copies of the target context; the result is
    // const because several holders may use it.
    if (FieldsList())
        return ASQLContext->SharedFieldCopies().CopyOf(this);
    // Without a list no stamp tells a later change, so the copy is not shared.
    std::shared_ptr<TqvMetadataField> fresh = Create(nullptr, ASQLContext);
    fresh->Assign(this);
    return fresh;
}

std::shared_ptr<const TqvMetadataField> qvFieldCopyIn(std::shared_ptr<const TqvMetadataField> ACopy,
                                                      TqvBaseSQLContext* AContext) {
    if (!ACopy || ACopy->SQLContext() == AContext)
        return ACopy;
    return ACopy->SharedCopy(AContext);
}

// A platform column name is one part, compared by the dialect's case rule.
void TqvMetadataField::SetNameFromPlatform(const QString& AName) {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // The text goes in as one part without parsing, so a column called "a.b" does not become two
    // parts. Reporting is left to the callers, which do it once after their members are set.
    fName->Clear();
    fName->AddName(AName, provider && provider->IsIdentifiersCaseSensitive());
}

// Type name, precision, scale and descriptions are not touched here and keep the values they had;
// AssignFieldDef differs in that it takes the precision as well.
void TqvMetadataField::AssignField(const TqvField* ASource) {
    QV_ASSERT(ASource != nullptr);
    qvInUpdateBracket(*this, [&] {
        SetNameFromPlatform(ASource->FieldName());
        fFieldType = ASource->DataType();
        fSize = ASource->Size();
        fNullable = !ASource->Def().Required;
        // A dataset column of this platform carries no read-only flag of its own.
        fReadOnly = false;
        NotifyUpdated();
    });
}

void TqvMetadataField::AssignFieldDef(const TqvFieldDef& ASource) {
    qvInUpdateBracket(*this, [&] {
        SetNameFromPlatform(ASource.Name);
        fFieldType = ASource.DataType;
        fSize = ASource.Size;
        fPrecision = ASource.Precision;
        fNullable = !ASource.Required;
        fReadOnly = false;
        NotifyUpdated();
    });
}

// ---- TqvMetadataFieldsList ----

namespace {

// Given to the collection base as its item factory; since it makes TqvMetadataField items, the
// casts in GetItems, Add and Insert hold.
std::unique_ptr<TqvMetadataCollectionItemBase> NewField(TqvMetadataCollectionBase* AParent,
                                                        TqvBaseSQLContext* ASQLContext) {
    return TqvMetadataField::Create(static_cast<TqvMetadataFieldsList*>(AParent), ASQLContext);
}

// The part of a one-part name, else null.
const TastToken* SinglePart(const TqvMetadataField* AField) {
    return AField->Name()->Count() == 1 ? AField->Name()->GetItems(0) : nullptr;
}

} // namespace

QV_METADATA_CLASS_IMPL(TqvMetadataFieldsList, TqvMetadataObject)

TqvMetadataFieldsList::TqvMetadataFieldsList(TqvMetadataBase* AParent,
                                             TqvBaseSQLContext* ASQLContext)
    : TqvMetadataCollectionBase(AParent, ASQLContext, NewField) {
    QV_ASSERT(AParent == nullptr || dynamic_cast<TqvMetadataObject*>(AParent) != nullptr);
}

TqvMetadataObject* TqvMetadataFieldsList::MetadataObject() const {
    return static_cast<TqvMetadataObject*>(Parent());
}

TqvMetadataField* TqvMetadataFieldsList::GetItems(int AIndex) const {
    return static_cast<TqvMetadataField*>(TqvMetadataCollectionBase::GetItems(AIndex));
}

TqvMetadataField* TqvMetadataFieldsList::Add() {
    // Adding a field, through any of the AddField overloads too, counts the list as loaded;
    // SetLoaded(false) takes that back.
    fLoaded = true;
    return static_cast<TqvMetadataField*>(TqvMetadataCollectionBase::Add());
}

TqvMetadataField* TqvMetadataFieldsList::Insert(int AIndex) {
    fLoaded = true;
    return static_cast<TqvMetadataField*>(TqvMetadataCollectionBase::Insert(AIndex));
}

void TqvMetadataFieldsList::SetLoaded(bool AValue) {
    fLoaded = AValue;
    MarkChanged();
}

int TqvMetadataFieldsList::IndexOf(const TqvMetadataField* AField) const {
    return TqvMetadataCollectionBase::IndexOf(AField);
}

// The new field is filled inside its own bracket nested in the list's, so its eight setters form
// one update. AName must not be null: SetName asserts it.
TqvMetadataField* TqvMetadataFieldsList::AddField(const TSQLQualifiedName* AName,
                                                  TFieldType AFieldType, int ASize, bool ANullable,
                                                  bool AReadOnly, const QString& AShortDescription,
                                                  const QString& ALongDescription,
                                                  const QString& AAltName) {
    TqvMetadataField* field = nullptr;
    qvInUpdateBracket(*this, [&] {
        field = Add();
        qvInUpdateBracket(*field, [&] {
            field->SetName(AName);
            field->SetFieldType(AFieldType);
            field->SetSize(ASize);
            field->SetNullable(ANullable);
            field->SetReadOnly(AReadOnly);
            field->SetShortDescription(AShortDescription);
            field->SetLongDescription(ALongDescription);
            field->SetAltName(AAltName);
        });
    });
    return field;
}

// The kind of token decides the name: an identifier is cloned and keeps its case rule, a string
// literal such as 'Total' is added without its quotes, and another token by its text; the last two
// are case-insensitive. The field starts with unknown type, size 0 and nullable.
TqvMetadataField* TqvMetadataFieldsList::AddField(const TastToken* AToken) {
    QV_ASSERT(AToken != nullptr);
    auto name = TSQLQualifiedName::Create(SQLContext());
    if (const auto* identifier = dynamic_cast<const TastTokenIdentifier*>(AToken))
        name->AddName(identifier->Clone(SQLContext()));
    else if (dynamic_cast<const TastTokenString*>(AToken))
        name->AddName(UnquoteStringLiteral(AToken->Token()), false);
    else
        name->AddName(AToken->Token(), false);
    return AddField(name.get(), ftUnknown, 0, true, false, QString(), QString(), QString());
}

TqvMetadataField* TqvMetadataFieldsList::AddField(const QString& AName) {
    const auto name = qvParseMetadataName(SQLContext(), AName);
    return AddField(name.get(), ftUnknown, 0, true, false, QString(), QString(), QString());
}

TqvMetadataField* TqvMetadataFieldsList::AddField(const TqvField* AField) {
    TqvMetadataField* field = nullptr;
    qvInUpdateBracket(*this, [&] {
        field = Add();
        field->AssignField(AField);
    });
    return field;
}

TqvMetadataField* TqvMetadataFieldsList::AddField(const TqvFieldDef& AFieldDef) {
    TqvMetadataField* field = nullptr;
    qvInUpdateBracket(*this, [&] {
        field = Add();
        field->AssignFieldDef(AFieldDef);
    });
    return field;
}

// Gives the first match or -1. Fields whose name has no part or several are passed over, so a
// token c does not find a field named t.c.
int TqvMetadataFieldsList::FindFieldByName(const TastToken* AToken) const {
    QV_ASSERT(AToken != nullptr);
    for (int i = 0; i < Count(); ++i) {
        const TastToken* part = SinglePart(GetItems(i));
        if (part && SQLContext()->CompareTokens(part, AToken) == 0)
            return i;
    }
    return -1;
}

int TqvMetadataFieldsList::FindFieldByName(const QString& AName) const {
    QV_ASSERT(!AName.isEmpty());
    // With a provider the text is parsed and compared as a qualified name, under the dialect's
    // rules; text that gives no name is reported as not found.
    if (SQLContext()->SyntaxProvider()) {
        const auto name = SQLContext()->ParseQualifiedNameQuoteIfNeed(AName);
        return name ? FindFieldByName(name.get()) : -1;
    }
    // Without a dialect, case is ignored: id finds ID. Only one-part names take part here.
    const QString upper = AName.toUpper();
    for (int i = 0; i < Count(); ++i) {
        const TastToken* part = SinglePart(GetItems(i));
        if (part && part->Token().toUpper() == upper)
            return i;
    }
    return -1;
}

int TqvMetadataFieldsList::FindFieldByName(const TSQLQualifiedName* AName) const {
    QV_ASSERT(AName != nullptr);
    for (int i = 0; i < Count(); ++i)
        if (SQLContext()->IsQualifiedNamesEqual(GetItems(i)->Name(), AName))
            return i;
    return -1;
}

int TqvMetadataFieldsList::FindFieldByName(const TastTokenIdentifier* AIdentifier) const {
    QV_ASSERT(AIdentifier != nullptr);
    for (int i = 0; i < Count(); ++i) {
        // The cast turns both a null part and a part that is no identifier into null, so one test
        // skips them all.
        const auto* part = dynamic_cast<const TastTokenIdentifier*>(SinglePart(GetItems(i)));
        if (part && SQLContext()->IsIdentifiersEqual(part, AIdentifier))
            return i;
    }
    return -1;
}

// Moves keys forward in the order met, which keeps both the keys and the other fields in their own
// order: A, K1, B, K2 becomes K1, A, B, K2 and then K1, K2, A, B. A moved field comes from
// position i, so the fields still to be scanned do not shift.
void TqvMetadataFieldsList::MovePrimaryKeysToBegin() {
    qvInUpdateBracket(*this, [&] {
        int front = 0;
        for (int i = 0; i < Count(); ++i)
            if (GetItems(i)->PrimaryKey())
                Move(i, front++);
    });
}

// Puts the fields named in the sample first, in its order, and leaves the others behind them in
// theirs. With A, B, C and the sample C, X, A, field C moves from 2 to 0, X gives -1 and is passed
// over, and A is found at 1 and stays, which ends in C, A, B.
void TqvMetadataFieldsList::SortBySample(const TqvMetadataFieldsList* ASample) {
    QV_ASSERT(ASample != nullptr);
    qvInUpdateBracket(*this, [&] {
        int front = 0;
        for (int i = 0; i < ASample->Count(); ++i) {
            const int index = FindFieldByName(ASample->GetItems(i)->Name());
            // A field matched before already stands at the front.
            if (index >= front)
                Move(index, front++);
        }
    });
}

void TqvMetadataFieldsList::Assign(const TqvPersistent* ASource) {
    if (ASource == this)
        return;
    qvInUpdateBracket(*this, [&] {
        TqvMetadataCollectionBase::Assign(ASource);
        // Set after the base has copied the items, so the source's flag has the last word,
        // whatever the copying did to it. A source of another class leaves the flag alone.
        if (const auto* source = dynamic_cast<const TqvMetadataFieldsList*>(ASource))
            fLoaded = source->fLoaded;
        NotifyUpdated();
    });
}

QString TqvMetadataFieldsList::GetXMLItemName() const {
    return QStringLiteral("field");
}
