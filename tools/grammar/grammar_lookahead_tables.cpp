/*
 * Turns a grammar into the C++ source of constant tables that describe its rules, items, groups,
 * bodies and resolvers, plus two switch functions for what the tables can only name by number. The
 * constructor walks the grammar once and fixes the numbers of groups, predicates and members;
 * Write then serialises rows in that same order. Rows refer to one another by position, as an
 * index or as a first index with a count, so the walking order in both places must stay the same.
 * Declare writes the class declarations that match what Write defines.
 */
#include "grammar_lookahead_tables.h"

#include "code_text.h"
#include "grammar_lookahead_emitter.h"
#include "grammar_paths.h"

#include <algorithm>

namespace {

// The group's kind as the item and group kinds spell it.
const char* GroupKind(TqvGrammarItemKind kind) {
    // Anything but the first two kinds is spelled as a repetition, so callers must pass only group
    // kinds; Sequence handles terminals, calls and actions before it gets here.
    switch (kind) {
    case TqvGrammarItemKind::Alternatives:
        return "Alternatives";
    case TqvGrammarItemKind::Option:
        return "Option";
    default:
        return "Repetition";
    }
}

// The bodies a group's tests guard: each alternative, or the body of an option or
// repetition.
std::size_t GuardedBodies(const TqvGrammarItem& group) {
    // For an option or repetition the answer is 1 whatever Bodies holds, so callers read Bodies[0]
    // without checking that it exists.
    return group.Kind == TqvGrammarItemKind::Alternatives ? group.Bodies.size() : 1;
}

// WriteArray writes nothing for an empty table, so its name must not appear in the program; an
// empty initialiser stands in for it.
std::string Span(const std::vector<std::string>& rows, const std::string& name) {
    return rows.empty() ? "{}" : name;
}

} // namespace

// Groups are numbered first, because the second loop visits bodies through fGroups. The indexes
// are keyed by the addresses of items and annotations inside the grammar, so the grammar must
// outlive this object and its vectors must not be reallocated.
TqvLookaheadTables::TqvLookaheadTables(const TqvGrammar& grammar)
    : fGrammar(grammar) {
    for (const TqvGrammarRule& rule : grammar.Rules)
        Number(rule, rule.Body);
    for (const TqvGroupPlace& place : fGroups) {
        const TqvGrammarItem& group = *place.Group;
        for (std::size_t k = 0; k < GuardedBodies(group); ++k) {
            const TqvGrammarAnnotations& annotations = group.Bodies[k].Annotations;
            // A number stands for all predicates of one body together: a body with two predicates
            // takes one entry, and WritePredicates joins them in one case.
            if (!annotations.Predicates.empty()) {
                fPredicateIndex.emplace(&annotations, int(fPredicates.size()));
                fPredicates.push_back(&annotations);
            }
            // Members are kept once by name, in order of first use, so bodies that name the same
            // member share one case in KeepsWayByMember.
            for (const TqvGrammarResolver& resolver : annotations.Resolvers)
                if (resolver.Kind == TqvResolverKind::Member &&
                    std::find(fMembers.begin(), fMembers.end(), resolver.Member) == fMembers.end())
                    fMembers.push_back(resolver.Member);
        }
    }
}

// Numbers groups outer before inner, in reading order: a body holding group A, which contains B,
// followed by C gives A 0, B 1 and C 2. The number is taken before the recursion, so fGroups and
// the written group rows line up.
void TqvLookaheadTables::Number(const TqvGrammarRule& rule, const TqvGrammarSequence& sequence) {
    for (const TqvGrammarItem& item : sequence.Items) {
        if (!item.IsGroup())
            continue;
        fGroupIndex.emplace(&item, int(fGroups.size()));
        fGroups.push_back({&rule, &item});
        for (const TqvGrammarSequence& body : item.Bodies)
            Number(rule, body);
    }
}

// --- the tables ------------------------------------------------------------------------------

