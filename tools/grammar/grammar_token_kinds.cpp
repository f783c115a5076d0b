/*
 * Turns a grammar's numbered tokens block into the text of C++ headers and finds the mistakes in
 * it. The checker first records the kinds by number and by name, then looks for the fixed kinds in
 * those records, and last goes through the tokens; it gathers problems in a list instead of
 * stopping at the first. The two text functions build strings without checking the grammar or
 * writing a file. They dereference the tokens block, so the caller must know that the grammar has
 * one.
 */
#include "grammar_token_kinds.h"

#include "code_text.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// The kinds every scanner produces, which the block must name.
struct TqvFixedKind {
    int Number;
    const char* What;
};
constexpr TqvFixedKind kFixedKinds[] = {
    {0, "the end of input"}, {1, "a line break"}, {2, "a run of blanks"}};
// The kinds of layout the single-way lookahead steps over: no token may be one.
constexpr int kFirstSpelledKind = 3;

const TqvGrammarTokenEnum& TokenEnum(const TqvGrammar& grammar) {
    return *grammar.TokenEnum;
}

// "SQLite" of "TqvSQLiteTokenKind": what the tables' names are made of.
std::string DialectName(const std::string& enumName) {
    // TqvSQLiteTokenKind loses three characters in front and then, 15 long, the nine from position
    // 6 on, which leaves SQLite. An affix that is absent is simply not cut.
    std::string name = enumName;
    if (name.starts_with("Tqv"))
        name.erase(0, 3);
    // The size test keeps a bare TokenKind whole: TqvTokenKind gives TokenKind here, not an empty
    // string.
    if (name.ends_with("TokenKind") && name.size() > 9)
        name.erase(name.size() - 9);
    return name;
}

std::string GeneratedNote(const TqvGrammar& grammar, const std::string& what) {
    // Only the file name goes into the note, so the text does not change with the directory the
    // grammar lies in.
    const std::string file = std::filesystem::path(grammar.MainFile).filename().string();
    return "// " + what + " of " + file +
           ",\n// written by qvgrammar from its tokens block: edit "
           "the block, not this file.\n";
}

// Keeps a reference to the grammar and pointers to its kinds, so the grammar must outlive the
// checker and stay unchanged during a run.
class TqvTokenKindChecker {
public:
    explicit TqvTokenKindChecker(const TqvGrammar& grammar)
        : fGrammar(grammar) {}

    std::vector<TqvGrammarDiagnostic> Run() {
        for (const TqvGrammarKind& kind : TokenEnum(fGrammar).Kinds)
            CheckKind(kind);
        // Reads the map that CheckKind fills, so the pass over the kinds must come first. A
        // missing kind has no line of its own, hence the position of the whole block.
        for (const TqvFixedKind& fixed : kFixedKinds)
            if (fFirstOfNumber.count(fixed.Number) == 0)
                Error(TokenEnum(fGrammar).Pos, "the tokens block lacks kind " +
                                                   std::to_string(fixed.Number) + " (" +
                                                   fixed.What + "), which every scanner produces");
        for (const TqvGrammarToken& token : fGrammar.Tokens)
            CheckToken(token);
        // A member is not moved on return by itself. The explicit move saves a copy but gives the
        // list away, so a checker serves for one run.
        return std::move(fProblems);
    }

private:
    void Error(const TqvGrammarPos& pos, const std::string& message) {
        fProblems.push_back({pos, message});
    }

    void CheckKind(const TqvGrammarKind& kind) {
        // An existing entry is left alone and handed back, so a number given three times yields
        // two problems, both pointing at the first place.
        const auto [number, newNumber] = fFirstOfNumber.emplace(kind.Number, &kind);
        if (!newNumber)
            Error(kind.Pos, "kind " + std::to_string(kind.Number) + " given twice (first at " +
                                number->second->Pos.Text() + ")");
        // Kinds without a C++ name stay out of the name map, where the second of them would clash
        // with the first.
        if (kind.CppName.empty())
            return;
        const auto [name, newName] = fFirstOfName.emplace(kind.CppName, &kind);
        if (!newName)
            Error(kind.Pos, "kind name " + kind.CppName + " given twice (first at " +
                                name->second->Pos.Text() + ")");
    }

