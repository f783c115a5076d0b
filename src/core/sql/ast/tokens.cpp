/*
 * Writes the leaf nodes of the syntax tree, each class through its own builder call, and holds the
 * rules by which identifiers are read, compared and quoted. An identifier keeps two results
 * computed on demand, its validity and its comparison form. Changes of text or dialect drop both,
 * a change of the case flag drops the comparison form alone, and a copy keeps them only within one
 * SQL context. Writing an identifier goes through up to three steps, from the cheapest test to the
 * full quoting rules. The syntax provider is asked of the context each time and may be null, so
 * the rules have an answer for that case too.
 */
#include "core/sql/ast/tokens.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TastToken, TastNode)
QV_AST_CLASS_IMPL(TastTokenSymbol, TastToken)
QV_AST_CLASS_IMPL(TastTokenKeyword, TastToken)
QV_AST_CLASS_IMPL(TastTokenBuiltin, TastToken)
QV_AST_CLASS_IMPL(TastTokenNumber, TastToken)
QV_AST_CLASS_IMPL(TastTokenString, TastToken)
QV_AST_CLASS_IMPL(TastTokenUnicodeString, TastTokenString)
QV_AST_CLASS_IMPL(TastTokenIdentifier, TastToken)

// ---- TastToken and the simple token classes ----

void TastToken::SetToken(const QString& AValue) {
    fToken = AValue;
}

// Text and position are taken only from another token; any other source leaves them as they are.
void TastToken::ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                  const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TastToken>(ASource))
        CopyTokenValues(*source);
}

void TastToken::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->WriteIdentifier(fToken);
}

void TastTokenSymbol::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->WriteSymbol(fToken);
}

void TastTokenKeyword::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->WriteKeyword(fToken);
}

void TastTokenBuiltin::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->WriteBuiltin(fToken);
}

void TastTokenNumber::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->WriteNumber(fToken);
}

void TastTokenString::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->WriteString(fToken);
}

void TastTokenUnicodeString::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    TastTokenString::BuildSQLDirect(ABuilder, AFormat);
    // Without this child the literal is complete. With it the output reads like U&'d!0061t'
    // UEscape '!', with the keyword's case left to the builder.
    if (!fUEscape)
        return;
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("UEscape"));
    ABuilder->Space(kqvBreakInPart);
    fUEscape->BuildSQL(ABuilder, AFormat);
}

// ---- TastTokenIdentifier ----

std::unique_ptr<TastTokenIdentifier> TastTokenIdentifier::Create(TqvBaseSQLContext* ASQLContext,
                                                                 const QString& AIdentifier,
                                                                 bool ACaseSensitive) {
    // The text is given to the constructor: one copy, no assignment over an empty text.
    return TastNodeFactory::New<TastTokenIdentifier>(ASQLContext, AIdentifier, ACaseSensitive);
}

// The token starts empty and SetTokenStr fills it. If the text is refused, the exception leaves
// here and the unique_ptr frees the token.
std::unique_ptr<TastTokenIdentifier> TastTokenIdentifier::Create(TqvBaseSQLContext* ASQLContext,
                                                                 const QString& AIdentifier) {
    std::unique_ptr<TastTokenIdentifier> token = Create(ASQLContext);
    token->SetTokenStr(AIdentifier);
    return token;
}

void TastTokenIdentifier::SetTokenStr(const QString& AText) {
    if (AText.isEmpty()) {
        Clear();
        return;
    }
    // The text is parsed into a separate node, so a failure raises before anything in this one has
    // changed.
    const std::unique_ptr<TastTokenIdentifier> parsed =
        SQLContext()->ParseIdentifierQuoteIfNeed(AText);
    if (!parsed)
        throw EqvException(qvAstMessage(kqvQBBadObjectName));
    Assign(parsed.get());
    // Read alone, the text stood at the start of a text of its own: the name has no place
    // in the statement.
    SetPosition(TqvPos{});
}

