#pragma once

#include "core/foundation/xml_helpers.h"
#include "core/sql/ast/node.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/engine/tokens.h"

#include <QString>

// Declares the class record of a token class plus its creation with a text. The token is
// made with its text, as TastToken::SetToken would store it: one copy, no assignment over
// an empty text. A token class whose SetToken does more declares its own creation.
#define QV_AST_TOKEN_CLASS(TClass)                                                                 \
    QV_AST_CLASS(TClass)                                                                           \
    static std::unique_ptr<TClass> Create(TqvBaseSQLContext* ASQLContext, const QString& AToken) { \
        return TastNodeFactory::New<TClass>(ASQLContext, AToken);                                  \
    }

// A leaf of the syntax tree: one lexical item with its text and its place in the
// parsed text. Each class writes its text through the matching builder primitive, so
// the builder applies keyword case, function-name case and identifier quoting.
class TastToken : public TastNode {
    QV_AST_TOKEN_CLASS(TastToken)

    const QString& Token() const { return fToken; }
    virtual void SetToken(const QString& AValue);
    const TqvPos& Position() const { return fPosition; }
    void SetPosition(const TqvPos& AValue) { fPosition = AValue; }
    bool IsEmpty() const { return fToken.isEmpty(); }

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // Writes the text as an identifier, unquoted.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    explicit TastToken(TqvBaseSQLContext* ASQLContext)
        : TastNode(ASQLContext) {
        ++tqvNodesMade.Tokens;
    }
    TastToken(TqvBaseSQLContext* ASQLContext, const QString& AToken,
              const TqvPos& APosition = TqvPos())
        : TastNode(ASQLContext)
        , fPosition(APosition)
        , fToken(AToken) {
        ++tqvNodesMade.Tokens;
    }

    // The text and position, as a copy from another token takes them.
    void CopyTokenValues(const TastToken& ASource) {
        fToken = ASource.fToken;
        fPosition = ASource.fPosition;
    }

    // The position first: it fills the room the node leaves after its last 4-byte member.
    TqvPos fPosition;
    QString fToken;
};

class TastTokenSymbol : public TastToken {
    QV_AST_TOKEN_CLASS(TastTokenSymbol)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastToken::TastToken;
};

class TastTokenKeyword : public TastToken {
    QV_AST_TOKEN_CLASS(TastTokenKeyword)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastToken::TastToken;
};

class TastTokenBuiltin : public TastToken {
    QV_AST_TOKEN_CLASS(TastTokenBuiltin)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastToken::TastToken;
};

class TastTokenNumber : public TastToken {
    QV_AST_TOKEN_CLASS(TastTokenNumber)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastToken::TastToken;
};

// A string literal; the token holds it as written, quotes included.
class TastTokenString : public TastToken {
    QV_AST_TOKEN_CLASS(TastTokenString)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastToken::TastToken;
};

// A Unicode string literal with an optional UESCAPE clause.
class TastTokenUnicodeString : public TastTokenString {
    QV_AST_TOKEN_CLASS(TastTokenUnicodeString)
    QV_AST_CHILDREN(TastTokenString, (TastTokenString, UEscape))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastTokenString::TastTokenString;
};

// An identifier. CaseSensitive marks one written quoted (or otherwise compared
// exactly); comparison, validity and quoting follow the context's syntax provider.
// Final: a node with its class record is of this very class, so that writers of names
// may call its writing directly.
class TastTokenIdentifier final : public TastToken {
    QV_AST_CLASS(TastTokenIdentifier)

    // The text as given (no parsing) and the case flag.
    static std::unique_ptr<TastTokenIdentifier>
    Create(TqvBaseSQLContext* ASQLContext, const QString& AIdentifier, bool ACaseSensitive);
    // The same at APosition. Inline: parsers make every identifier of a text through it.
    static std::unique_ptr<TastTokenIdentifier> Create(TqvBaseSQLContext* ASQLContext,
                                                       const QString& AIdentifier,
                                                       bool ACaseSensitive,
                                                       const TqvPos& APosition) {
        return TastNodeFactory::New<TastTokenIdentifier>(ASQLContext, AIdentifier, ACaseSensitive,
                                                         APosition);
    }
    // The identifier as written (see SetTokenStr).
    static std::unique_ptr<TastTokenIdentifier> Create(TqvBaseSQLContext* ASQLContext,
                                                       const QString& AIdentifier);

