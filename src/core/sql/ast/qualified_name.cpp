#include "core/sql/ast/qualified_name.h"

#include "core/metadata/metadata_container.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <algorithm>

QV_AST_CLASS_IMPL(TSQLQualifiedName, TastTokenList)
QV_AST_CLASS_IMPL(TSQLDatabaseObject, TSQLQualifiedName)

namespace {

const char* const kDBLinkElement = "dblink";
const QString kItemElement = QStringLiteral("item");
const QString kDot = QStringLiteral(".");

// The class record of identifiers, which nearly every part of a name is: a part of
// that very class is told without walking the class records.
const TastClassInfo* IdentifierClass() {
    return TastTokenIdentifier::StaticClassInfo();
}

// Whether APart is an identifier that may write itself at once: the builder makes no
// per-node calls and no extender writes it.
bool WritesItselfAtOnce(const TastNode* APart, const TSQLBuilder* ABuilder) {
    return APart && !ABuilder->CallsNodeHooks() && APart->ClassInfo() == IdentifierClass() &&
           !APart->Extender();
}

// Writes APart when it may write itself at once; false for any other part.
bool BuildPlainIdentifier(TastNode* APart, TSQLBuilder* ABuilder,
                          const TSQLBuilderSelectFormat* AFormat) {
    if (!WritesItselfAtOnce(APart, ABuilder))
        return false;
    static_cast<TastTokenIdentifier*>(APart)->BuildIdentifier(ABuilder, AFormat,
                                                              ABuilder->QuoteIdentifiers());
    return true;
}

// BuildSQLChild of a part.
void BuildPart(TastNode* AOwner, TastToken* APart, TSQLBuilder* ABuilder,
               const TSQLBuilderSelectFormat* AFormat) {
    if (!BuildPlainIdentifier(APart, ABuilder, AFormat))
        AOwner->BuildSQLChild(APart, ABuilder, AFormat, false);
}

// A word the scanner reads with a colon directly after it as one token (db:), keyword or
// not: a letter or "_" first, then letters, digits, "_" and "$".
bool IsPlainWord(const QString& AText) {
    if (AText.isEmpty() || !(AText.front().isLetter() || AText.front() == u'_'))
        return false;
    return std::all_of(AText.begin(), AText.end(),
                       [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; });
}

// A database part followed by a separator of its own (db:tab) is read only as a bare word
// joined to that separator: quoted, or in quotes because it is a keyword ("to":), it would
// not read back. A part that is no such word is written as any other part.
void BuildDatabaseBeforeOwnSeparator(TastNode* AOwner, TastToken* APart, TSQLBuilder* ABuilder,
                                     const TSQLBuilderSelectFormat* AFormat) {
    if (WritesItselfAtOnce(APart, ABuilder) && IsPlainWord(APart->Token()))
        ABuilder->WriteIdentifier(APart->Token());
    else
        BuildPart(AOwner, APart, ABuilder, AFormat);
}

} // namespace

bool qvIsQualifiedNameEmpty(const TSQLQualifiedName* AName) {
    return !AName || (AName->Count() == 0 && qvIsQualifiedNameEmpty(AName->DBLink()));
}

// ---- TSQLQualifiedName: parts ----

void TSQLQualifiedName::AddName(const QString& AText, bool ACaseSensitive) {
    Insert(0, TastTokenIdentifier::Create(SQLContext(), AText, ACaseSensitive));
}

void TSQLQualifiedName::AddName(std::unique_ptr<TastToken> AToken) {
    QV_ASSERT(AToken != nullptr);
    InsertFirst(std::move(AToken));
}

void TSQLQualifiedName::AddName(const TSQLQualifiedName* AName) {
    QV_ASSERT(AName != nullptr);
    for (int i = AName->Count() - 1; i >= 0; --i)
        Insert(0, AName->GetItems(i)->Clone(SQLContext()));
}

void TSQLQualifiedName::AddName(const QString& AText) {
    QV_ASSERT(SQLContext()->SyntaxProvider() != nullptr);
    Insert(0, TastTokenIdentifier::Create(SQLContext(), AText));
}

void TSQLQualifiedName::AddPrefix(const QString& AText) {
    QV_ASSERT(SQLContext()->SyntaxProvider() != nullptr);
    Add(TastTokenIdentifier::Create(SQLContext(), AText));
}

void TSQLQualifiedName::AddPrefix(const QString& AText, bool ACaseSensitive) {
    Add(TastTokenIdentifier::Create(SQLContext(), AText, ACaseSensitive));
}