// Validity is kept, since it is asked about the text alone; only the comparison form depends on
// the flag.
void TastTokenIdentifier::SetCaseSensitive(bool AValue) {
    if (fCaseSensitive == AValue)
        return;
    fCaseSensitive = AValue;
    InvalidateIdString();
}

// Both kept results derive from the text. Code that writes fToken without coming through here has
// to drop or replace them itself, as ConditionalAssign does.
void TastTokenIdentifier::SetToken(const QString& AValue) {
    TastToken::SetToken(AValue);
    InvalidateValidIdentifier();
    InvalidateIdString();
}

void TastTokenIdentifier::Clear() {
    SetToken(QString());
    SetCaseSensitive(false);
}

// Without a provider the answer is false and counts as known, so it stands until the text or the
// provider changes.
void TastTokenIdentifier::UpdateValidIdentifier() const {
    fValidIdentifier = SQLContext()->SyntaxProvider() && SQLContext()->IsValidIdent(fToken);
    fValidIdentifierKnown = true;
}

// Take the text Name. With no provider it gives Name when case sensitive and NAME otherwise. A
// dialect that ignores case gives NAME even for a quoted identifier. A case-sensitive dialect
// keeps Name when the flag is set, and otherwise folds it to NAME or name by its rule for unquoted
// identifiers. The reference answered is to a member, so its text changes when the form is
// computed anew.
const QString& TastTokenIdentifier::GetIdString() const {
    if (fIdStringValid)
        return fIdString;
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (!provider)
        fIdString = fCaseSensitive ? fToken : fToken.toUpper();
    else if (!provider->IsIdentifiersCaseSensitive())
        fIdString = fToken.toUpper();
    else if (fCaseSensitive)
        fIdString = fToken;
    else
        fIdString =
            provider->IsNonQuotedIdentifiersToUpperCase() ? fToken.toUpper() : fToken.toLower();
    fIdStringValid = true;
    return fIdString;
}

// The form the dialect gives an unquoted identifier. NeedQuotes asks for it only once it knows
// there is a provider.
QString TastTokenIdentifier::FoldedText() const {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    return provider && provider->IsNonQuotedIdentifiersToUpperCase() ? fToken.toUpper()
                                                                     : fToken.toLower();
}

bool TastTokenIdentifier::NeedQuotes(TqvIdentQuotation AQuotation) const {
    switch (AQuotation) {
    case icNone:
        return false;
    case icAll:
        return true;
    case icIfNeed:
        break;
    }
    // Text that is not a valid plain identifier needs quotes whatever its case flag says.
    if (!ValidIdentifier())
        return true;
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // A valid identifier needs quotes only if folding would alter it: where unquoted names become
    // upper case, a case-sensitive Name is quoted and NAME is not.
    return fCaseSensitive && provider && provider->IsIdentifiersCaseSensitive() &&
           fToken != FoldedText();
}

// Most identifiers are valid and not case-sensitive, and their validity is known after
// the first time: they are written at once, without a stack frame.
void TastTokenIdentifier::BuildIdentifier(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*,
                                          TqvIdentQuotation AQuotation) {
    if (fToken.isEmpty())
        return;
    // Validity not yet known is passed as false, which leads to the slower step. The known flag
    // must be tested too, because invalidating leaves the old answer in fValidIdentifier.
    if (NoRuleAsksForQuotes(AQuotation, fValidIdentifierKnown && fValidIdentifier))
        ABuilder->WriteIdentifier(fToken);
    else
        BuildIdentifierAsRulesSay(ABuilder, AQuotation);
}

// Here the validity is mostly not known yet: it is learnt in line, and an identifier
// that no rule quotes is written without the quoting's stack frame.
void TastTokenIdentifier::BuildIdentifierAsRulesSay(TSQLBuilder* ABuilder,
                                                    TqvIdentQuotation AQuotation) {
    if (!fValidIdentifierKnown)
        UpdateValidIdentifier();
    if (NoRuleAsksForQuotes(AQuotation, fValidIdentifier))
        ABuilder->WriteIdentifier(fToken);
    else
        BuildIdentifierQuotedIfNeeded(ABuilder, AQuotation);
}

