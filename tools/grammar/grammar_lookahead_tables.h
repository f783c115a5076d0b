#pragma once

#include "code_writer.h"
#include "grammar_constants.h"
#include "grammar_model.h"

#include <map>
#include <string>
#include <vector>

// Writes a grammar's lookahead as the constant tables that the parser's lookahead
// runner walks (TqvLookaheadProgram): each rule's body, and each group's kind, bodies,
// tests and prediction. Groups are numbered rule by rule in written order, an enclosed
// group after the one that holds it; the single pass names a group by that number.
// The predicates and the resolvers that call a member of the parser become members of
// their own, numbered, that the runner calls by number.
class TqvLookaheadTables {
public:
    // The parser's static member that holds the tables.
    static constexpr const char* kProgram = "kLookaheadProgram";

    explicit TqvLookaheadTables(const TqvGrammar& grammar);

    int GroupIndex(const TqvGrammarItem& group) const { return fGroupIndex.at(&group); }

    // The tables, the program and the members answering predicates and resolvers by
    // number: in the source that holds the entries, after the constants.
    void Write(TqvCodeWriter& source, TqvGrammarConstants& constants) const;
    // Their declarations in the parser class (private).
    void Declare(TqvCodeWriter& header) const;

private:
    struct TqvGroupPlace {
        const TqvGrammarRule* Rule;
        const TqvGrammarItem* Group;
    };

    void Number(const TqvGrammarRule& rule, const TqvGrammarSequence& sequence);
    // Appends the sequence's items to items, and the closes of its brackets a lookahead
    // may step over (TqvLookaheadClose) to closes; answers "{first, count}".
    std::string Sequence(const TqvGrammarSequence& sequence, std::vector<std::string>& items,
                         std::vector<std::string>& closes) const;
    std::string Kinds(const TqvKindIndexSet& set, TqvGrammarConstants& constants) const;
    std::string BracketCloses(const std::vector<std::string>& closes) const;
    std::string BracketsAndEntries(const std::vector<std::string>& closes,
                                   const std::vector<std::string>& entries) const;
    std::string Resolver(const TqvGrammarResolver& resolver, TqvGrammarConstants& constants) const;
    std::string Group(const TqvGroupPlace& place, int firstBody,
                      TqvGrammarConstants& constants) const;
    void WriteArray(TqvCodeWriter& source, const std::string& type, const std::string& name,
                    const std::vector<std::string>& rows) const;
    void WritePredicates(TqvCodeWriter& source) const;
    void WriteMembers(TqvCodeWriter& source) const;

    const TqvGrammar& fGrammar;
    std::vector<TqvGroupPlace> fGroups;
    std::map<const TqvGrammarItem*, int> fGroupIndex;
    // the bodies with predicates, in group order, and the members the resolvers call
    std::vector<const TqvGrammarAnnotations*> fPredicates;
    std::map<const TqvGrammarAnnotations*, int> fPredicateIndex;
    std::vector<std::string> fMembers;
};