void TSQLQualifiedName::AddPrefix(std::unique_ptr<TastToken> AToken) {
    QV_ASSERT(AToken != nullptr);
    Add(std::move(AToken));
}

void TSQLQualifiedName::AddPrefix(const TSQLQualifiedName* AName) {
    QV_ASSERT(AName != nullptr);
    // Clone first: AName may be this very name.
    std::vector<std::unique_ptr<TastToken>> parts;
    for (int i = 0; i < AName->Count(); ++i)
        parts.push_back(AName->GetItems(i)->Clone(SQLContext()));
    for (std::unique_ptr<TastToken>& part : parts)
        Add(std::move(part));
}

void TSQLQualifiedName::Clear() {
    TastTokenList::Clear();
    fDBLink.reset();
}

namespace {

// A node whose copy would carry nothing but its fields and values: no data, no statistics.
bool HoldsNoExtras(const TastNodeBase* ANode) {
    return ANode->Data() == nullptr && ANode->UsedDatabaseObjects() == nullptr &&
           ANode->UsedDatabaseObjectColumns() == nullptr;
}

// A part that a copy of the other may replace in place: both identifiers without extras.
bool IsPlainIdentifierPart(const TastNode* APart) {
    return APart != nullptr && APart->ClassInfo() == IdentifierClass() && HoldsNoExtras(APart);
}

// Whether every declared child field of the node is empty: a generic copy between two
// such nodes of one class changes no field.
bool HoldsNoChildren(const TastNodeBase* ANode) {
    const TastNodeFields fields = ANode->ASTFieldsList();
    for (int i = 0; i < fields.Count(); ++i)
        if (fields.FieldInRange(i)->Node() != nullptr)
            return false;
    return true;
}

// The same for a name and every part of it.
bool HoldsNoChildrenInNameOrParts(const TSQLQualifiedName* AName) {
    if (!HoldsNoChildren(AName))
        return false;
    for (int i = 0; i < AName->Count(); ++i)
        if (!HoldsNoChildren(AName->TastNodeWithList::GetItems(i)))
            return false;
    return true;
}

} // namespace

bool TSQLQualifiedName::AssignInPlace(const TSQLQualifiedName* ASource) {
    QV_ASSERT(ASource != nullptr);
    const TastClassInfo* nameClass = StaticClassInfo();
    if (ASource == this || ClassInfo() != nameClass || ASource->ClassInfo() != nameClass ||
        Count() != ASource->Count() || fDBLink || ASource->fDBLink || !HoldsNoExtras(this) ||
        !HoldsNoExtras(ASource))
        return false;
    for (int i = 0; i < Count(); ++i)
        if (!IsPlainIdentifierPart(TastNodeWithList::GetItems(i)) ||
            !IsPlainIdentifierPart(ASource->TastNodeWithList::GetItems(i)))
            return false;
    if (HoldsNoChildrenInNameOrParts(this) && HoldsNoChildrenInNameOrParts(ASource)) {
        // The usual case (a name respelt as a list spells it): the generic copy would
        // change nothing but the parts' values.
        for (int i = 0; i < Count(); ++i)
            static_cast<TastTokenIdentifier*>(GetItems(i))
                ->AssignValuesOf(*static_cast<const TastTokenIdentifier*>(ASource->GetItems(i)));
        return true;
    }
    // The name's own fields and values, as Assign copies them, then each part's.
    TastNode::ConditionalAssign(ASource, nullptr, nullptr);
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->ConditionalAssign(ASource->GetItems(i), nullptr, nullptr);
    return true;
}

void TSQLQualifiedName::RemoveLastName() {
    QV_ASSERT(Count() > 0);
    Delete(0);
}

void TSQLQualifiedName::RemoveFirstPrefix() {
    QV_ASSERT(Count() > 0);
    Delete(Count() - 1);
}

std::unique_ptr<TastToken> TSQLQualifiedName::ExtractName() {
    QV_ASSERT(Count() > 0);
    return qvAstDowncast<TastToken>(Extract(0));
}

std::unique_ptr<TastToken> TSQLQualifiedName::ExtractPrefix() {
    QV_ASSERT(Count() > 0);
    return qvAstDowncast<TastToken>(Extract(Count() - 1));
}

bool TSQLQualifiedName::StartsWith(const TSQLQualifiedName* AName) const {
    QV_ASSERT(SQLContext()->SyntaxProvider() != nullptr);
    QV_ASSERT(AName != nullptr);
    if (AName->Count() > Count())
        return false;
    for (int i = 1; i <= AName->Count(); ++i)
        if (SQLContext()->CompareTokens(GetItems(Count() - i),
                                        AName->GetItems(AName->Count() - i)) != 0)
            return false;
    return true;
}