    bool CaseSensitive() const { return fCaseSensitive; }
    void SetCaseSensitive(bool AValue);
    // True when the text is a valid unquoted identifier for the context's provider.
    // Asked of the context on first use and kept until the text or the dialect change:
    // a parse makes many identifiers that nobody asks about.
    bool ValidIdentifier() const {
        if (!fValidIdentifierKnown) [[unlikely]]
            UpdateValidIdentifier();
        return fValidIdentifier;
    }
    // Gives ValidIdentifier the answer that whoever made the identifier knows (a parser
    // that read its text as one plain name), kept as the context's answer would be.
    void KnowValidIdentifier(bool AValid) {
        fValidIdentifier = AValid;
        fValidIdentifierKnown = true;
    }

    void SetToken(const QString& AValue) override;
    // Reads the identifier as written in the dialect: a quoted one is unquoted and
    // case sensitive, a plain one that needs quotes is taken as if quoted. Empty text
    // clears. Text that is no identifier even quoted raises "Invalid object name" and
    // leaves the identifier unchanged.
    void SetTokenStr(const QString& AText);
    void Clear();
    // The form two identifiers are compared in: the text folded by the dialect's rules.
    // Computed on first use and kept until the text, the case flag or the dialect change.
    const QString& GetIdString() const;
    bool NeedQuotes(TqvIdentQuotation AQuotation) const;
    void BuildIdentifier(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                         TqvIdentQuotation AQuotation);

    void SyntaxProviderChanged() override;
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // What ConditionalAssign takes from an identifier when neither holds a child, data or
    // statistics: its values alone.
    void AssignValuesOf(const TastTokenIdentifier& ASource) {
        CopyTokenValues(ASource);
        CopyIdentifierValues(ASource);
    }
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

    // Appends an element AElementName with attributes "name" and "case_sens" to AParent.
    IqvXMLDOMElement SaveToXMLElement(IqvXMLDOMNode AParent, const QString& AElementName) const;
    // Reads the attributes that are present; absent ones leave the values unchanged.
    void LoadFromXMLElement(IqvXMLDOMElement AElement);

protected:
    using TastToken::TastToken;
    // Made with its text: nothing learnt about the text yet to forget (SetToken).
    TastTokenIdentifier(TqvBaseSQLContext* ASQLContext, const QString& AIdentifier,
                        bool ACaseSensitive, const TqvPos& APosition = TqvPos())
        : TastToken(ASQLContext, AIdentifier, APosition)
        , fCaseSensitive(ACaseSensitive) {}

private:
    void UpdateValidIdentifier() const;
    // The case flag, and what was learnt about the text where it means the same here.
    void CopyIdentifierValues(const TastTokenIdentifier& ASource);
    void InvalidateValidIdentifier() { fValidIdentifierKnown = false; }
    void InvalidateIdString() { fIdStringValid = false; }
    QString FoldedText() const;
    // True when AQuotation writes the identifier as it is whatever the dialect: never
    // quoting, or quoting as needed an identifier that is not case-sensitive and, as
    // AValid says, valid.
    bool NoRuleAsksForQuotes(TqvIdentQuotation AQuotation, bool AValid) const {
        return AQuotation == icNone || (AQuotation == icIfNeed && !fCaseSensitive && AValid);
    }
    // BuildIdentifier of a non-empty identifier, as validity and the quoting rules say.
    [[gnu::noinline]] void BuildIdentifierAsRulesSay(TSQLBuilder* ABuilder,
                                                     TqvIdentQuotation AQuotation);
    // The part of it for an identifier that a rule may quote.
    [[gnu::noinline]] void BuildIdentifierQuotedIfNeeded(TSQLBuilder* ABuilder,
                                                         TqvIdentQuotation AQuotation);

    bool fCaseSensitive = false;
    mutable bool fValidIdentifier = false;
    mutable bool fValidIdentifierKnown = false;
    mutable bool fIdStringValid = false;
    mutable QString fIdString;
};
