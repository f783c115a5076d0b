/*
 * Turns grammar text into a TqvGrammar by recursive descent straight over the characters, with no
 * separate token stage. One reader object serves one file, and an import runs a nested reader on
 * the same grammar and import stack, so the declarations of all files land in the same lists in
 * reading order. The first word of a declaration picks its method; rule bodies go through
 * ReadSequence, ReadItem and the group readers, which call each other for nesting. Names of rules
 * and tokens are stored as written and not looked up here. The first error throws with its
 * position, so a caller gets a whole grammar or none.
 */
#include "grammar_reader.h"

#include "code_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// These words cannot name a rule: ReadSequence takes them for annotations, and ReadItem refuses
// them further on in a sequence. A word added here also needs its own branch in ReadAnnotation,
// whose last branch would otherwise read it as ExcludeWaysByKinds.
const char* const kAnnotationWords[] = {"IF",
                                        "ENTRY",
                                        "SKIP",
                                        "NOSKIP",
                                        "ExcludeWaysBySecondKinds",
                                        "ExcludeWaysByKinds",
                                        "ExcludeWaysByTexts",
                                        "KeepWaysIf"};

bool IsAnnotationWord(const std::string& word) {
    return std::find(std::begin(kAnnotationWords), std::end(kAnnotationWords), word) !=
           std::end(kAnnotationWords);
}

// The kinds a parser's sets can hold (TqvKindSet::kMaxKinds).
constexpr long kMaxKindNumbers = 1024;

bool IsIdentStart(char c) {
    // The cast matters because the character functions of the C library are undefined for negative
    // values, which a plain char may have for bytes from 0x80 up.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsUtf8Continuation(char c) {
    // Continuation bytes have the top bits 10. Of a character stored as C3 A9, C3 masks to C0 and
    // counts as a start, while A9 masks to 80 and does not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// +1 for a bracket that opens, -1 for one that closes, 0 otherwise: the nesting that
// parameter lists are split at.
int BracketDepthChange(char c) {
    if (c == '(' || c == '<' || c == '[' || c == '{')
        return 1;
    if (c == ')' || c == '>' || c == ']' || c == '}')
        return -1;
    return 0;
}

// A parameter marked out, from the start of its type to the end of its name.
TqvGrammarOutParam OutParam(const std::string& params, std::size_t from) {
    // The parameter ends at the first comma outside brackets, so the comma in "std::map<int, int>&
    // m" does not cut it short.
    std::size_t end = from;
    for (int depth = 0; end < params.size() && (depth > 0 || params[end] != ','); ++end)
        depth += BracketDepthChange(params[end]);
    std::size_t last = end;
    while (last > from && std::isspace(static_cast<unsigned char>(params[last - 1])))
        --last;
    // The name is the run of identifier characters at the very end, and what stands before it is
    // the type. From " TNode*& node, int n" this takes "node" and "TNode*&".
    std::size_t first = last;
    while (first > from && IsIdentChar(params[first - 1]))
        --first;
    // Blanks are left out of the type so that "TNode * & node" passes the test for a reference to
    // a pointer below just as "TNode*& node" does.
    std::string type;
    for (std::size_t i = from; i < first; ++i)
        if (!std::isspace(static_cast<unsigned char>(params[i])))
            type += params[i];
    return {params.substr(first, last - first), type.ends_with("*&")};
}

// Parameters may be marked "out" for the reader ("out TNode*& node"); C++ has no such
// word, so the marks are dropped, and the marked parameters kept in outs.
std::string WithoutOutMarkers(const std::string& params, std::vector<TqvGrammarOutParam>& outs) {
    std::string result;
    int depth = 0;
    // True from the start of a parameter until its first character that is not blank, so "out"
    // counts as a mark only as the first word of a parameter.
    bool atStart = true;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const char c = params[i];
        // A blank must follow the word, which keeps a type such as "outer" from being cut.
        if (atStart && params.compare(i, 3, "out") == 0 && i + 3 < params.size() &&
            std::isspace(static_cast<unsigned char>(params[i + 3]))) {
            // OutParam only looks ahead; the loop still copies the parameter itself to the result.
            outs.push_back(OutParam(params, i + 3));
            // This leaves i on the last blank after the mark, and the loop's own step moves on to
            // the type. "int a, out TNode*& node" thus becomes "int a, TNode*& node".
            i += 3;
            while (i + 1 < params.size() && std::isspace(static_cast<unsigned char>(params[i + 1])))
                ++i;
            atStart = false;
            continue;
        }
        depth += BracketDepthChange(c);
        // A comma inside brackets starts no parameter, so the depth must be updated before this
        // test.
        atStart =
            (depth == 0 && c == ',') || (atStart && std::isspace(static_cast<unsigned char>(c)));
        result += c;
    }
    return result;
}