std::unique_ptr<TSQLQualifiedName> TSQLQualifiedName::GetNameWithoutNames(int N) const {
    QV_ASSERT(N >= 0 && N <= Count());
    std::unique_ptr<TSQLQualifiedName> name = Clone(SQLContext());
    for (int i = 0; i < N; ++i)
        name->RemoveLastName();
    return name;
}

std::unique_ptr<TSQLQualifiedName> TSQLQualifiedName::GetNameWithoutPrefixes(int N) const {
    QV_ASSERT(N >= 0 && N <= Count());
    std::unique_ptr<TSQLQualifiedName> name = Clone(SQLContext());
    for (int i = 0; i < N; ++i)
        name->RemoveFirstPrefix();
    return name;
}

void TSQLQualifiedName::GetAllTokensToCompare(std::vector<TastToken*>& AList) const {
    GetTokensToCompare(AList);
}

TastToken* TSQLQualifiedName::PartAt(int AIndex) const {
    TastNode* part = TastNodeWithList::GetItems(AIndex);
    if (!part)
        return nullptr;
    const TastClassInfo* partClass = part->ClassInfo();
    if (partClass != IdentifierClass() && !qvAstIsA<TastToken>(part))
        qvAstRaiseWrongClass(TastToken::StaticClassInfo(), partClass);
    return static_cast<TastToken*>(part);
}

// ---- TSQLQualifiedName: text forms ----

QString TSQLQualifiedName::SimpleText(TSQLBuilderFast* ABuilder) const {
    // Writing does not change the name; the node interface is not const-qualified.
    return const_cast<TSQLQualifiedName*>(this)->SimpleSQL(ABuilder);
}

QString TSQLQualifiedName::QualifiedName() const {
    return SimpleText(SQLContext()->SQLBuilderExpression());
}

void TSQLQualifiedName::SetQualifiedName(const QString& AText) {
    QV_ASSERT(SQLContext()->SyntaxProvider() != nullptr);
    if (AText.isEmpty()) {
        Clear();
        return;
    }
    const std::unique_ptr<TSQLQualifiedName> parsed =
        SQLContext()->ParseQualifiedNameQuoteIfNeed(AText);
    if (!parsed)
        throw EqvException(qvAstMessage(kqvQBBadObjectName));
    Clear();
    Assign(parsed.get());
}

QString TSQLQualifiedName::QualifiedNameWithQuotes() const {
    return SimpleText(SQLContext()->SQLBuilderExpressionQuoted());
}

QString TSQLQualifiedName::QualifiedNameWithoutQuotes() const {
    return SimpleText(SQLContext()->SQLBuilderExpressionNonQuoted());
}

QString TSQLQualifiedName::QualifiedNameForServer() const {
    return SimpleText(SQLContext()->SQLBuilderExpressionForServer());
}

QString TSQLQualifiedName::NonQualifiedNameNames() const {
    auto* self = const_cast<TSQLQualifiedName*>(this);
    return qvBuildText(SQLContext()->SQLBuilderExpression(),
                       [self](TSQLBuilder* AUsed, const TSQLBuilderSelectFormat* AFormat) {
                           self->BuildNonQualifiedNameNames(AUsed, AFormat);
                       });
}

// ---- TSQLQualifiedName: SQL ----

void TSQLQualifiedName::BuildSQLDirect(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    BuildQualifiedName(ABuilder, AFormat);
}

void TSQLQualifiedName::BuildQualifiedName(TSQLBuilder* ABuilder,
                                           const TSQLBuilderSelectFormat* AFormat) {
    BuildQualifiedNameNames(ABuilder, AFormat);
    BuildQualifiedNameDBLink(ABuilder, AFormat);
}

void TSQLQualifiedName::BuildQualifiedNameNames(TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    BuildNonQualifiedNameNames(ABuilder, AFormat);
}

void TSQLQualifiedName::BuildNonQualifiedNameNames(TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    BuildPartsDownTo(0, ABuilder, AFormat);
}

void TSQLQualifiedName::BuildPartsDownTo(int ALast, TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat) {
    for (int i = Count() - 1; i >= ALast; --i) {
        // PartAt's class test only for a part that is no plain identifier
        if (!BuildPlainIdentifier(TastNodeWithList::GetItems(i), ABuilder, AFormat))
            BuildSQLChild(PartAt(i), ABuilder, AFormat, false);
        if (i > ALast)
            ABuilder->WriteSymbol(kDot);
    }
}