    void CheckToken(const TqvGrammarToken& token) {
        const TqvGrammarSymbol& symbol = token.Symbol;
        // Kind 2 is refused, kind 3 is the lowest that passes.
        if (token.Number < kFirstSpelledKind)
            Error(symbol.Pos, symbol.Spelling() + " has kind " + std::to_string(token.Number) +
                                  ", which the lookahead steps over as layout");
        if (!symbol.Quoted) {
            if (token.Reading != TqvTextReading::Scanner)
                Error(symbol.Pos, "token name " + symbol.Name +
                                      " in a section of texts: the scanner reads names alone");
            return;
        }
        // True for printable ASCII without blanks or capitals: select and <= pass, Select fails at
        // its S, and a UTF-8 letter outside ASCII fails because its bytes are 0x80 or more.
        const bool lowerAscii = std::all_of(symbol.Name.begin(), symbol.Name.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u > ' ' && u < 0x7f && !(c >= 'A' && c <= 'Z');
        });
        if (token.Reading != TqvTextReading::Scanner && !lowerAscii)
            Error(symbol.Pos, "the scanner compares " + symbol.Spelling() +
                                  " with lower-cased text: write it in ASCII lower case, "
                                  "without blanks");
    }

    const TqvGrammar& fGrammar;
    std::map<int, const TqvGrammarKind*> fFirstOfNumber;
    std::map<std::string, const TqvGrammarKind*> fFirstOfName;
    std::vector<TqvGrammarDiagnostic> fProblems;
};

// Keeps the order of grammar.Tokens, which thus becomes the order of the table rows. The pointers
// lead into the grammar and must not outlive it.
std::vector<const TqvGrammarToken*> TokensRead(const TqvGrammar& grammar, TqvTextReading reading) {
    std::vector<const TqvGrammarToken*> tokens;
    for (const TqvGrammarToken& token : grammar.Tokens)
        if (token.Symbol.Quoted && token.Reading == reading)
            tokens.push_back(&token);
    return tokens;
}

} // namespace

std::vector<TqvGrammarDiagnostic> qvCheckTokenKinds(const TqvGrammar& grammar) {
    // This test also guards the dereference in TokenEnum, which the checker relies on.
    if (!grammar.TokenEnum)
        return {};
    return TqvTokenKindChecker(grammar).Run();
}

std::string qvTokensHeaderText(const TqvGrammar& grammar) {
    const TqvGrammarTokenEnum& kinds = TokenEnum(grammar);
    std::vector<const TqvGrammarKind*> named;
    for (const TqvGrammarKind& kind : kinds.Kinds)
        if (!kind.CppName.empty())
            named.push_back(&kind);
    // Sorts pointers, so the grammar keeps its own order; kinds of equal number stay in the order
    // of the block.
    std::stable_sort(named.begin(), named.end(),
                     [](const auto* a, const auto* b) { return a->Number < b->Number; });
    std::string text = "#pragma once\n\n" + GeneratedNote(grammar, "The token kinds");
    text += "\nenum " + kinds.Name + " : int {\n";
    for (const TqvGrammarKind* kind : named)
        text += "    " + kind->CppName + " = " + std::to_string(kind->Number) + ",\n";
    return text + "};\n";
}

std::string qvTokenTablesText(const TqvGrammar& grammar, const std::string& tokensInclude) {
    const TqvGrammarTokenEnum& kinds = TokenEnum(grammar);
    const std::string dialect = DialectName(kinds.Name);
    std::string text =
        "#pragma once\n\n" + GeneratedNote(grammar, "The keyword table and the symbol rows");
    text += "\n#include \"core/sql/engine/keyword_spelling.h\"\n"
            "#include \"core/sql/engine/scanner_shapes.h\"\n"
            "#include \"" +
            tokensInclude + "\"\n\n#include <array>\n#include <string_view>\n";
    const std::vector<const TqvGrammarToken*> keywords =
        TokensRead(grammar, TqvTextReading::Keyword);
    text += "\n// The keywords the scanner looks up, lower case, with their kinds.\n";
    // The array's size comes from the same list as its rows, so the two cannot disagree.
    text += "inline constexpr std::array<TqvKeywordSpelling, " + std::to_string(keywords.size()) +
            "> kqv" + dialect + "Keywords{{\n";
    for (const TqvGrammarToken* token : keywords)
        text +=
            "    {" + CppQuoted(token->Symbol.Name) + ", " + std::to_string(token->Number) + "},\n";
    text += "}};\n";
    const std::vector<const TqvGrammarToken*> symbols = TokensRead(grammar, TqvTextReading::Symbol);
    text += "\n// The symbols the shaped scanner reads, each by its text.\n";
    text += "inline constexpr std::array<TqvShape, " + std::to_string(symbols.size()) + "> kqv" +
            dialect + "SymbolRows{{\n";
    // Keyword rows carry the kind as a number, these rows the text of CppKind as it stands, which
    // must therefore compile in the generated header.
    for (const TqvGrammarToken* token : symbols)
        text +=
            "    qvSymbolShape(" + CppQuoted(token->Symbol.Name) + ", " + token->CppKind + "),\n";
    text += "}};\n";
    text +=
        "\n// The kind of a keyword of the dialect; a word that is no keyword does not compile.\n";
    text += "consteval int " + kinds.Lookup + "(std::string_view AWord) {\n";
    text += "    return qvKeywordKindOf(kqv" + dialect + "Keywords, AWord);\n}\n";
    return text;
}
