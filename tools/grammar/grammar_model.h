#pragma once

#include "grammar_error.h"
#include "grammar_kind_index_set.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A terminal as written: a token name (IDENT) or a quoted text ("select").
struct TqvGrammarSymbol {
    std::string Name;
    bool Quoted = false;
    TqvGrammarPos Pos;
    int Kind = -1; // index into TqvGrammar::Kinds, set by the analysis

    std::string Spelling() const { return Quoted ? "\"" + Name + "\"" : Name; }
};

// A piece of C++ copied into the generated code, with where it was written.
struct TqvGrammarCode {
    std::string Text;
    TqvGrammarPos Pos;
};

enum class TqvResolverKind { SecondKinds, Kinds, Texts, Member };

// ExcludeWaysBySecondKinds{...}, ExcludeWaysByKinds{...}, ExcludeWaysByTexts{...} or
// KeepWaysIf(member).
struct TqvGrammarResolver {
    TqvResolverKind Kind = TqvResolverKind::Kinds;
    TqvGrammarPos Pos;
    std::vector<TqvGrammarSymbol> Symbols; // the kinds forms
    std::vector<std::string> Texts;        // the texts form
    std::string Member;                    // the member form
};

// What may stand at the start of an alternative or of an option or repetition body.
struct TqvGrammarAnnotations {
    std::vector<TqvGrammarCode> Predicates;             // IF(...), all must hold
    std::vector<TqvGrammarResolver> Resolvers;          // applied in written order
    std::optional<std::vector<TqvGrammarSymbol>> Entry; // ENTRY{...}
    std::optional<std::vector<TqvGrammarSymbol>> Skip;  // SKIP{...}
    bool NoSkip = false;                                // NOSKIP
    TqvGrammarPos SkipPos;
};

struct TqvGrammarItem;

// A sequence of items: a rule body, one alternative, or an option or repetition body.
struct TqvGrammarSequence {
    TqvGrammarPos Pos;
    TqvGrammarAnnotations Annotations;
    std::vector<TqvGrammarItem> Items;
};

enum class TqvGrammarItemKind { Terminal, Call, Action, Alternatives, Option, Repetition };

// A kind test computed for a group: no value means no test.
using TqvKindTest = std::optional<TqvKindIndexSet>;

// Token strings as sequences of kind sets, the first token first: a sequence as long as
// the prediction's depth stands for the strings of that length and longer; a shorter
// one, in a language that stops at the end of its rule, for strings that end the rule
// after its last token.
using TqvStringsAhead = std::vector<std::vector<TqvKindIndexSet>>;

// A path of a group that a first kind starts, with the kinds that can come second.
struct TqvPathPair {
    int First = -1;
    int Path = 0;
    TqvKindIndexSet Seconds;

    bool operator==(const TqvPathPair&) const = default;
};

struct TqvGrammarItem {
    TqvGrammarItemKind Kind = TqvGrammarItemKind::Action;
    TqvGrammarPos Pos;
    TqvGrammarSymbol Symbol;                // Terminal
    std::string RuleName;                   // Call
    std::string Args;                       // Call: C++ arguments of the build method
    int Rule = -1;                          // Call: index into TqvGrammar::Rules
    TqvGrammarCode Code;                    // Action
    std::vector<TqvGrammarSequence> Bodies; // groups: the alternatives, or the one body
    int GroupNumber = 0;                    // groups: 1, 2, ... in written order within the rule
    // Repetitions: the rule's locals that only the loop uses, declared where it is entered
    // (TqvGrammarLocalScopes).
    std::vector<TqvGrammarCode> Locals;