bool TSQLQualifiedName::BuildColumnWithDatabaseParts(TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    const int database = Count() - 1;
    const int owner = database - 1;
    const bool withDatabase = Count() == kDatabaseOwnerObjectColumn ||
                              (Count() == kDatabaseOwnerObject && PartAt(owner)->Token().isEmpty());
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (!withDatabase || !provider ||
        provider->GetDatabaseNameSeparator() == provider->GetObjectNameSeparator())
        return false;
    BuildDatabaseBeforeOwnSeparator(this, PartAt(database), ABuilder, AFormat);
    ABuilder->WriteSymbol(provider->GetDatabaseNameSeparator());
    if (!PartAt(owner)->Token().isEmpty()) {
        BuildPart(this, PartAt(owner), ABuilder, AFormat);
        ABuilder->WriteSymbol(kDot);
    }
    for (int i = owner - 1; i >= 0; --i) {
        BuildPart(this, PartAt(i), ABuilder, AFormat);
        if (i > 0)
            ABuilder->WriteSymbol(kDot);
    }
    return true;
}

void TSQLQualifiedName::BuildQualifiedNameDBLink(TSQLBuilder* ABuilder,
                                                 const TSQLBuilderSelectFormat* AFormat) {
    if (!fDBLink)
        return;
    ABuilder->WriteSymbol(QStringLiteral("@"));
    fDBLink->BuildSQL(ABuilder, AFormat);
}

// ---- TSQLQualifiedName: XML ----

IqvXMLDOMElement TSQLQualifiedName::SaveToXMLElement(IqvXMLDOMNode AParent,
                                                     const QString& AElementName,
                                                     const QString& AItemName) const {
    IqvXMLDOMElement element = AParent.append_child(AElementName.toUtf8().constData());
    if (!qvIsQualifiedNameEmpty(fDBLink.get()))
        fDBLink->SaveToXMLElement(element, QString::fromLatin1(kDBLinkElement), AItemName);
    for (int i = 0; i < Count(); ++i) {
        const auto* part = qvAstCast<TastTokenIdentifier>(GetItems(i));
        QV_ASSERT_MSG(part != nullptr, "only identifiers are saved as name parts");
        part->SaveToXMLElement(element, AItemName);
    }
    return element;
}

void TSQLQualifiedName::LoadFromXMLElement(IqvXMLDOMElement AElement, const QString& AItemName) {
    Clear();
    const QByteArray itemName = AItemName.toUtf8();
    for (IqvXMLDOMElement child : AElement.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (QByteArray(child.name()) == kDBLinkElement) {
            std::unique_ptr<TSQLQualifiedName> link = TSQLQualifiedName::Create(SQLContext());
            link->LoadFromXMLElement(child, AItemName);
            fDBLink.reset(std::move(link));
        } else if (itemName == child.name() && child.attribute("name")) {
            std::unique_ptr<TastTokenIdentifier> part = TastTokenIdentifier::Create(SQLContext());
            part->LoadFromXMLElement(child);
            Add(std::move(part));
        }
    }
}

// ---- TSQLDatabaseObject ----

void TSQLDatabaseObject::BuildSQLDirect(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) {
    BuildQualifiedName(ABuilder, AFormat);
}

void TSQLDatabaseObject::BuildQualifiedNameNames(TSQLBuilder* ABuilder,
                                                 const TSQLBuilderSelectFormat* AFormat) {
    QV_ASSERT(SQLContext()->SyntaxProvider() != nullptr);
    BuildQualifiedNameNamesFull(ABuilder, AFormat);
}

std::unique_ptr<TSQLQualifiedName> TSQLDatabaseObject::DatabasePrefix(int AFirst) const {
    std::unique_ptr<TSQLQualifiedName> prefix = TSQLQualifiedName::Create(SQLContext());
    prefix->Assign(this);
    for (int i = 0; i < AFirst; ++i)
        prefix->RemoveLastName();
    return prefix;
}