void TqvLookaheadTables::Write(TqvCodeWriter& source, TqvGrammarConstants& constants) const {
    // Items and closes are shared by rules and bodies: the rules' sequences are appended first,
    // then those of the groups' bodies. A rule's row stands at its position in the grammar, which
    // is the number that calls and entries write.
    std::vector<std::string> items;
    std::vector<std::string> closes;
    std::vector<std::string> rules;
    for (const TqvGrammarRule& rule : fGrammar.Rules)
        rules.push_back("{" + Sequence(rule.Body, items, closes) + ", " +
                        (rule.GuardsNesting ? "true" : "false") + "}");
    std::vector<std::string> bodies;
    std::vector<std::string> resolvers;
    std::vector<std::string> groups;
    for (const TqvGroupPlace& place : fGroups) {
        const TqvGrammarItem& group = *place.Group;
        // The group's row is built before its bodies are added, so the current size is the index
        // of its first body. With three alternatives in group 0 and an option as group 1, the
        // first bodies are 0 and 3.
        groups.push_back(Group(place, int(bodies.size()), constants));
        for (std::size_t k = 0; k < GuardedBodies(group); ++k) {
            const TqvGrammarAnnotations& annotations = group.Bodies[k].Annotations;
            const auto predicate = fPredicateIndex.find(&annotations);
            // Taken before this body's resolvers are appended; a body without resolvers gets the
            // next free index with a count of 0.
            const int firstResolver = int(resolvers.size());
            for (const TqvGrammarResolver& resolver : annotations.Resolvers)
                resolvers.push_back(Resolver(resolver, constants));
            // A body without predicates holds -1, which no predicate number can be.
            bodies.push_back(
                "{" + Sequence(group.Bodies[k], items, closes) + ", " +
                Kinds(qvEntrySet(group, k), constants) + ", " +
                (predicate == fPredicateIndex.end() ? "-1" : std::to_string(predicate->second)) +
                ", " + std::to_string(firstResolver) + ", " +
                std::to_string(annotations.Resolvers.size()) + "}");
        }
    }
    std::vector<std::string> entries;
    for (const TqvGrammarEntry& entry : fGrammar.Entries)
        entries.push_back(std::to_string(entry.Rule));
    source.Line();
    source.Line("namespace {");
    WriteArray(source, "int", "kLookaheadEntries", entries);
    WriteArray(source, "TqvLookaheadItem", "kLookaheadItems", items);
    WriteArray(source, "TqvLookaheadResolver", "kLookaheadResolvers", resolvers);
    WriteArray(source, "TqvLookaheadClose", "kLookaheadCloses", closes);
    WriteArray(source, "TqvLookaheadBody", "kLookaheadBodies", bodies);
    WriteArray(source, "TqvLookaheadRule", "kLookaheadRules", rules);
    source.Line("} // namespace");
    const std::string parser = fGrammar.ParserName + "::";
    // The groups are a static member of the parser and not in the unnamed namespace, since their
    // rows name the parser's private path functions. The class declares the array without a bound,
    // so its definition comes ahead of the program that uses it.
    if (!groups.empty()) {
        source.Line();
        source.Line("const TqvLookaheadGroup " + parser + "kLookaheadGroups[] = {");
        for (const std::string& row : groups)
            source.Line("    " + row + ",");
        source.Line("};");
    }
    source.Line();
    // The members are positional, so the order of these spans must follow that of
    // TqvLookaheadProgram.
    source.Line("const TqvLookaheadProgram " + parser + kProgram + "{" +
                Span(rules, "kLookaheadRules") + ", " + Span(groups, "kLookaheadGroups") + ", " +
                Span(bodies, "kLookaheadBodies") + ", " + Span(items, "kLookaheadItems") + ", " +
                Span(resolvers, "kLookaheadResolvers") + BracketsAndEntries(closes, entries) +
                "};");
    WritePredicates(source);
    WriteMembers(source);
}