void TastTokenIdentifier::BuildIdentifierQuotedIfNeeded(TSQLBuilder* ABuilder,
                                                        TqvIdentQuotation AQuotation) {
    // The provider is tested first: without one the text is written as it is, even under icAll.
    if (SQLContext()->SyntaxProvider() && NeedQuotes(AQuotation))
        ABuilder->WriteIdentifier(SQLContext()->QuoteIdentifier(fToken, fCaseSensitive));
    else
        ABuilder->WriteIdentifier(fToken);
}

void TastTokenIdentifier::BuildSQLDirect(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat) {
    BuildIdentifier(ABuilder, AFormat, ABuilder->QuoteIdentifiers());
}

// Both results were learnt from the former provider. The text and the case flag do not depend on
// it and stay.
void TastTokenIdentifier::SyntaxProviderChanged() {
    TastToken::SyntaxProviderChanged();
    InvalidateValidIdentifier();
    InvalidateIdString();
}

void TastTokenIdentifier::ConditionalAssign(const TastNodeBase* ASource,
                                            const TastCloneFilter& AFilter,
                                            const TastCloneMapping& AMapping) {
    // The base copies the text directly and not through SetToken, so the kept results still
    // describe the old text until the code below deals with them.
    TastToken::ConditionalAssign(ASource, AFilter, AMapping);
    const auto* source = qvAstCast<TastTokenIdentifier>(ASource);
    if (!source) {
        // The text may have come from another token class: validity and the
        // comparison form belong to the new text.
        InvalidateValidIdentifier();
        InvalidateIdString();
        return;
    }
    CopyIdentifierValues(*source);
}

void TastTokenIdentifier::CopyIdentifierValues(const TastTokenIdentifier& ASource) {
    fCaseSensitive = ASource.fCaseSensitive;
    // The same context means the same dialect, so what the source has learnt holds here and need
    // not be computed again. Each result travels with its flag, so one not yet computed stays so.
    if (ASource.SQLContext() == SQLContext()) {
        fValidIdentifier = ASource.fValidIdentifier;
        fValidIdentifierKnown = ASource.fValidIdentifierKnown;
        fIdStringValid = ASource.fIdStringValid;
        fIdString = ASource.fIdString;
    } else {
        InvalidateValidIdentifier();
        InvalidateIdString();
    }
}

namespace {

const char* const kNameAttribute = "name";
const char* const kCaseSensAttribute = "case_sens";

} // namespace

// Text is stored as UTF-8 without quotes being added; the case flag is stored beside it, so
// LoadFromXMLElement can restore both without parsing.
IqvXMLDOMElement TastTokenIdentifier::SaveToXMLElement(IqvXMLDOMNode AParent,
                                                       const QString& AElementName) const {
    IqvXMLDOMElement element = AParent.append_child(AElementName.toUtf8().constData());
    element.append_attribute(kNameAttribute).set_value(fToken.toUtf8().constData());
    element.append_attribute(kCaseSensAttribute).set_value(fCaseSensitive ? "true" : "false");
    return element;
}

void TastTokenIdentifier::LoadFromXMLElement(IqvXMLDOMElement AElement) {
    // An absent attribute tests as false, while one that is present but empty does set an empty
    // text. SetToken takes the value as it stands, unlike SetTokenStr, which would read quotes in
    // it as syntax.
    if (pugi::xml_attribute name = AElement.attribute(kNameAttribute))
        SetToken(QString::fromUtf8(name.value()));
    if (pugi::xml_attribute caseSens = AElement.attribute(kCaseSensAttribute)) {
        // pugixml reads "true", "yes" and numbers not zero as true; "-1" is what a
        // variant Boolean is written as elsewhere.
        SetCaseSensitive(caseSens.as_bool() || QByteArray(caseSens.value()) == "-1");
    }
}