// Writes the tree's own parts where a working copy would write copies of them: the
// text is the same, and no nodes are made for it. A copy of the database prefix is
// made only when it is compared with the container's default database.
void TSQLDatabaseObject::BuildQualifiedNameNamesFull(TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (!provider || Count() == 0)
        return;
    TastToken* object = PartAt(0);
    if (Count() == 1 && qvIsQualifiedNameEmpty(DBLink())) {
        BuildPart(this, object, ABuilder, AFormat);
        return;
    }
    TastToken* schema = provider->IsSupportSchemas() && Count() > 1 ? PartAt(1) : nullptr;
    const int database = schema ? 2 : 1; // index of the database prefix's own part

    const bool ownDatabaseSeparator =
        provider->GetDatabaseNameSeparator() != provider->GetObjectNameSeparator();
    const TqvMetadataContainer* container = SQLContext()->MetadataContainer();
    const TqvObjectPrefixSkipping skipping = ABuilder->ObjectPrefixSkipping();
    bool databaseWritten = false;
    // A database left out between dots (srv..sch.tbl, .sch.tbl) is written as it was
    // read: without it the name would lose its server or read back as another.
    if (Count() > database &&
        !(container && (skipping == opsSkipAll || skipping == opsSkipDatabase) &&
          SQLContext()->IsQualifiedNamesEqual(DatabasePrefix(database).get(),
                                              container->DefaultDatabaseName()))) {
        if (ownDatabaseSeparator && Count() - 1 == database)
            BuildDatabaseBeforeOwnSeparator(this, PartAt(database), ABuilder, AFormat);
        else
            BuildPartsDownTo(database, ABuilder, AFormat);
        databaseWritten = true;
    }
    const auto* schemaIdentifier = qvAstCast<TastTokenIdentifier>(schema);
    const bool skipSchema = !databaseWritten && skipping == opsSkipAll && container &&
                            schemaIdentifier &&
                            container->DefaultSchemaNames()->ContainsSameId(schemaIdentifier);
    // Where the database has a separator of its own (db:tab), an empty owner is left out
    // with its separator: the database's separator already tells the database from an
    // owner, and the empty owner written would leave a separator no name follows.
    const bool emptySchemaLeftOut = schema && schema->Token().isEmpty() && ownDatabaseSeparator;
    bool schemaWritten = false;
    if (schema && !skipSchema && !emptySchemaLeftOut) {
        if (databaseWritten)
            ABuilder->WriteSymbol(provider->GetDatabaseNameSeparator());
        BuildPart(this, schema, ABuilder, AFormat);
        schemaWritten = true;
    }
    if (databaseWritten && emptySchemaLeftOut)
        ABuilder->WriteSymbol(provider->GetDatabaseNameSeparator());
    else if (databaseWritten || schemaWritten)
        ABuilder->WriteSymbol(provider->GetObjectNameSeparator());
    BuildPart(this, object, ABuilder, AFormat);
}

// ---- TSQLQualifiedNamesList ----

TSQLQualifiedNamesList::TSQLQualifiedNamesList(TqvBaseSQLContext* ASQLContext, bool AOwnsObjects)
    : fSQLContext(ASQLContext)
    , fOwnsObjects(AOwnsObjects) {
    QV_ASSERT(ASQLContext != nullptr);
}

TSQLQualifiedNamesList::~TSQLQualifiedNamesList() {
    Clear();
}

void TSQLQualifiedNamesList::FreeItem(TSQLQualifiedName* AName) const {
    if (fOwnsObjects)
        delete AName;
}

TSQLQualifiedName* TSQLQualifiedNamesList::GetItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return fItems[size_t(AIndex)];
}

void TSQLQualifiedNamesList::SetItems(int AIndex, TSQLQualifiedName* AValue) {
    QV_ASSERT(AValue == nullptr || AValue->SQLContext() == fSQLContext);
    TSQLQualifiedName* old = GetItems(AIndex);
    fItems[size_t(AIndex)] = AValue;
    if (old != AValue)
        FreeItem(old);
}

int TSQLQualifiedNamesList::Add(TSQLQualifiedName* AName) {
    QV_ASSERT(AName != nullptr && AName->SQLContext() == fSQLContext);
    fItems.push_back(AName);
    return Count() - 1;
}

int TSQLQualifiedNamesList::AddIdentifier(const QString& AText, bool ACaseSensitive) {
    const int index = Add(TSQLQualifiedName::Create(fSQLContext));
    fItems[size_t(index)]->AddName(AText, ACaseSensitive);
    return index;
}

int TSQLQualifiedNamesList::Add(const QString& AText) {
    QV_ASSERT(fSQLContext->SyntaxProvider() != nullptr);
    std::unique_ptr<TSQLDatabaseObject> name = fSQLContext->ParseObjectNameQuoteIfNeed(AText);
    if (!name)
        throw EqvException(qvAstMessage(kqvQBBadObjectName));
    return Add(std::move(name));
}

int TSQLQualifiedNamesList::AddBuiltin(const QString& AText) {
    const int index = Add(TSQLQualifiedName::Create(fSQLContext));
    fItems[size_t(index)]->AddName(TastTokenBuiltin::Create(fSQLContext, AText));
    return index;
}