void TqvLookaheadTables::WriteArray(TqvCodeWriter& source, const std::string& type,
                                    const std::string& name,
                                    const std::vector<std::string>& rows) const {
    // C++ allows no array without elements, so an empty table is left out altogether; see Span.
    if (rows.empty())
        return;
    source.Line("constexpr " + type + " " + name + "[] = {");
    // several rows a line: the tables are long, and read by no one line by line
    constexpr std::size_t kLineWidth = 96;
    std::string line;
    for (const std::string& row : rows) {
        // The 2 counts the space before the row and the comma after it, but not the indentation. A
        // line of 90 characters takes a row of 4 (96 in all), while a row of 5 starts a new line.
        // A row wider than the limit gets a line to itself.
        if (!line.empty() && line.size() + row.size() + 2 > kLineWidth) {
            source.Line("    " + line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + row + ",";
    }
    source.Line("    " + line);
    source.Line("};");
}

// Appends the sequence's items in one unbroken run and returns its first index and length. Nested
// bodies are not entered here: a group adds just its number, or its inner items would split the
// run. With 5 items present, a terminal, an action and a call give {5, 2}.
std::string TqvLookaheadTables::Sequence(const TqvGrammarSequence& sequence,
                                         std::vector<std::string>& items,
                                         std::vector<std::string>& closes) const {
    const std::size_t first = items.size();
    for (const TqvGrammarItem& item : sequence.Items) {
        switch (item.Kind) {
        case TqvGrammarItemKind::Terminal:
            // Recorded before the terminal is pushed, so the size is the terminal's own index: at
            // item 5 with 3 items to close, the row is {5, 3}.
            if (item.ItemsToClose > 0)
                closes.push_back("{" + std::to_string(items.size()) + ", " +
                                 std::to_string(item.ItemsToClose) + "}");
            items.push_back("{TqvLookaheadItemKind::Terminal, " +
                            fGrammar.Kinds[std::size_t(item.Symbol.Kind)] + "}");
            break;
        case TqvGrammarItemKind::Call:
            items.push_back("{TqvLookaheadItemKind::Call, " + std::to_string(item.Rule) + "}");
            break;
        // Actions get no row, so item indexes and sequence lengths do not count them.
        case TqvGrammarItemKind::Action:
            break;
        default:
            items.push_back("{TqvLookaheadItemKind::" + std::string(GroupKind(item.Kind)) + ", " +
                            std::to_string(GroupIndex(item)) + "}");
            break;
        }
    }
    return "{" + std::to_string(first) + ", " + std::to_string(items.size() - first) + "}";
}

// The program's last members, where there are any: the brackets a lookahead may step over
// with the round brackets' kinds, and the entries.
std::string TqvLookaheadTables::BracketsAndEntries(const std::vector<std::string>& closes,
                                                   const std::vector<std::string>& entries) const {
    if (entries.empty())
        return BracketCloses(closes);
    // The entries come last, so without closes the three members before them still need
    // placeholders; without entries, BracketCloses may leave them all out.
    return (closes.empty() ? std::string(", {}, -1, -1") : BracketCloses(closes)) +
           ", kLookaheadEntries";
}

// The brackets a lookahead may step over and the round brackets' kinds, where there are any.
std::string TqvLookaheadTables::BracketCloses(const std::vector<std::string>& closes) const {
    // The bracket kinds index the grammar's kinds only once some terminal has a close.
    if (closes.empty())
        return "";
    return ", kLookaheadCloses, " + fGrammar.Kinds[std::size_t(fGrammar.OpenBracketKind)] + ", " +
           fGrammar.Kinds[std::size_t(fGrammar.CloseBracketKind)];
}

// One kind, or the address of a set of any other size, as the single-kind and set forms
// of the tests take them.
std::string TqvLookaheadTables::Kinds(const TqvKindIndexSet& set,
                                      TqvGrammarConstants& constants) const {
    // The -1 marks the set form, which an empty set takes too.
    if (set.size() == 1)
        return "{" + fGrammar.Kinds[std::size_t(*set.begin())] + ", nullptr}";
    return "{-1, &" + constants.SetName(set) + "}";
}

std::string TqvLookaheadTables::Resolver(const TqvGrammarResolver& resolver,
                                         TqvGrammarConstants& constants) const {
    switch (resolver.Kind) {
    // Second kinds are written as a set even when there is just one, unlike the next case, which
    // goes through Kinds.
    case TqvResolverKind::SecondKinds:
        return "{TqvLookaheadResolverKind::SecondKinds, {-1, &" +
               constants.SetName(qvKindsOf(resolver.Symbols)) + "}}";
    case TqvResolverKind::Kinds:
        return "{TqvLookaheadResolverKind::Kinds, " +
               Kinds(qvKindsOf(resolver.Symbols), constants) + "}";
    case TqvResolverKind::Texts:
        return "{TqvLookaheadResolverKind::Texts, {}, &" + constants.TextsName(resolver.Texts) +
               "}";
    case TqvResolverKind::Member:
        break;
    }
    // The search finds the member because the constructor gathered names from the same groups and
    // bodies that Write visits; its position is the case number in KeepsWayByMember.
    const auto member = std::find(fMembers.begin(), fMembers.end(), resolver.Member);
    return "{TqvLookaheadResolverKind::Member, {}, nullptr, " +
           std::to_string(member - fMembers.begin()) + "}";
}

std::string TqvLookaheadTables::Group(const TqvGroupPlace& place, int firstBody,
                                      TqvGrammarConstants& constants) const {
    const TqvGrammarItem& group = *place.Group;
    const bool alternatives = group.Kind == TqvGrammarItemKind::Alternatives;
    // A group with more bodies than kMaxGroupPaths gets no paths function. It may get a choice
    // function instead, if its paths share no kinds and the emitter names one; otherwise both
    // pointers stay null. A group within the limit has paths and a null choice.
    const bool wide = group.Bodies.size() > kMaxGroupPaths;
    std::string paths = "nullptr";
    std::string choice = "nullptr";
    if (!wide) {
        paths = "static_cast<TqvLookaheadPaths>(&" + fGrammar.ParserName +
                "::" + TqvLookaheadEmitter::PathsName(*place.Rule, group) + ")";
    } else if (!qvPathsShareKinds(group)) {
        // where the next token settles it, its table of decisions answers
        const std::string function =
            TqvLookaheadEmitter::ChoiceFunction(constants, *place.Rule, group);
        if (!function.empty())
            choice = "&" + function;
    }
    // An alternatives group has no skip set, so its kinds stay empty. The last two masks are
    // written as a pair when either is nonzero, because the second can only be given after the
    // first; otherwise both are left to their defaults.
    return "{TqvLookaheadGroupKind::" + std::string(GroupKind(group.Kind)) + ", " +
           (TqvLookaheadEmitter::FollowsChosenPaths(group) ? "true" : "false") + ", " +
           std::to_string(firstBody) + ", " + std::to_string(GuardedBodies(group)) + ", " +
           (alternatives ? "{}" : Kinds(qvSkipSet(group), constants)) + ", " + paths + ", " +
           choice +
           (group.ReadBrieflyFirst != 0 || group.EnclosedPaths != 0
                ? ", " + std::to_string(group.ReadBrieflyFirst) + "u, " +
                      std::to_string(group.EnclosedPaths) + "u"
                : "") +
           "}";
}

// --- predicates and members ------------------------------------------------------------------

void TqvLookaheadTables::WritePredicates(TqvCodeWriter& source) const {
    if (fPredicates.empty())
        return;
    source.Line();
    source.Line("bool " + fGrammar.ParserName + "::TestLookaheadPredicate(int predicate) {");
    source.Indent();
    source.Line("switch (predicate) {");
    // The case numbers are the positions in fPredicates that the body rows hold. Reading front()
    // needs at least one predicate, which the constructor ensures by listing only bodies that have
    // some.
    for (std::size_t i = 0; i < fPredicates.size(); ++i) {
        const TqvGrammarAnnotations& annotations = *fPredicates[i];
        source.Line("case " + std::to_string(i) + ":");
        source.UserLine(annotations.Predicates.front().Pos,
                        "    return " + TqvLookaheadEmitter::PredicateTests(annotations) + ";");
    }
    source.Line("}");
    // Reached for a number without a case; the generated function then fails the test, whereas
    // KeepsWayByMember keeps the way.
    source.Line("return false;");
    source.Dedent();
    source.Line("}");
}

// Writes one case per distinct member, each handing the way on to the parser's function of that
// name. The cases follow fMembers, the order that Resolver numbers by.
void TqvLookaheadTables::WriteMembers(TqvCodeWriter& source) const {
    if (fMembers.empty())
        return;
    source.Line();
    source.Line("bool " + fGrammar.ParserName +
                "::KeepsWayByMember(int member, const TqvWayPoint* way) {");
    source.Indent();
    source.Line("switch (member) {");
    for (std::size_t i = 0; i < fMembers.size(); ++i) {
        source.Line("case " + std::to_string(i) + ":");
        source.Line("    return " + fMembers[i] + "(way);");
    }
    source.Line("}");
    source.Line("return true;");
    source.Dedent();
    source.Line("}");
}

// The conditions mirror those in Write, WritePredicates and WriteMembers: an override declared
// without its definition would not link, and a definition without its declaration would not
// compile. Change them together.
void TqvLookaheadTables::Declare(TqvCodeWriter& header) const {
    if (!fGroups.empty())
        header.Line("static const TqvLookaheadGroup kLookaheadGroups[];");
    header.Line("static const TqvLookaheadProgram " + std::string(kProgram) + ";");
    const std::string lookahead = std::string(TqvLookaheadEmitter::kLookahead) + " ";
    if (!fPredicates.empty())
        header.Line(lookahead + "bool TestLookaheadPredicate(int predicate) override;");
    if (!fMembers.empty())
        header.Line(lookahead +
                    "bool KeepsWayByMember(int member, const TqvWayPoint* way) override;");
}
