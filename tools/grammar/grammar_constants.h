#pragma once

#include "code_writer.h"
#include "grammar_model.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The constants the generated lookahead tests against, each named once in the order first
// asked for and written together at the top of the generated source: kind sets, text
// lists, the functions that answer an alternatives group's paths for a kind (by its class
// among every entry set they test), and the tables of the token strings ahead of each
// path of a group.
//
// The tables ahead test kinds through classes: kinds that the same sets of those tables
// hold form one class, and each group tells apart only the classes its own sets do. A
// grammar has a few dozen classes against hundreds of kinds and a group a handful, so a
// group's tables, indexed by its classes, stay in a few cache lines.
class TqvGrammarConstants {
public:
    explicit TqvGrammarConstants(const TqvGrammar& grammar)
        : fGrammar(grammar) {}

    std::string SetName(const TqvKindIndexSet& set);
    std::string TextsName(const std::vector<std::string>& texts);
    // The function that answers, for a kind, the alternatives of a group a way held alone
    // can take, as path bits. Asking again for a group answers the name.
    std::string PathsFunction(const std::string& group,
                              const std::vector<TqvKindIndexSet>& entries);
    // The function that answers, for a kind, a single pass's decision of a group that
    // the next token settles alone: the one path left (for an option or repetition, 1
    // to take the body and 0 to leave), or -1 where none or several are. It reads the
    // kind's class once, as PathsFunction's, and tests nothing after it. Asking again for
    // a group answers the name. A path of unsettled (as path bits) is never a choice alone:
    // its guard is still to be tested, so that the table answers -1 where it is left.
    std::string ChoiceFunction(const std::string& group,
                               const std::vector<TqvKindIndexSet>& entries, bool takeOrLeave,
                               std::uint64_t unsettled = 0);
    // The table of the strings the next tokens must fit on each path of a group (see
    // TqvPathsAhead), the strings as TqvGrammarItem::PathsAhead holds them. Asking again
    // for a group answers the name.
    std::string AheadName(const std::string& group,
                          const std::vector<std::vector<std::vector<TqvKindIndexSet>>>& paths);

    // A list of token strings ahead (TqvStringsAheadList), as a single pass compares the
    // tokens ahead with a place's strings up to the end of its rule. Asking again for the
    // same strings answers the name.
    std::string StringsName(const TqvStringsAhead& strings);
    // The array of the string lists of a group's paths, for a prediction in context.
    std::string InContextName(const std::string& group, const std::vector<TqvStringsAhead>& paths);
    // The table of a group's paths with the kinds each can take second after a first kind
    // that several paths share (TqvPathPairsList), sorted by the first kind.
    std::string PairsName(const std::string& group, const std::vector<TqvPathPair>& pairs);

    // The table of a paths or choice function's answers by the class of the kind
    // (kFirstClassOfKind), which a decision reads by the class a single pass noted.
    static std::string ByClass(const std::string& function);
    // The table kFirstClassOfKind, written even where this source's functions need none.
    static constexpr const char* kFirstClassTable = "kFirstClassOfKind";
    void WriteFirstClassTable() { fWritesFirstClasses = true; }
    // The class past those of kFirstClassOfKind, noted where a single pass has no kind
    // noted: every choice table answers none (-1) for it.
    int UnreadClass() const { return FirstClasses().Count; }

    // An anonymous namespace with every constant named so far.
    void Write(TqvCodeWriter& source) const;

private:
    // The address of the set of kinds that start the strings of a list a token may pass
    // over (TqvStringsAheadList::Starts), or nullptr.
    std::string StartsName(const TqvStringsAhead& strings);
    // The address of the set of kinds that start the strings of a list none of whose
    // strings is empty (TqvStringsAheadList::Firsts), or nullptr.
    std::string FirstsName(const TqvStringsAhead& strings);

    struct TqvPathsFunction {
        std::string Name;
        std::vector<TqvKindIndexSet> Entries;
        bool Choice = false;         // a ChoiceFunction's rather than a PathsFunction's
        bool TakeOrLeave = false;    // for a Choice: an option's or repetition's
        std::uint64_t Unsettled = 0; // for a Choice: paths that are no choice alone
    };
    struct TqvAheadTable {
        std::string Name;
        std::vector<std::vector<std::vector<TqvKindIndexSet>>> Paths;
    };
    // Classes of kinds: the kinds that the same sets hold share one.
    struct TqvClasses {
        std::map<int, int> ClassOfKind; // kinds in no set are in class 0
        int Count = 1;
        std::vector<int> KindOfClass; // a kind of each class, -1 for class 0
    };

    TqvClasses FirstClasses() const;
    std::string SetValue(const TqvKindIndexSet& set) const;
    void WriteSets(TqvCodeWriter& source) const;
    void WriteStrings(TqvCodeWriter& source) const;
    // A path pair in C++ ("{kind, path, &set}"), with its kind's number where the kinds are
    // numbered.
    struct TqvPairWritten {
        int Number = -1;
        std::string Text;
    };
    void WritePairs(TqvCodeWriter& source, const std::string& name,
                    std::vector<TqvPairWritten> pairs) const;
    void WritePathsFunctions(TqvCodeWriter& source) const;
    std::string RegisterPathsFunction(TqvPathsFunction function);
    // A function's answer for a kind of each class but 0, as the table lists it.
    static std::string PathsValue(const std::vector<TqvKindIndexSet>& entries, int kind);
    static std::string ChoiceValue(const TqvPathsFunction& function, int kind);
    TqvClasses ClassesOf(const std::vector<TqvKindIndexSet>& sets) const;
    TqvClasses AheadClasses() const;
    // The table k<name>ClassOfKind of the class of each kind.
    void WriteClassTable(TqvCodeWriter& source, const std::string& name,
                         const TqvClasses& classes) const;
    // The class of each kind number up to the greatest the classes name; empty for kinds
    // that are not numbered.
    std::vector<int> ClassOfEachNumber(const TqvClasses& classes) const;
    void WriteAheads(TqvCodeWriter& source, const TqvClasses& classes) const;
    void WriteAhead(TqvCodeWriter& source, const TqvAheadTable& table, const TqvClasses& classes,
                    const std::vector<int>& classOfNumber) const;

    const TqvGrammar& fGrammar;
    std::map<TqvKindIndexSet, int> fSets;
    std::vector<const TqvKindIndexSet*> fSetOrder;
    std::map<std::vector<std::string>, int> fTexts;
    std::vector<const std::vector<std::string>*> fTextsOrder;
    std::vector<TqvPathsFunction> fPaths;
    std::vector<TqvAheadTable> fAheads;
    std::map<TqvStringsAhead, int> fStrings;
    // each list's strings and the addresses of the kinds that start them, in C++
    struct TqvStringsWritten {
        std::string Strings;
        std::string Starts;
        std::string Firsts;
    };
    std::vector<TqvStringsWritten> fStringsWritten;
    std::vector<std::pair<std::string, std::string>> fInContext; // name, the lists' addresses
    std::vector<std::pair<std::string, std::vector<TqvPairWritten>>> fPairs; // by name
    bool fWritesFirstClasses = false;
};