void TSQLQualifiedNamesList::Insert(int AIndex, TSQLQualifiedName* AName) {
    QV_ASSERT(AName != nullptr && AName->SQLContext() == fSQLContext);
    qvAstCheckListIndex(AIndex, Count() + 1);
    fItems.insert(fItems.begin() + AIndex, AName);
}

int TSQLQualifiedNamesList::IndexOf(const TSQLQualifiedName* AName) const {
    const auto it = std::find(fItems.begin(), fItems.end(), AName);
    return it == fItems.end() ? -1 : int(it - fItems.begin());
}

void TSQLQualifiedNamesList::Delete(int AIndex) {
    TSQLQualifiedName* name = GetItems(AIndex);
    fItems.erase(fItems.begin() + AIndex);
    FreeItem(name);
}

int TSQLQualifiedNamesList::Remove(TSQLQualifiedName* AName) {
    const int index = IndexOf(AName);
    if (index >= 0)
        Delete(index);
    return index;
}

std::unique_ptr<TSQLQualifiedName> TSQLQualifiedNamesList::Extract(TSQLQualifiedName* AName) {
    const int index = IndexOf(AName);
    if (index < 0)
        return nullptr;
    fItems.erase(fItems.begin() + index);
    return std::unique_ptr<TSQLQualifiedName>(AName);
}

void TSQLQualifiedNamesList::Clear() {
    std::vector<TSQLQualifiedName*> items;
    std::swap(items, fItems);
    for (TSQLQualifiedName* name : items)
        FreeItem(name);
}

void TSQLQualifiedNamesList::Assign(const TSQLQualifiedNamesList* ASource) {
    QV_ASSERT(ASource != nullptr);
    if (ASource == this)
        return;
    Clear();
    for (const TSQLQualifiedName* name : ASource->fItems)
        Add(name->Clone(fSQLContext));
}

namespace {

char16_t AsciiLower(char16_t AChar) {
    return AChar >= u'A' && AChar <= u'Z' ? char16_t(AChar | 0x20) : AChar;
}

// True when A and B are equal ignoring case, as QString::compare tells it. Such texts
// have the same length, as case folding maps each code unit to one; two texts of ASCII
// characters only are told here, for case folding of ASCII is lower-casing.
bool SameTextIgnoringCase(const QString& A, const QString& B) {
    if (A.size() != B.size())
        return false;
    const auto* textA = reinterpret_cast<const char16_t*>(A.constData());
    const auto* textB = reinterpret_cast<const char16_t*>(B.constData());
    for (qsizetype i = 0; i < A.size(); ++i) {
        const char16_t charA = textA[i];
        const char16_t charB = textB[i];
        if (charA >= 0x80 || charB >= 0x80)
            return A.compare(B, Qt::CaseInsensitive) == 0;
        if (charA != charB && AsciiLower(charA) != AsciiLower(charB))
            return false;
    }
    return true;
}

// The context's quick test of two own names (part 0) before its comparison: equal but
// for case.
bool SameOwnNameText(const TastToken* A, const TastToken* B) {
    return SameTextIgnoringCase(A->Token(), B->Token());
}

// Whether the quick test of the own names applies to AName and AItem (whose own names,
// parts 0, are AOwn and AItemOwn): both have own names that are tokens, the item is
// another name, and neither has a database link.
bool OwnNamesComparable(const TSQLQualifiedName* AName, const TastToken* AOwn,
                        const TSQLQualifiedName* AItem, const TastToken* AItemOwn) {
    return AOwn && AItemOwn && AItem != AName && !AName->DBLink() && !AItem->DBLink();
}

// False when the context's name equality cannot hold for AName and AItem (own names
// AOwn and AItemOwn, null where there is no part 0): it needs as many parts on both
// sides and, where the own names are comparable, own names that pass the quick test.
bool CanEqualName(const TSQLQualifiedName* AName, const TastToken* AOwn,
                  const TSQLQualifiedName* AItem, const TastToken* AItemOwn) {
    if (AItem->Count() == 0 || AItem == AName || !AItemOwn)
        return true;
    if (AItem->Count() != AName->Count())
        return false;
    return !OwnNamesComparable(AName, AOwn, AItem, AItemOwn) || SameOwnNameText(AItemOwn, AOwn);
}

// True when A and B are the same text once upper-cased, as far as that is told without
// upper-casing: equal texts, or texts of ASCII characters equal but for case.
bool SurelySameUpperCase(const QString& A, const QString& B) {
    if (A == B)
        return true;
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        const char16_t a = A[i].unicode();
        const char16_t b = B[i].unicode();
        if (a >= 0x80 || b >= 0x80 || AsciiLower(a) != AsciiLower(b))
            return false;
    }
    return true;
}