    // Filled by the analysis for groups: one entry test per body, and the skip test
    // of an option or repetition.
    std::vector<TqvKindTest> EntryTests;
    TqvKindTest SkipTest;
    // Also filled by the analysis: the kinds a way can go on with when it takes each
    // body, and (options and repetitions) when it leaves the group, counting what can
    // follow the rule wherever it is called and the end of input. A way whose next
    // token is in none of them dies at that token without matching it, so these tests
    // narrow the ones above without changing what parses, which way wins or where an
    // error is reported. The generated code tests the intersection.
    std::vector<TqvKindIndexSet> ViableEntries;
    TqvKindIndexSet ViableSkip;
    // Filled by the prediction analysis: for each path, the token strings it can go on
    // with, each as the kinds its next tokens can have, the first token first. The
    // paths are the alternatives in order, or an option's or repetition's body followed
    // by its way out.
    std::vector<std::vector<std::vector<TqvKindIndexSet>>> PathsAhead;
    // The same strings up to the end of the rule only (sequences shorter than the depth
    // end it), for the groups whose paths the strings above may leave open: a single pass
    // tells those apart by where their rule was called (PredictsInContext).
    std::vector<TqvStringsAhead> LocalPathsAhead;
    bool PredictsInContext = false;
    // Calls and groups: what follows the item up to the end of its rule. A call notes it
    // in a single pass while the callee runs (NotesContext), for the groups below that
    // predict in context or check what follows them.
    TqvStringsAhead LocalAfter;
    bool NotesContext = false;
    // Calls: the counters of open-ended calls this one is among (TqvGrammarOpenEnds), one
    // for each kind the rest of the rule may go on with that could also go on with what
    // the call read; a single pass counts those under way.
    std::vector<int> OpenEndedCounters;
    // Groups predicting in context: the counters of the open-ended calls that the tokens
    // after a path's end of the rule may depend on (TqvGrammarOpenEnds); and PathsAhead
    // and PairsAhead counting none of the calls of the counters that on their own let
    // them tell more (ClosingCounters, PairsClosingCounters), for a single pass with none
    // of those under way (none where no counter does).
    std::vector<int> CandidateCounters;
    std::vector<int> ClosingCounters;
    std::optional<std::vector<TqvStringsAhead>> ClosedPathsAhead;
    std::vector<int> PairsClosingCounters;
    std::optional<std::vector<TqvPathPair>> ClosedPairsAhead;
    // Groups whose paths may stay open in a single pass: where the group's own lookahead
    // leaves ways of several paths, those whose next tokens fit neither what follows the
    // group (LocalAfter) nor, past the rule's end, what follows its calls are dropped.
    bool ChecksWhatFollows = false;
    // Of those, the alternatives that may end the rule where another one goes on with the
    // same tokens: their lookahead stops soon after, so it is run first (one bit a path).
    std::uint64_t FollowFirst = 0;
    // Groups: where several paths can start with one kind, what each can take second
    // (TqvGrammarPairs), for the paths whose seconds leave out some another one takes.
    std::vector<TqvPathPair> PairsAhead;
    // Groups: for each path that opens with a round bracket and must go on past its
    // matching close with one of a few kinds, those kinds; empty for any other path
    // (TqvGrammarBrackets). The paths are the alternatives, or an option's or
    // repetition's body.
    std::vector<TqvKindIndexSet> PastBracket;
    // Alternatives: the paths that open, within their first few items, a round bracket
    // whose inside starts with a rule that starts with few kinds (a sub-query): where the
    // text holds something else in the bracket, such a path dies within a few tokens, so a
    // group's lookahead reads it briefly before it follows it (one bit a path;
    // TqvGrammarBrackets).
    std::uint64_t ReadBrieflyFirst = 0;
    // Alternatives: the paths that are one bracket, from its open to its close, which a
    // group's lookahead reads stepping over the inside at once: they are followed first
    // (one bit a path; TqvGrammarBrackets).
    std::uint64_t EnclosedPaths = 0;
    // An open round bracket of a sequence: how many of the sequence's items (actions not
    // counted) lead up to the item that closes it (its matching close, or a group whose
    // alternatives each hold that close), where every item between keeps the brackets
    // balanced; 0 otherwise (TqvGrammarBrackets). A lookahead that only asks where a path
    // goes on can then step over the inside to the matching close.
    int ItemsToClose = 0;

    bool IsGroup() const {
        return Kind == TqvGrammarItemKind::Alternatives || Kind == TqvGrammarItemKind::Option ||
               Kind == TqvGrammarItemKind::Repetition;
    }
};

// A parameter of a rule marked out: the rule hands a value to its caller through it.
struct TqvGrammarOutParam {
    std::string Name;
    // Whether it is a plain pointer (written "T*& name"): a node handed out so is owned
    // by nobody until an action takes it.
    bool PlainPointer = false;
};

struct TqvGrammarRule {
    std::string Name;
    // Declared "alias Name = rule;": another name of the rule its body calls, whose calls
    // and entries go to that rule (qvComposeImports).
    bool Alias = false;
    std::string Params; // C++ parameters of the build method
    std::vector<TqvGrammarOutParam> OutParams;
    TqvGrammarPos Pos;
    TqvGrammarSequence Body;
    int GroupCount = 0;