std::string LoadFile(const std::string& path, const TqvGrammarPos& from) {
    // Binary mode keeps the bytes as they are in the file; a carriage return is then skipped as a
    // blank like any other. An unreadable file is reported at the position given, which for an
    // import is the import declaration.
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw EqvGrammarError(from, "cannot read grammar file \"" + path + "\"");
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Reads one file's text, character by character, keeping the line number.
class TqvGrammarFileReader {
public:
    // The grammar and the import stack are held by reference and must outlive the reader; the text
    // and the file name are its own.
    TqvGrammarFileReader(TqvGrammar& grammar, std::string text, std::string file,
                         std::vector<std::string>& importStack)
        : fGrammar(grammar)
        , fText(std::move(text))
        , fFile(std::move(file))
        , fImportStack(importStack) {}

    void ReadAll() {
        // Blanks are skipped before the test for the end, so that comments or empty lines after
        // the last declaration are not taken for the start of another.
        while (SkipBlanks(), !AtEnd())
            ReadTopLevel();
    }

private:
    // --- characters -------------------------------------------------------------------

    bool AtEnd() const { return fAt >= fText.size(); }
    // Past the end this answers a null character, which lets callers compare one or two characters
    // ahead without a range check. Loops that wait for a certain character must still ask AtEnd,
    // or they would never stop.
    char Peek(std::size_t ahead = 0) const {
        return fAt + ahead < fText.size() ? fText[fAt + ahead] : '\0';
    }
    // Reading moves forward only through here, which keeps fLine and fLineStart in step with fAt.
    // There is no range check, so the caller must know that a character is left.
    char Next() {
        const char c = fText[fAt++];
        if (c == '\n') {
            ++fLine;
            fLineStart = fAt;
        }
        return c;
    }
    TqvGrammarPos Pos() const { return {fFile, fLine, Column()}; }
    // The column of the next character, counting characters (not the bytes of UTF-8).
    int Column() const {
        // The column is counted from the line's start whenever a position is asked for, so Next
        // has nothing to keep for it. After one character of two bytes the answer is 2, not 3.
        int column = 1;
        for (std::size_t i = fLineStart; i < fAt; ++i)
            column += !IsUtf8Continuation(fText[i]);
        return column;
    }

    // This form reports where reading stands; the one below takes an earlier position, so that
    // something left open is reported where it began.
    [[noreturn]] void Fail(const std::string& message) const { Fail(Pos(), message); }
    [[noreturn]] void Fail(const TqvGrammarPos& pos, const std::string& message) const {
        throw EqvGrammarError(pos, message);
    }

    std::string Describe() const {
        if (AtEnd())
            return "the end of the file";
        return std::string("'") + Peek() + "'";
    }

    void SkipBlanks() {
        while (!AtEnd()) {
            if (std::isspace(static_cast<unsigned char>(Peek()))) {
                Next();
            } else if (Peek() == '/' && Peek(1) == '/') {
                // The line break is left for the next turn, where it is skipped as a blank and
                // counted.
                while (!AtEnd() && Peek() != '\n')
                    Next();
            } else if (Peek() == '/' && Peek(1) == '*') {
                const TqvGrammarPos start = Pos();
                Next();
                Next();
                while (!AtEnd() && !(Peek() == '*' && Peek(1) == '/'))
                    Next();
                if (AtEnd())
                    Fail(start, "unterminated comment");
                Next();
                Next();
            } else {
                return;
            }
        }
    }

    // Blanks are skipped even when the answer is false. A failed try therefore leaves the reader
    // at the next significant character, which is where ExpectChar then reports its error.
    bool TryChar(char c) {
        SkipBlanks();
        if (Peek() != c)
            return false;
        Next();
        return true;
    }

    void ExpectChar(char c, const std::string& context) {
        if (!TryChar(c))
            Fail(std::string("'") + c + "' expected " + context + ", found " + Describe());
    }

    bool AtIdent() {
        SkipBlanks();
        return IsIdentStart(Peek());
    }

    // Moves past blanks but not past the word. The first character is not checked to be a letter,
    // so callers ask AtIdent first or compare the answer with a known word; it is empty where no
    // word stands.
    std::string PeekIdent() {
        SkipBlanks();
        std::size_t end = fAt;
        while (end < fText.size() && IsIdentChar(fText[end]))
            ++end;
        return fText.substr(fAt, end - fAt);
    }

    std::string ReadIdent(const std::string& what) {
        if (!AtIdent())
            Fail(what + " expected, found " + Describe());
        std::string name;
        while (!AtEnd() && IsIdentChar(Peek()))
            name += Next();
        return name;
    }

    // A double-quoted text; \" and \\ stand for " and \.
    std::string ReadQuoted() {
        // The caller must already be at the opening quote, which is passed unchecked.
        const TqvGrammarPos start = Pos();
        Next();
        std::string text;
        while (!AtEnd() && Peek() != '"' && Peek() != '\n') {
            // Only the backslash before a quote or another backslash is dropped. Any other stays
            // in the text: \n in the grammar gives two characters, a backslash and an n.
            if (Peek() == '\\' && (Peek(1) == '"' || Peek(1) == '\\'))
                Next();
            text += Next();
        }
        // One test catches both a line break and the end of the file, where Peek answers a null
        // character.
        if (Peek() != '"')
            Fail(start, "unterminated quoted text");
        Next();
        if (text.empty())
            Fail(start, "empty quoted text");
        return text;
    }

    std::string ReadQuotedArgument(const std::string& what) {
        SkipBlanks();
        if (Peek() != '"')
            Fail(what + " expected, found " + Describe());
        return ReadQuoted();
    }

    // Skips a C++ string or character literal, copying it to text.
    void CopyLiteral(std::string& text) {
        const char quote = Next();
        text += quote;
        while (!AtEnd() && Peek() != quote && Peek() != '\n') {
            // A backslash is copied together with the character after it, so an escaped quote does
            // not end the literal. The check before the second copy covers a backslash that is the
            // last character of the file.
            if (Peek() == '\\')
                text += Next();
            if (!AtEnd())
                text += Next();
        }
        if (AtEnd() || Peek() == '\n')
            Fail("unterminated literal in C++ text");
        text += Next();
    }

    // C++ text up to the next ';' outside brackets and literals (the ';' is consumed).
    std::string ReadCppUntilSemicolon(const std::string& what) {
        SkipBlanks();
        std::string text;
        int depth = 0;
        while (!AtEnd() && !(depth == 0 && Peek() == ';')) {
            const char c = Peek();
            // Literals are copied whole, so that a semicolon or a bracket inside one neither ends
            // the text nor changes the depth.
            if (c == '"' || c == '\'') {
                CopyLiteral(text);
                continue;
            }
            // Angle brackets are not counted here, since they do not matter for finding the
            // semicolon. A closing bracket at depth 0 is copied as text and leaves the depth at 0.
            if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if ((c == ')' || c == ']' || c == '}') && depth > 0)
                --depth;
            text += Next();
        }
        if (AtEnd())
            Fail("';' expected after " + what);
        const TqvGrammarPos semicolon = Pos();
        Next();
        text = Trim(text);
        if (text.empty())
            Fail(semicolon, what + " expected before ';'");
        return text;
    }

    // C++ text between an opening bracket (already at it) and its matching close.
    // Angle brackets nest, except in "->" and inside round brackets, so comparisons in
    // arguments must be written in round brackets.
    std::string ReadCppBracketed(char open, char close) {
        const TqvGrammarPos start = Pos();
        Next();
        std::string text;
        // "round" counts round, square and curly brackets together. "angle" moves only when the
        // text was opened by '<'; for one opened by '(' an angle bracket is an ordinary character.
        int round = 0, angle = 0;
        while (true) {
            if (AtEnd())
                Fail(start, std::string("unterminated C++ text after '") + open + "'");
            const char c = Peek();
            if (c == '"' || c == '\'') {
                CopyLiteral(text);
                continue;
            }
            // The '>' of "->" neither closes the text nor lowers the angle count: "<p->x>" gives
            // "p->x".
            const bool arrow = c == '>' && !text.empty() && text.back() == '-';
            // The close is tested before the counting below, which would otherwise take it for
            // text. In "<std::map<int, int>& m>" the first '>' finds angle at 1 and lowers it to
            // 0; the second finds 0 and ends the text.
            if (round == 0 && angle == 0 && c == close && !arrow) {
                Next();
                return Trim(text);
            }
            if (c == '(' || c == '[' || c == '{')
                ++round;
            else if ((c == ')' || c == ']' || c == '}') && round > 0)
                --round;
            else if (open == '<' && round == 0 && c == '<')
                ++angle;
            else if (open == '<' && round == 0 && c == '>' && angle > 0 && !arrow)
                --angle;
            text += Next();
        }
    }

    // (. C++ code .) — at "(.".
    TqvGrammarCode ReadAction() {
        // The position kept is that of the opening "(.". The code is stored as written, blanks and
        // line breaks included, and ends at the first ".)" wherever that stands, since literals
        // are not told apart here.
        TqvGrammarCode code{{}, Pos()};
        Next();
        Next();
        while (!(Peek() == '.' && Peek(1) == ')')) {
            if (AtEnd())
                Fail(code.Pos, "unterminated action: '.)' expected");
            code.Text += Next();
        }
        Next();
        Next();
        return code;
    }

    // An action opens with the same bracket as a group of alternatives, so ReadItem has to ask
    // this before it takes a '(' for a group.
    bool AtAction() {
        SkipBlanks();
        return Peek() == '(' && Peek(1) == '.';
    }

    // --- top level -----------------------------------------------------------------------

    void ReadTopLevel() {
        const TqvGrammarPos pos = Pos();
        const std::string word = ReadIdent("a rule or a declaration");
        SkipBlanks();
        // What follows the word decides, so the words of declarations stay free as rule names:
        // "entry = ..." is a rule called entry, while "entry Parse = ..." declares an entry. An
        // unknown word goes to ReadRule, which then misses its '='.
        const bool isRule = Peek() == '=' || Peek() == '<';
        if (!isRule && word == "parser")
            ReadParser(pos);
        else if (!isRule && word == "header")
            ReadInclude(fGrammar.Headers, "header");
        else if (!isRule && word == "source")
            ReadInclude(fGrammar.Sources, "source");
        else if (!isRule && word == "import")
            ReadImport(pos);
        else if (!isRule && word == "tokens")
            ReadTokens();
        else if (!isRule && word == "members")
            ReadMembers();
        else if (!isRule && word == "entry")
            ReadEntry(pos);
        else if (!isRule && word == "twopass")
            ReadTwoPass();
        else if (!isRule && word == "base")
            ReadBase(pos);
        else if (!isRule && word == "alias")
            ReadAlias(pos);
        else
            ReadRule(word, pos);
    }

    void ReadParser(const TqvGrammarPos& pos) {
        // The grammar is shared by all files read, so a second parser declaration fails even when
        // it stands in an imported file.
        if (!fGrammar.ParserName.empty())
            Fail(pos, "parser class already named at " + fGrammar.ParserPos.Text());
        fGrammar.ParserName = ReadIdent("parser class name");
        fGrammar.ParserPos = pos;
        ExpectChar(';', "after the parser class name");
    }

    // A file named again (by a grammar and a file it imports, say) is included once.
    void ReadInclude(std::vector<std::string>& target, const std::string& what) {
        std::string file = ReadQuotedArgument("quoted " + what + " file name");
        ExpectChar(';', "after the " + what + " file name");
        if (std::find(target.begin(), target.end(), file) == target.end())
            target.push_back(std::move(file));
    }

    void ReadImport(const TqvGrammarPos& pos) {
        const std::string name = ReadQuotedArgument("quoted file name to import");
        ExpectChar(';', "after the imported file name");
        namespace fs = std::filesystem;
        // The name is taken relative to the folder of the importing file, not the working
        // directory. The normal form makes different spellings such as "a/../b" and "b" equal in
        // the string comparisons that follow.
        const fs::path path = fs::path(fFile).parent_path() / name;
        const std::string file = path.lexically_normal().string();
        // This must come before the test for files already read: a file still being read is in
        // both lists, and the other order would pass over a circle of imports in silence.
        if (std::find(fImportStack.begin(), fImportStack.end(), file) != fImportStack.end())
            Fail(pos, "\"" + name + "\" imports itself");
        // The import is recorded even when the file was read before. If a file imports y and z,
        // and y imports z as well, z is read once but all three imports are kept.
        fGrammar.Imports.emplace_back(fFile, file);
        if (std::find(fGrammar.Files.begin(), fGrammar.Files.end(), file) != fGrammar.Files.end())
            return; // read once only
        fGrammar.Files.push_back(file);
        fImportStack.push_back(file);
        // The imported file is read to its end before this one goes on, so its declarations come
        // ahead of those written after the import. The nested reader has its own position and line
        // count.
        TqvGrammarFileReader(fGrammar, LoadFile(file, pos), file, fImportStack).ReadAll();
        fImportStack.pop_back();
    }

    TqvGrammarSymbol ReadSymbol(const std::string& context) {
        SkipBlanks();
        TqvGrammarSymbol symbol;
        symbol.Pos = Pos();
        if (Peek() == '"') {
            symbol.Name = ReadQuoted();
            // Keeps a quoted text apart from a token name of the same letters.
            symbol.Quoted = true;
        } else {
            symbol.Name = ReadIdent("a token name or quoted text " + context);
        }
        return symbol;
    }

    void ReadTokens() {
        // A name after the word opens the numbered form, a bracket the form with C++ kinds. A
        // grammar has one form or the other, and each checks for the other; several blocks of C++
        // kinds may follow each other and add to one list.
        if (AtIdent())
            return ReadNumberedTokens();
        if (fGrammar.TokenEnum)
            Fail("a tokens block of C++ kinds after the numbered one at " +
                 fGrammar.TokenEnum->Pos.Text());
        ExpectChar('{', "after 'tokens'");
        while (!TryChar('}')) {
            if (AtEnd())
                Fail("'}' expected to close the tokens block");
            TqvGrammarToken token;
            token.Symbol = ReadSymbol("in the tokens block");
            ExpectChar('=', "after " + token.Symbol.Spelling() + " in the tokens block");
            token.CppKind = ReadCppUntilSemicolon("the C++ kind of " + token.Symbol.Spelling());
            fGrammar.Tokens.push_back(std::move(token));
        }
    }

    // tokens TqvXTokenKind keyword xkKeyword { kinds, keywords { ... }, symbols { ... } }
    void ReadNumberedTokens() {
        const TqvGrammarPos pos = Pos();
        if (fGrammar.TokenEnum)
            Fail(pos, "the token kinds are already numbered at " + fGrammar.TokenEnum->Pos.Text());
        if (!fGrammar.Tokens.empty())
            Fail(pos, "a numbered tokens block after one of C++ kinds at " +
                          fGrammar.Tokens.front().Symbol.Pos.Text());
        // ReadKind adds its kinds through the grammar, so the enumeration must exist before the
        // first one is read.
        TqvGrammarTokenEnum& kinds = fGrammar.TokenEnum.emplace();
        kinds.Pos = pos;
        kinds.Name = ReadIdent("the name of the kinds' enumeration");
        if (ReadIdent("'keyword' after the enumeration's name") != "keyword")
            Fail(pos, "'keyword' and the name of the keyword lookup expected after the "
                      "enumeration's name");
        kinds.Lookup = ReadIdent("the name of the keyword lookup");
        ExpectChar('{', "after the name of the keyword lookup");
        // One counter runs through the whole block, so the numbering goes on across the keywords
        // and symbols sections instead of starting again in each.
        int next = 0;
        while (!TryChar('}')) {
            if (AtEnd())
                Fail("'}' expected to close the tokens block");
            const std::string section = SectionAhead();
            if (section.empty()) {
                // A kind written outside both sections is one whose tokens the scanner reads.
                ReadKind(TqvTextReading::Scanner, next);
                continue;
            }
            const TqvTextReading reading =
                section == "keywords" ? TqvTextReading::Keyword : TqvTextReading::Symbol;
            while (!TryChar('}')) {
                if (AtEnd())
                    Fail("'}' expected to close the " + section + " section");
                ReadKind(reading, next);
            }
        }
    }

    // "keywords" or "symbols" when a section of the tokens block opens here (and is
    // read up to its '{'), empty otherwise.
    std::string SectionAhead() {
        const std::string word = PeekIdent();
        if (word != "keywords" && word != "symbols")
            return {};
        // The three values belong together: looking for the '{' may pass line breaks, and
        // restoring fAt alone would leave the line count wrong. Going back lets a kind be called
        // "keywords" or "symbols", as in "keywords = 5;".
        const std::size_t at = fAt;
        const int line = fLine;
        const std::size_t lineStart = fLineStart;
        ReadIdent(word);
        if (TryChar('{'))
            return word;
        fAt = at;
        fLine = line;
        fLineStart = lineStart;
        return {};
    }

    // One kind: its token names and texts, then "= CppName" and "= number", each where
    // it has one; "CppName [= number];" alone is a kind nothing spells. Without a number
    // a kind is one more than the one written before it (the first, 0).
    void ReadKind(TqvTextReading reading, int& next) {
        const TqvGrammarPos pos = Pos();
        std::vector<TqvGrammarSymbol> spellings;
        while (SkipBlanks(), !AtEnd() && Peek() != '=' && Peek() != ';')
            spellings.push_back(ReadSymbol("in the tokens block"));
        TqvGrammarKind kind;
        kind.Pos = pos;
        const bool numbered = ReadKindNameAndNumber(kind);
        // A single unquoted name with no C++ name after it is itself the C++ name and makes no
        // token. "Ident;" is thus a bare kind, "Ident = xkIdent;" a token Ident of the kind
        // xkIdent, and a lone quoted text stays a token.
        if (kind.CppName.empty() && spellings.size() == 1 && !spellings.front().Quoted) {
            kind.CppName = spellings.front().Name;
            spellings.clear();
        }
        if (spellings.empty() && kind.CppName.empty())
            Fail(pos, "a kind without a name");
        if (!numbered)
            kind.Number = next;
        // Set for numbered kinds too, so counting goes on from a number given: "A; B = 5; C;" at
        // the start of a block gives 0, 5 and 6.
        next = kind.Number + 1;
        for (TqvGrammarSymbol& symbol : spellings) {
            TqvGrammarToken token;
            token.Symbol = std::move(symbol);
            // A kind without a C++ name is referred to by its number written as text.
            token.CppKind = kind.CppName.empty() ? std::to_string(kind.Number) : kind.CppName;
            token.Number = kind.Number;
            token.Reading = reading;
            fGrammar.Tokens.push_back(std::move(token));
        }
        // The kind is moved away last because the loop above still reads its name and number.
        fGrammar.TokenEnum->Kinds.push_back(std::move(kind));
    }

    // "= CppName", "= number", both or none, and the ';'; answers whether a number was.
    bool ReadKindNameAndNumber(TqvGrammarKind& kind) {
        bool numbered = false;
        while (TryChar('=')) {
            SkipBlanks();
            // The C++ name has to come before the number: after "= 5" a further "= Name" ends in
            // the error below, as does a second name.
            if (std::isdigit(static_cast<unsigned char>(Peek()))) {
                if (numbered)
                    Fail("a kind has one number");
                kind.Number = ReadKindNumber();
                numbered = true;
            } else if (kind.CppName.empty() && !numbered) {
                kind.CppName = ReadIdent("the kind's C++ name or number");
            } else {
                Fail("a kind is written \"names = CppName = number;\"");
            }
        }
        ExpectChar(';', "after a kind of the tokens block");
        return numbered;
    }

    int ReadKindNumber() {
        const TqvGrammarPos pos = Pos();
        long number = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            number = number * 10 + (Next() - '0');
            // Checked after each digit, so the value stays small however many digits follow: it is
            // at most 1023 before a step and 10239 after it. 1023 is accepted and 1024 refused.
            if (number >= kMaxKindNumbers)
                Fail(pos, "a kind number is below " + std::to_string(kMaxKindNumbers));
        }
        return int(number);
    }

    void ReadMembers() {
        if (!AtAction())
            Fail("'(.' expected after 'members'");
        // Several members blocks may be given, also in different files; they are kept in the order
        // read.
        fGrammar.Members.push_back(ReadAction());
    }

    // base ClassName "header";
    void ReadBase(const TqvGrammarPos& pos) {
        // The file name in the position serves as the mark that a base class was named.
        if (!fGrammar.Base.Pos.File.empty())
            Fail(pos, "base class already named at " + fGrammar.Base.Pos.Text());
        fGrammar.Base.ClassName = ReadIdent("base class name");
        fGrammar.Base.Header = ReadQuotedArgument("quoted header of the base class");
        fGrammar.Base.Pos = pos;
        ExpectChar(';', "after the base class's header");
    }

    void ReadTwoPass() {
        fGrammar.TwoPass = true;
        ExpectChar(';', "after 'twopass'");
    }

    void ReadEntry(const TqvGrammarPos& pos) {
        TqvGrammarEntry entry;
        entry.Pos = pos;
        entry.Name = ReadIdent("entry operation name");
        ExpectChar('=', "after the entry operation name");
        entry.RuleName = ReadIdent("rule name");
        SkipBlanks();
        if (!(Peek() == '-' && Peek(1) == '>'))
            Fail("'->' and the result type expected after the entry's rule");
        Next();
        Next();
        entry.ResultType = ReadCppUntilSemicolon("the entry's result type");
        fGrammar.Entries.push_back(std::move(entry));
    }

    // --- rules -----------------------------------------------------------------------------

    // alias name = rule; : a rule of one call, marked, that the composition replaces.
    void ReadAlias(const TqvGrammarPos& pos) {
        // An alias is stored among the rules with a body of one call. The call and the body take
        // the position of the name after '=', the rule that of the declaration.
        TqvGrammarRule rule;
        rule.Alias = true;
        rule.Pos = pos;
        rule.Name = ReadIdent("alias name");
        if (IsAnnotationWord(rule.Name))
            Fail(pos, "'" + rule.Name + "' is reserved and cannot name a rule");
        ExpectChar('=', "after the alias name " + rule.Name);
        SkipBlanks();
        TqvGrammarItem call;
        call.Kind = TqvGrammarItemKind::Call;
        call.Pos = Pos();
        call.RuleName = ReadIdent("the name of the rule the alias stands for");
        ExpectChar(';', "after the rule the alias " + rule.Name + " stands for");
        rule.Body.Pos = call.Pos;
        rule.Body.Items.push_back(std::move(call));
        fGrammar.Rules.push_back(std::move(rule));
    }

    void ReadRule(const std::string& name, const TqvGrammarPos& pos) {
        if (IsAnnotationWord(name))
            Fail(pos, "'" + name + "' is reserved and cannot name a rule");
        TqvGrammarRule rule;
        rule.Name = name;
        rule.Pos = pos;
        SkipBlanks();
        if (Peek() == '<')
            rule.Params = WithoutOutMarkers(ReadCppBracketed('<', '>'), rule.OutParams);
        ExpectChar('=', "after the rule name " + name);
        // Groups are numbered from 1 within each rule, so the count has to start again before the
        // body is read.
        fGroupCount = 0;
        ReadSequence(rule.Body);
        // ReadSequence accepts annotations at the start of any sequence, a rule's body included,
        // so they are refused here afterwards.
        const TqvGrammarAnnotations& annotations = rule.Body.Annotations;
        if (!annotations.Predicates.empty() || !annotations.Resolvers.empty() ||
            annotations.Entry || annotations.Skip || annotations.NoSkip)
            Fail(rule.Body.Pos, "annotations belong at the start of an alternative, an "
                                "option or a repetition, not of a rule");
        // ReadSequence stops at a '|' without taking it. This test only gives a clearer message
        // than the missing ';' would.
        if (Peek() == '|')
            Fail("alternatives at the top of a rule must be written in ( )");
        ExpectChar(';', "at the end of rule " + name);
        rule.GroupCount = fGroupCount;
        fGrammar.Rules.push_back(std::move(rule));
    }

    // word{...}, the word read at pos.
    void ReadSymbolList(std::vector<TqvGrammarSymbol>& symbols, const std::string& word,
                        const TqvGrammarPos& pos) {
        ExpectChar('{', "after " + word);
        while (!TryChar('}')) {
            if (AtEnd())
                Fail("'}' expected to close " + word);
            symbols.push_back(ReadSymbol("in " + word));
            // The answer is ignored, so commas are optional: "{a b}", "{a, b}" and "{a, b,}" read
            // alike.
            TryChar(',');
        }
        if (symbols.empty())
            Fail(pos, word + " needs at least one token");
    }

    void ReadTextList(std::vector<std::string>& texts, const std::string& word,
                      const TqvGrammarPos& pos) {
        ExpectChar('{', "after " + word);
        while (!TryChar('}')) {
            if (AtEnd())
                Fail("'}' expected to close " + word);
            texts.push_back(ReadQuotedArgument("quoted text in " + word));
            TryChar(',');
        }
        if (texts.empty())
            Fail(pos, word + " needs at least one text");
    }

    // "(" name ")": a member function of the parser.
    void ReadMemberName(std::string& name, const std::string& word) {
        SkipBlanks();
        if (Peek() != '(')
            Fail("'(' expected after " + word);
        Next();
        SkipBlanks();
        // Asking first lets a missing name fail with a message that names the annotation. Only a
        // plain name fits between the brackets, not an expression.
        name = AtIdent() ? ReadIdent("member function name") : std::string();
        if (name.empty())
            Fail(word + " needs the name of a member function");
        ExpectChar(')', "after the member function name");
    }

    void ReadAnnotation(TqvGrammarAnnotations& annotations) {
        // ReadSequence calls this only at one of the annotation words. IF and the resolvers may be
        // repeated and add up; ENTRY, and SKIP or NOSKIP, may be given once per sequence.
        const TqvGrammarPos pos = Pos();
        const std::string word = ReadIdent("annotation");
        if (word == "IF") {
            SkipBlanks();
            if (Peek() != '(')
                Fail("'(' expected after IF");
            // The position is that of the bracket, where the condition's text begins, while errors
            // about the annotation as a whole use the position of its word.
            const TqvGrammarPos codePos = Pos();
            annotations.Predicates.push_back({ReadCppBracketed('(', ')'), codePos});
            if (annotations.Predicates.back().Text.empty())
                Fail(pos, "IF needs a condition");
        } else if (word == "ENTRY") {
            if (annotations.Entry)
                Fail(pos, "ENTRY given twice");
            // Created before the list is read, so that its presence alone tells that ENTRY was
            // given.
            annotations.Entry.emplace();
            ReadSymbolList(*annotations.Entry, word, pos);
        } else if (word == "SKIP" || word == "NOSKIP") {
            if (annotations.Skip || annotations.NoSkip)
                Fail(pos, "SKIP or NOSKIP given twice");
            // Kept for ReadAlternatives, which can refuse the annotation only once the whole
            // sequence has been read.
            annotations.SkipPos = pos;
            if (word == "NOSKIP")
                annotations.NoSkip = true;
            else
                ReadSymbolList(annotations.Skip.emplace(), word, pos);
        } else {
            TqvGrammarResolver resolver;
            resolver.Pos = pos;
            if (word == "ExcludeWaysByTexts") {
                resolver.Kind = TqvResolverKind::Texts;
                ReadTextList(resolver.Texts, word, pos);
            } else if (word == "KeepWaysIf") {
                resolver.Kind = TqvResolverKind::Member;
                ReadMemberName(resolver.Member, word);
            } else {
                resolver.Kind = word == "ExcludeWaysBySecondKinds" ? TqvResolverKind::SecondKinds
                                                                   : TqvResolverKind::Kinds;
                ReadSymbolList(resolver.Symbols, word, pos);
            }
            annotations.Resolvers.push_back(std::move(resolver));
        }
    }

    // Items up to (not including) one of | ) ] } ; or the end of the file.
    void ReadSequence(TqvGrammarSequence& sequence) {
        SkipBlanks();
        sequence.Pos = Pos();
        while (AtIdent() && IsAnnotationWord(PeekIdent()))
            ReadAnnotation(sequence.Annotations);
        while (true) {
            SkipBlanks();
            const char c = Peek();
            // The closing character is left for the caller, which knows whether it fits. A
            // sequence may end at once, so "( a | )" has a second alternative without items.
            if (AtEnd() || c == '|' || c == ')' || c == ']' || c == '}' || c == ';')
                return;
            sequence.Items.push_back(ReadItem());
        }
    }

    TqvGrammarItem ReadItem() {
        TqvGrammarItem item;
        item.Pos = Pos();
        const char c = Peek();
        if (c == '"') {
            item.Kind = TqvGrammarItemKind::Terminal;
            item.Symbol = ReadSymbol("");
        } else if (AtAction()) {
            item.Kind = TqvGrammarItemKind::Action;
            item.Code = ReadAction();
        } else if (c == '(') {
            ReadAlternatives(item);
        } else if (c == '[' || c == '{') {
            ReadOptionOrRepetition(item, c);
        } else if (IsIdentStart(c)) {
            const std::string name = ReadIdent("rule or token name");
            // Annotations at the start of the sequence have been read by now, so one met here
            // stands after an item.
            if (IsAnnotationWord(name))
                Fail(item.Pos, "annotation " + name +
                                   " must stand at the start of an alternative, an option or "
                                   "a repetition");
            // Any bare name is stored as a call, even where it may name a token: what it stands
            // for can still be declared further on.
            item.Kind = TqvGrammarItemKind::Call;
            item.RuleName = name;
            SkipBlanks();
            if (Peek() == '<')
                item.Args = ReadCppBracketed('<', '>');
        } else {
            Fail("unexpected " + Describe() + " in a rule");
        }
        return item;
    }

    void ReadAlternatives(TqvGrammarItem& item) {
        item.Kind = TqvGrammarItemKind::Alternatives;
        // The number is taken before the bodies are read, so an outer group comes before those
        // inside it: "( a [ b ] ) { c }" is numbered 1, 2, 3.
        item.GroupNumber = ++fGroupCount;
        Next();
        do {
            item.Bodies.emplace_back();
            // The last body is looked up anew after each addition, since adding one may move the
            // others. Groups nested in it grow their own lists, so the reference holds while the
            // sequence is read.
            ReadSequence(item.Bodies.back());
            const TqvGrammarAnnotations& annotations = item.Bodies.back().Annotations;
            if (annotations.Skip || annotations.NoSkip)
                Fail(annotations.SkipPos, "SKIP and NOSKIP belong to options and repetitions");
        } while (TryChar('|'));
        ExpectChar(')', "to close the group opened at line " + std::to_string(item.Pos.Line));
    }

    void ReadOptionOrRepetition(TqvGrammarItem& item, char open) {
        const bool option = open == '[';
        const char close = option ? ']' : '}';
        item.Kind = option ? TqvGrammarItemKind::Option : TqvGrammarItemKind::Repetition;
        item.GroupNumber = ++fGroupCount;
        Next();
        // An option or a repetition has exactly one body; a choice inside it is a group of its own
        // with its own number.
        item.Bodies.emplace_back();
        ReadSequence(item.Bodies.back());
        if (Peek() == '|')
            Fail(std::string("alternatives inside ") + open + " " + close +
                 " must be written in their own ( )");
        ExpectChar(close, "to close the " + std::string(option ? "option" : "repetition") +
                              " opened at line " + std::to_string(item.Pos.Line));
    }

    TqvGrammar& fGrammar;
    std::string fText;
    std::string fFile;
    // The files being read now, from the main file inwards, shared by the nested readers to find
    // circles of imports.
    std::vector<std::string>& fImportStack;
    // A byte offset into fText, not a count of characters.
    std::size_t fAt = 0;
    int fLine = 1;
    std::size_t fLineStart = 0; // where the current line starts in fText
    int fGroupCount = 0;
};

TqvGrammar ReadGrammar(const std::string& text, const std::string& fileName) {
    TqvGrammar grammar;
    grammar.MainFile = fileName;
    grammar.Files.push_back(fileName);
    // The main file starts out in both lists, so an import that leads back to it is reported as a
    // circle like any other.
    std::vector<std::string> importStack{fileName};
    TqvGrammarFileReader(grammar, text, fileName, importStack).ReadAll();
    return grammar;
}

} // namespace

TqvGrammar TqvGrammarReader::ReadFile(const std::string& path) {
    // Brought to the same normal form as imported names, because ReadImport compares file names as
    // strings.
    const std::string file = std::filesystem::path(path).lexically_normal().string();
    return ReadGrammar(LoadFile(file, {file, 0}), file);
}

// The text comes from memory, but its imports are still loaded from disk, relative to the folder
// part of the file name given.
TqvGrammar TqvGrammarReader::ReadText(const std::string& text, const std::string& fileName) {
    return ReadGrammar(text, fileName);
}