// True when the context's token comparison surely finds A and B equal. It compares two
// identifiers by their comparison forms and other tokens by their upper-cased texts,
// locale-aware, and a collation finds every text equal to itself. False when not sure.
bool SurelyEqualTokens(const TastToken* A, const TastToken* B) {
    if (!A || !B)
        return false;
    const auto* identifierA = qvAstCast<TastTokenIdentifier>(A);
    const auto* identifierB = qvAstCast<TastTokenIdentifier>(B);
    if (identifierA && identifierB)
        return identifierA->GetIdString() == identifierB->GetIdString();
    return SurelySameUpperCase(A->Token(), B->Token());
}

// SurelyEqualNames once its tests of links, part counts and own names have passed: the
// own names AOwnA and AOwnB (parts 0), then the other parts, surely equal.
bool SurelyEqualParts(const TSQLQualifiedName* A, const TSQLQualifiedName* B,
                      const TastToken* AOwnA, const TastToken* AOwnB) {
    if (!SurelyEqualTokens(AOwnA, AOwnB))
        return false;
    for (int i = 1; i < A->Count(); ++i)
        if (!SurelyEqualTokens(A->PartAt(i), B->PartAt(i)))
            return false;
    return true;
}

// True when the context's name equality surely holds for A and B without asking it: with
// no database link on either side, as many parts, own names that pass its quick test,
// and every pair of parts surely equal. False when not sure.
bool SurelyEqualNames(const TSQLQualifiedName* A, const TSQLQualifiedName* B) {
    if (A->DBLink() || B->DBLink() || A->Count() != B->Count() || A->Count() == 0)
        return false;
    const TastToken* ownA = A->PartAt(0);
    const TastToken* ownB = B->PartAt(0);
    if (!ownA || !ownB || !SameOwnNameText(ownA, ownB))
        return false;
    return SurelyEqualParts(A, B, ownA, ownB);
}

// AName's only part when AName has one part, an identifier or a built-in name (the
// parts of function names), and no database link; else null.
const TastToken* OnlyNamePart(const TSQLQualifiedName* AName) {
    if (AName->Count() != 1 || AName->DBLink())
        return nullptr;
    const TastNode* part = static_cast<const TastNodeWithList*>(AName)->GetItems(0);
    if (!part)
        return nullptr;
    const TastClassInfo* partClass = part->ClassInfo();
    return partClass == IdentifierClass() || partClass == TastTokenBuiltin::StaticClassInfo()
               ? static_cast<const TastToken*>(part)
               : nullptr;
}

// IsNameAt's tests where AName and AItem are different names of one part each (AOwn
// and AItemOwn, as OnlyNamePart gives them), in the order IsNameAt makes them: the own
// names' texts equal but for case; for two identifiers, their comparison forms equal,
// or equal but for case and the names equal by the context's comparison; for other
// tokens, their texts surely equal in upper case or the names equal by the context's
// comparison.
bool IsOnePartNameAt(TqvBaseSQLContext* AContext, const TSQLQualifiedName* AName,
                     const TastToken* AOwn, const TSQLQualifiedName* AItem,
                     const TastToken* AItemOwn) {
    // Texts surely equal in upper case are equal but for case: one test for the usual hit.
    if (AOwn->ClassInfo() != IdentifierClass() || AItemOwn->ClassInfo() != IdentifierClass())
        return SurelySameUpperCase(AOwn->Token(), AItemOwn->Token()) ||
               (SameOwnNameText(AItemOwn, AOwn) && AContext->IsQualifiedNamesEqual(AName, AItem));
    if (!SameOwnNameText(AItemOwn, AOwn))
        return false;
    const QString& nameId = static_cast<const TastTokenIdentifier*>(AOwn)->GetIdString();
    const QString& itemId = static_cast<const TastTokenIdentifier*>(AItemOwn)->GetIdString();
    if (nameId == itemId)
        return true;
    return SameTextIgnoringCase(nameId, itemId) && AContext->IsQualifiedNamesEqual(AName, AItem);
}

} // namespace

const TastTokenIdentifier* TSQLQualifiedNamesList::IdentifierPart(const TSQLQualifiedName* AName) {
    if (AName->Count() == 0)
        return nullptr;
    const TastNode* part = static_cast<const TastNodeWithList*>(AName)->GetItems(0);
    // A built-in name, the usual part of a function's name, is no identifier.
    if (part && part->ClassInfo() == TastTokenBuiltin::StaticClassInfo())
        return nullptr;
    return qvAstCast<TastTokenIdentifier>(part);
}