    bool Nullable = false;
    TqvKindIndexSet First;
    // What can follow the rule at any of its calls, and the end of input (every rule's
    // lookahead can be run on its own).
    TqvKindIndexSet Follow;
    // Whether the rule's operations count their nesting (TqvGrammarRecursion): at least
    // one rule on every cycle of calls does.
    bool GuardsNesting = false;
};

// How the scanner reads the texts of a kind in a numbered tokens block: with code of its
// own, by its keyword table (the texts of a "keywords" section) or as symbol rows of the
// shaped scanner (a "symbols" section).
enum class TqvTextReading { Scanner, Symbol, Keyword };

// A token name or text declared in a tokens block, with its C++ kind constant.
struct TqvGrammarToken {
    TqvGrammarSymbol Symbol;
    std::string CppKind;
    int Number = -1; // a numbered block's kind number; -1 in a block of C++ constants
    TqvTextReading Reading = TqvTextReading::Scanner;
};

// A kind of a numbered tokens block: its number and its enumerator (none for a kind that
// only its texts name, such as most keywords).
struct TqvGrammarKind {
    int Number = 0;
    std::string CppName;
    TqvGrammarPos Pos;
};

// A tokens block that numbers its kinds ("tokens TqvXTokenKind keyword xkKeyword { ... }"):
// qvgrammar writes the enumeration, the keyword table and the symbol rows from it, and the
// generated parser tests kinds by number.
struct TqvGrammarTokenEnum {
    std::string Name;   // the enumeration
    std::string Lookup; // the compile-time keyword lookup for hand-written code
    TqvGrammarPos Pos;
    std::vector<TqvGrammarKind> Kinds; // in written order
};

// entry ParseSelect = selectStatement -> TSQLSelectStatement*;
struct TqvGrammarEntry {
    std::string Name;
    std::string RuleName;
    std::string ResultType;
    TqvGrammarPos Pos;
    int Rule = -1;
};

// The class a parser derives from, and the header that declares it.
struct TqvGrammarBase {
    std::string ClassName = "TqvBaseParser";
    std::string Header = "core/sql/engine/base_parser.h";
    TqvGrammarPos Pos; // where "base" was declared; no file for the default
};

struct TqvGrammar {
    // How many tokens the predictions look ahead (TqvGrammarPrediction).
    int PredictionDepth = 0;
    std::string ParserName;
    TqvGrammarPos ParserPos;
    TqvGrammarBase Base;
    std::string MainFile;
    std::vector<std::string> Files; // every file read, main file first
    // Each import as written: the importing file and the file it names (qvComposeImports).
    std::vector<std::pair<std::string, std::string>> Imports;
    std::vector<std::string> Headers;    // included by the generated header
    std::vector<std::string> Sources;    // included by the generated source
    std::vector<TqvGrammarCode> Members; // copied into the class body
    std::vector<TqvGrammarToken> Tokens;
    std::optional<TqvGrammarTokenEnum> TokenEnum; // a numbered tokens block
    std::vector<TqvGrammarEntry> Entries;
    std::vector<TqvGrammarRule> Rules;

    // Distinct C++ kind constants; every set refers to them by index (analysis).
    std::vector<std::string> Kinds;
    // The number of each of Kinds, for a numbered tokens block (empty otherwise).
    std::vector<int> KindNumbers;
    // The index in Kinds of the end of input (qvTokenEof), added by the analysis.
    int EofKind = -1;
    // The indexes in Kinds of the round brackets, -1 for a grammar without them.
    int OpenBracketKind = -1;
    int CloseBracketKind = -1;
    // Where the actions hand a node over while a single-pass build may still stop (see
    // qvCheckNodeHandOver), found by the analysis; a grammar with any builds in two
    // passes only.
    std::vector<TqvGrammarDiagnostic> HandOverProblems;
    // The first counter of open-ended calls that cuts the calls further in than a kind's
    // own (TqvGrammarOpenEnds); a group closes on those only where it closes on no other.
    int FirstCutCounter = 0;
    // Declared "twopass;": the parser knowingly builds in two passes only, and its
    // hand-over problems are no warnings.
    bool TwoPass = false;

    // Whether the parser can build a text in a single pass (BuildsInOnePass).
    bool BuildsInOnePass() const { return !TwoPass && HandOverProblems.empty(); }

    int FindRule(const std::string& name) const;
};
