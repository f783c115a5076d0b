#pragma once

#include "code_writer.h"
#include "grammar_model.h"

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
    // The table of the strings the next tokens must fit on each path of a group (see
    // TqvPathsAhead), the strings as TqvGrammarItem::PathsAhead holds them. Asking again
    // for a group answers the name.
    std::string AheadName(const std::string& group,
                          const std::vector<std::vector<std::vector<TqvKindIndexSet>>>& paths);

    // An anonymous namespace with every constant named so far.
    void Write(TqvCodeWriter& source) const;

private:
    struct TqvPathsFunction {
        std::string Name;
        std::vector<TqvKindIndexSet> Entries;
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

    void WriteSets(TqvCodeWriter& source) const;
    void WritePathsFunctions(TqvCodeWriter& source) const;
    TqvClasses ClassesOf(const std::vector<TqvKindIndexSet>& sets) const;
    TqvClasses AheadClasses() const;
    // The table k<name>ClassOfKind of the class of each kind.
    void WriteClassTable(TqvCodeWriter& source, const std::string& name,
                         const TqvClasses& classes) const;
    void WriteAheads(TqvCodeWriter& source, const TqvClasses& classes) const;
    void WriteAhead(TqvCodeWriter& source, const TqvAheadTable& table, int classCount,
                    const std::vector<int>& kindOfClass) const;

    const TqvGrammar& fGrammar;
    std::map<TqvKindIndexSet, int> fSets;
    std::vector<const TqvKindIndexSet*> fSetOrder;
    std::map<std::vector<std::string>, int> fTexts;
    std::vector<const std::vector<std::string>*> fTextsOrder;
    std::vector<TqvPathsFunction> fPaths;
    std::vector<TqvAheadTable> fAheads;
};