bool TSQLQualifiedNamesList::IsNameAt(int AIndex, const TSQLQualifiedName* AName,
                                      const TastTokenIdentifier* ANamePart) const {
    const TSQLQualifiedName* item = fItems[size_t(AIndex)];
    // Function names, the names searched most, have one part.
    if (item != AName) {
        if (const TastToken* own = OnlyNamePart(AName))
            if (const TastToken* itemOwn = OnlyNamePart(item))
                return IsOnePartNameAt(fSQLContext, AName, own, item, itemOwn);
    }
    const TastToken* own = AName->Count() > 0 ? AName->PartAt(0) : nullptr;
    const TastToken* itemOwn = item->Count() > 0 ? item->PartAt(0) : nullptr;
    // Quick rejections: part counts and own names that cannot be equal, and the
    // comparison forms of the object's own names.
    if (!CanEqualName(AName, own, item, itemOwn))
        return false;
    const auto* itemPart = qvAstCast<TastTokenIdentifier>(itemOwn);
    if (ANamePart && itemPart &&
        !SameTextIgnoringCase(ANamePart->GetIdString(), itemPart->GetIdString()))
        return false;
    // Where the own names passed the quick test, SurelyEqualNames's own tests hold.
    const bool surely = OwnNamesComparable(AName, own, item, itemOwn)
                            ? SurelyEqualParts(AName, item, own, itemOwn)
                            : SurelyEqualNames(AName, item);
    return surely || fSQLContext->IsQualifiedNamesEqual(AName, item);
}

int TSQLQualifiedNamesList::FindByName(const TSQLQualifiedName* AName) const {
    QV_ASSERT(fSQLContext->SyntaxProvider() != nullptr);
    QV_ASSERT(AName != nullptr);
    const TastTokenIdentifier* namePart = IdentifierPart(AName);
    for (int i = 0; i < Count(); ++i)
        if (IsNameAt(i, AName, namePart))
            return i;
    return -1;
}

int TSQLQualifiedNamesList::FindByName(const QString& AText) const {
    QV_ASSERT(fSQLContext->SyntaxProvider() != nullptr);
    const std::unique_ptr<TSQLQualifiedName> name =
        fSQLContext->ParseQualifiedNameQuoteIfNeed(AText);
    return name ? FindByName(name.get()) : -1;
}

int CompareQualifiedNamesForSort(const TSQLQualifiedName* A, const TSQLQualifiedName* B) {
    QV_ASSERT(A != nullptr && B != nullptr && A->SQLContext() == B->SQLContext());
    return A->SQLContext()->CompareQualifiedNames(A, B);
}

void TSQLQualifiedNamesList::SortByNames() {
    QV_ASSERT(fSQLContext->SyntaxProvider() != nullptr);
    std::stable_sort(fItems.begin(), fItems.end(),
                     [](const TSQLQualifiedName* A, const TSQLQualifiedName* B) {
                         return CompareQualifiedNamesForSort(A, B) < 0;
                     });
}

QString TSQLQualifiedNamesList::GetXML(const QString& ARootElement,
                                       const QString& AItemsName) const {
    IqvXMLDOMDocument document;
    IqvXMLDOMElement root = document.append_child(ARootElement.toUtf8().constData());
    for (const TSQLQualifiedName* name : fItems)
        name->SaveToXMLElement(root, AItemsName, kItemElement);
    struct TWriter : pugi::xml_writer {
        QByteArray Text;
        void write(const void* AData, size_t ASize) override {
            Text.append(static_cast<const char*>(AData), qsizetype(ASize));
        }
    } writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return QString::fromUtf8(writer.Text);
}

void TSQLQualifiedNamesList::SetXML(const QString& AItemsName, const QString& AXML) {
    std::unique_ptr<IqvXMLDOMDocument> document;
    try {
        document = ParseXMLDocument(AXML);
    } catch (const EqvXMLError& e) {
        throw EqvException(qvFormat(QStringLiteral("Error parsing XML: %s"), {e.Message()}));
    }
    Clear();
    const QByteArray itemsName = AItemsName.toUtf8();
    for (IqvXMLDOMElement child : document->document_element().children()) {
        if (child.type() != pugi::node_element || itemsName != child.name())
            continue;
        std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(fSQLContext);
        name->LoadFromXMLElement(child, kItemElement);
        Add(std::move(name));
    }
}

void TSQLDatabaseObject::ConditionalAssign(const TastNodeBase* ASource,
                                           const TastCloneFilter& AFilter,
                                           const TastCloneMapping& AMapping) {
    TSQLQualifiedName::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLDatabaseObject>(ASource))
        Datasource = source->Datasource;
}
