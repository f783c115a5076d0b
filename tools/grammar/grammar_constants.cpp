#include "grammar_constants.h"

#include "code_text.h"
#include "grammar_error.h"
#include "grammar_paths.h"
#include "grammar_walk.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace {

// The classes of kinds the generated tables can number (TqvKindClass).
constexpr int kMaxKindClasses = 65536;

std::string CppStringLiteral(const std::string& text) {
    static const char* const kHex = "0123456789abcdef";
    std::string literal = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            literal += "\\x";
            literal += kHex[c >> 4];
            literal += kHex[c & 15];
            literal += "\"\""; // ends the escape: the next character is no hex digit
        } else {
            literal += char(c);
        }
    }
    return literal + "\"";
}

std::string HexWord(std::uint64_t word) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llxull", static_cast<unsigned long long>(word));
    return text;
}

std::string HexWords(const std::vector<std::uint64_t>& words) {
    std::vector<std::string> literals;
    for (std::uint64_t word : words)
        literals.push_back(HexWord(word));
    return Join(literals, ", ");
}

// For each position, what any of the strings holds there.
std::vector<TqvKindIndexSet> Unions(const std::vector<std::vector<TqvKindIndexSet>>& strings) {
    std::vector<TqvKindIndexSet> unions(strings.front().size());
    for (const std::vector<TqvKindIndexSet>& string : strings)
        for (std::size_t i = 0; i < string.size(); ++i)
            unions[i].insert(string[i].begin(), string[i].end());
    return unions;
}

} // namespace

std::string TqvGrammarConstants::SetName(const TqvKindIndexSet& set) {
    auto [known, added] = fSets.emplace(set, int(fSets.size()));
    if (added)
        fSetOrder.push_back(&known->first);
    return "kSet" + std::to_string(known->second);
}

std::string TqvGrammarConstants::StringsName(const TqvStringsAhead& strings) {
    const auto known = fStrings.find(strings);
    if (known != fStrings.end())
        return "kStrings" + std::to_string(known->second);
    std::vector<std::string> written;
    for (const std::vector<TqvKindIndexSet>& string : strings) {
        std::vector<std::string> sets;
        for (const TqvKindIndexSet& position : string)
            sets.push_back(SetName(position).insert(0, 1, '&'));
        const bool goesOn = int(string.size()) >= fGrammar.PredictionDepth;
        std::string entry = std::to_string(string.size());
        entry += goesOn ? ", true, " : ", false, ";
        entry += Braced(Join(sets, ", "));
        written.push_back(Braced(entry));
    }
    const int number = int(fStrings.size());
    fStrings.emplace(strings, number);
    fStringsWritten.push_back(
        {Braced(Join(written, ", ")), StartsName(strings), FirstsName(strings)});
    return "kStrings" + std::to_string(number);
}

// A list that ends its rule at once by its empty string alone is passed over by a token
// that starts none of its other strings: the kinds they start with, or nullptr where the
// list never passes a token over.
std::string TqvGrammarConstants::StartsName(const TqvStringsAhead& strings) {
    bool endsAtOnce = false;
    TqvKindIndexSet starts;
    for (const std::vector<TqvKindIndexSet>& string : strings) {
        const bool goesOn = int(string.size()) >= fGrammar.PredictionDepth;
        if (!string.empty())
            starts.insert(string.front().begin(), string.front().end());
        else if (goesOn)
            return "nullptr";
        else
            endsAtOnce = true;
    }
    return endsAtOnce ? SetName(starts).insert(0, 1, '&') : "nullptr";
}

// A list that cannot end at once fits no token that starts none of its strings: the kinds
// they start with, or nullptr where a string is empty.
std::string TqvGrammarConstants::FirstsName(const TqvStringsAhead& strings) {
    TqvKindIndexSet firsts;
    for (const std::vector<TqvKindIndexSet>& string : strings) {
        if (string.empty())
            return "nullptr";
        firsts.insert(string.front().begin(), string.front().end());
    }
    return SetName(firsts).insert(0, 1, '&');
}

std::string TqvGrammarConstants::InContextName(const std::string& group,
                                               const std::vector<TqvStringsAhead>& paths) {
    const std::string name = "kInContextOf_" + group;
    if (std::any_of(fInContext.begin(), fInContext.end(),
                    [&](const auto& known) { return known.first == name; }))
        return name;
    std::vector<std::string> lists;
    for (const TqvStringsAhead& path : paths)
        lists.push_back(StringsName(path).insert(0, 1, '&'));
    fInContext.emplace_back(name, Braced(Join(lists, ", ")));
    return name;
}

std::string TqvGrammarConstants::PairsName(const std::string& group,
                                           const std::vector<TqvPathPair>& pairs) {
    const std::string name = "kPairsOf_" + group;
    if (std::any_of(fPairs.begin(), fPairs.end(),
                    [&](const auto& known) { return known.first == name; }))
        return name;
    const bool numbered = !fGrammar.KindNumbers.empty();
    std::vector<TqvPairWritten> written;
    for (const TqvPathPair& pair : pairs)
        written.push_back({numbered ? fGrammar.KindNumbers[std::size_t(pair.First)] : -1,
                           Braced(fGrammar.Kinds[std::size_t(pair.First)] + ", " +
                                  std::to_string(pair.Path) + ", &" + SetName(pair.Seconds))});
    fPairs.emplace_back(name, std::move(written));
    return name;
}

std::string TqvGrammarConstants::TextsName(const std::vector<std::string>& texts) {
    auto [known, added] = fTexts.emplace(texts, int(fTexts.size()));
    if (added)
        fTextsOrder.push_back(&known->first);
    return "kTexts" + std::to_string(known->second);
}

std::string TqvGrammarConstants::PathsFunction(const std::string& group,
                                               const std::vector<TqvKindIndexSet>& entries) {
    return RegisterPathsFunction({"PathsOf_" + group, entries});
}

std::string TqvGrammarConstants::ChoiceFunction(const std::string& group,
                                                const std::vector<TqvKindIndexSet>& entries,
                                                bool takeOrLeave, std::uint64_t unsettled) {
    return RegisterPathsFunction({"ChoiceOf_" + group, entries, true, takeOrLeave, unsettled});
}

std::string TqvGrammarConstants::RegisterPathsFunction(TqvPathsFunction function) {
    const auto known =
        std::find_if(fPaths.begin(), fPaths.end(),
                     [&](const TqvPathsFunction& paths) { return paths.Name == function.Name; });
    if (known == fPaths.end())
        fPaths.push_back(function);
    else if (known->Entries != function.Entries || known->Choice != function.Choice ||
             known->TakeOrLeave != function.TakeOrLeave || known->Unsettled != function.Unsettled)
        throw std::logic_error("a paths function asked again otherwise: " + function.Name);
    return function.Name;
}

std::string TqvGrammarConstants::AheadName(
    const std::string& group, const std::vector<std::vector<std::vector<TqvKindIndexSet>>>& paths) {
    const std::string name = "kAheadOf_" + group;
    const auto known = std::find_if(fAheads.begin(), fAheads.end(),
                                    [&](const TqvAheadTable& table) { return table.Name == name; });
    if (known == fAheads.end())
        fAheads.push_back({name, paths});
    return name;
}

void TqvGrammarConstants::Write(TqvCodeWriter& source) const {
    source.Line();
    source.Line("namespace {");
    source.Line();
    WriteSets(source);
    WriteStrings(source);
    WritePathsFunctions(source);
    if (!fAheads.empty())
        WriteAheads(source, AheadClasses());
    if (fGrammar.KindNumbers.empty()) { // numbered kinds are checked by the compiler
        std::string check = "static_assert(qvHoldNoLayoutKinds(std::array{TqvKindSet{";
        check += Join(fGrammar.Kinds, ", ");
        check += "}}), \"the lookahead steps over line breaks and blanks: no token may be one\");";
        source.Line(check);
        source.Line();
    }
    source.Line("} // namespace");
}

// A set of numbered kinds is written as its bit words, up to the last that holds a kind,
// so that the C++ compiler reads constants rather than evaluating a list; a set of kinds
// spelled as C++ constants, as that list.
std::string TqvGrammarConstants::SetValue(const TqvKindIndexSet& set) const {
    if (fGrammar.KindNumbers.empty()) {
        std::vector<std::string> kinds;
        for (int kind : set)
            kinds.push_back(fGrammar.Kinds[std::size_t(kind)]);
        return Braced(Join(kinds, ", "));
    }
    std::vector<std::uint64_t> words;
    for (int kind : set) {
        const auto number = std::size_t(fGrammar.KindNumbers[std::size_t(kind)]);
        if (words.size() <= number / 64)
            words.resize(number / 64 + 1);
        words[number / 64] |= std::uint64_t(1) << (number % 64);
    }
    return " = TqvKindSet::FromWords(" + Braced(HexWords(words)) + ")";
}

void TqvGrammarConstants::WriteSets(TqvCodeWriter& source) const {
    for (std::size_t i = 0; i < fSetOrder.size(); ++i)
        source.Line("constexpr TqvKindSet kSet" + std::to_string(i) + SetValue(*fSetOrder[i]) +
                    ";");
    for (std::size_t i = 0; i < fTextsOrder.size(); ++i) {
        std::vector<std::string> literals;
        for (const std::string& text : *fTextsOrder[i])
            literals.push_back("QStringLiteral(" + CppStringLiteral(text) + ")");
        source.Line("const QStringList kTexts" + std::to_string(i) + Braced(Join(literals, ", ")) +
                    ";");
    }
}

void TqvGrammarConstants::WriteStrings(TqvCodeWriter& source) const {
    for (std::size_t i = 0; i < fStringsWritten.size(); ++i) {
        const std::string name = "kStrings" + std::to_string(i);
        const TqvStringsWritten& list = fStringsWritten[i];
        // the kinds that start a list none of whose strings is empty only where it has them
        const std::string firsts = list.Firsts == "nullptr" ? "" : ", " + list.Firsts;
        source.Line("constexpr TqvStringAhead " + name + "List[] = " + list.Strings + ";");
        source.Line("constexpr TqvStringsAheadList " + name + "{" + name + "List, int(std::size(" +
                    name + "List)), " + list.Starts + firsts + "};");
    }
    for (const auto& [name, lists] : fInContext)
        source.Line("constexpr const TqvStringsAheadList* " + name + "[] = " + lists + ";");
    for (const auto& [name, pairs] : fPairs)
        WritePairs(source, name, pairs);
}

// The pairs in the order of their kinds, with where each kind's pairs start, so that the
// parser finds them by the kind. Where the kinds are numbered they are written in that
// order, and the starts too; otherwise the compiler sorts and counts them, which costs a
// parser's source seconds. Both sort as the standard library's std::sort does, so
// that pairs of one kind keep the order that the parser tests them in.
void TqvGrammarConstants::WritePairs(TqvCodeWriter& source, const std::string& name,
                                     std::vector<TqvPairWritten> pairs) const {
    const bool numbered = !fGrammar.KindNumbers.empty();
    if (numbered)
        std::sort(pairs.begin(), pairs.end(), [](const TqvPairWritten& a, const TqvPairWritten& b) {
            return a.Number < b.Number;
        });
    std::vector<std::string> texts;
    for (const TqvPairWritten& pair : pairs)
        texts.push_back(pair.Text);
    if (!numbered) {
        const std::string list = name + "List";
        source.Line("constexpr auto " + list + " = qvSortedPathPairs(std::to_array<TqvPathPair>({" +
                    Join(texts, ", ") + "}));");
        source.Line("constexpr auto " + name +
                    "Starts = qvPathPairsStarts<qvPathPairsStartsCount(" + list + ")>(" + list +
                    ");");
        source.Line("constexpr TqvPathPairsList " + name + "{" + list + ".data(), int(" + list +
                    ".size()), " + list + ".front().First, " + name + "Starts.data(), int(" + name +
                    "Starts.size())};");
        return;
    }
    // where each kind's pairs start, from the lowest kind's to the end
    const int lowest = pairs.front().Number;
    std::vector<std::string> starts;
    std::size_t at = 0;
    for (int kind = lowest; kind <= pairs.back().Number + 1; ++kind) {
        while (at < pairs.size() && pairs[at].Number < kind)
            ++at;
        starts.push_back(std::to_string(at));
    }
    source.Line("constexpr TqvPathPair " + name + "List[] = " + Braced(Join(texts, ", ")) + ";");
    source.Line("constexpr std::uint16_t " + name + "Starts[] = " + Braced(Join(starts, ", ")) +
                ";");
    source.Line("constexpr TqvPathPairsList " + name + "{" + name + "List, int(std::size(" + name +
                "List)), " + std::to_string(lowest) + ", " + name + "Starts, int(std::size(" +
                name + "Starts))};");
}

// A paths function reads its answer from a table by the class of the kind among every
// entry set the functions test: two lookups, where a switch on the kind itself, whose
// cases spread over several ranges, would branch several times. The classes are the
// grammar's, the same in every source: a single pass notes the next token's class once
// (TqvBaseParser::ClassToDecideBy), and the decisions of every source read their tables
// by it.
void TqvGrammarConstants::WritePathsFunctions(TqvCodeWriter& source) const {
    if (fPaths.empty() && !fWritesFirstClasses)
        return;
    const TqvClasses classes = FirstClasses();
    WriteClassTable(source, "First", classes);
    const std::string table = kFirstClassTable;
    source.Line("[[maybe_unused]] int FirstClassOf(int kind) {");
    source.Line("    return unsigned(kind) < " + table + ".size() ? " + table +
                "[std::size_t(kind)] : 0;");
    source.Line("}");
    for (const TqvPathsFunction& function : fPaths) {
        std::vector<std::string> values{function.Choice ? "-1" : "0"};
        for (int cls = 1; cls < classes.Count; ++cls) {
            const int kind = classes.KindOfClass[std::size_t(cls)];
            values.push_back(function.Choice ? ChoiceValue(function, kind)
                                             : PathsValue(function.Entries, kind));
        }
        source.Line();
        if (function.Choice) {
            values.push_back("-1"); // the class noted where no kind is (UnreadClass)
            const bool wide = function.Entries.size() > std::size_t(INT8_MAX);
            source.Line(std::string("constexpr ") + (wide ? "std::int16_t" : "std::int8_t") + " " +
                        ByClass(function.Name) + "[] = " + Braced(Join(values, ", ")) + ";");
            source.Line("[[maybe_unused]] int " + function.Name + "(int kind) {");
            source.Line("    return " + ByClass(function.Name) + "[FirstClassOf(kind)];");
            source.Line("}");
            continue;
        }
        const std::size_t count = function.Entries.size();
        const std::string type = count <= 8    ? "std::uint8_t"
                                 : count <= 16 ? "std::uint16_t"
                                 : count <= 32 ? "std::uint32_t"
                                               : "std::uint64_t";
        source.Line("constexpr " + type + " " + ByClass(function.Name) +
                    "[] = " + Braced(Join(values, ", ")) + ";");
        source.Line("[[maybe_unused]] std::uint64_t " + function.Name + "(int kind) {");
        source.Line("    return " + ByClass(function.Name) + "[FirstClassOf(kind)];");
        source.Line("}");
    }
}

std::string TqvGrammarConstants::ByClass(const std::string& function) {
    return "k" + function + "ByClass";
}

// Every set a paths or choice function of the grammar may test, in any source: the entries
// of every group.
TqvGrammarConstants::TqvClasses TqvGrammarConstants::FirstClasses() const {
    std::vector<TqvKindIndexSet> sets;
    for (const TqvGrammarRule& rule : fGrammar.Rules)
        qvForEachItem(rule.Body, [&](const TqvGrammarItem& item) {
            if (!item.IsGroup())
                return;
            for (TqvKindIndexSet& entry : qvPathEntries(item))
                sets.push_back(std::move(entry));
        });
    std::sort(sets.begin(), sets.end());
    sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    return ClassesOf(sets);
}

std::string TqvGrammarConstants::PathsValue(const std::vector<TqvKindIndexSet>& entries, int kind) {
    std::uint64_t paths = 0;
    for (std::size_t path = 0; path < entries.size(); ++path)
        if (entries[path].count(kind) != 0)
            paths |= std::uint64_t(1) << path;
    return paths < 10 ? std::to_string(paths) : HexWord(paths);
}

// Counted path by path, so that a group of more alternatives than a path mask holds has
// its choices, too.
std::string TqvGrammarConstants::ChoiceValue(const TqvPathsFunction& function, int kind) {
    const std::vector<TqvKindIndexSet>& entries = function.Entries;
    int choice = -1;
    for (std::size_t path = 0; path < entries.size(); ++path) {
        if (entries[path].count(kind) == 0)
            continue;
        if (choice >= 0)
            return "-1";
        choice = int(path);
    }
    if (choice < 0 || (choice < 64 && (function.Unsettled >> choice & 1) != 0))
        return "-1";
    if (function.TakeOrLeave)
        return choice == 0 ? "1" : "0";
    return std::to_string(choice);
}

TqvGrammarConstants::TqvClasses
TqvGrammarConstants::ClassesOf(const std::vector<TqvKindIndexSet>& sets) const {
    // a kind's class is the sets that hold it; class 0, none of them
    TqvClasses classes;
    classes.KindOfClass.push_back(-1);
    std::map<std::vector<bool>, int> classOfSignature{{std::vector<bool>(sets.size()), 0}};
    for (std::size_t kind = 0; kind < fGrammar.Kinds.size(); ++kind) {
        std::vector<bool> signature(sets.size());
        for (std::size_t s = 0; s < sets.size(); ++s)
            signature[s] = sets[s].count(int(kind)) != 0;
        const auto [known, added] =
            classOfSignature.emplace(signature, int(classOfSignature.size()));
        if (added)
            classes.KindOfClass.push_back(int(kind));
        if (known->second != 0)
            classes.ClassOfKind[int(kind)] = known->second;
    }
    classes.Count = int(classOfSignature.size());
    if (classes.Count > kMaxKindClasses)
        throw EqvGrammarError(TqvGrammarPos{fGrammar.MainFile},
                              "the lookahead tables tell more than 65536 classes of kinds apart");
    return classes;
}

std::vector<int> TqvGrammarConstants::ClassOfEachNumber(const TqvClasses& classes) const {
    if (fGrammar.KindNumbers.empty())
        return {};
    std::vector<int> table(1, 0); // the end of input (number 0) at least, in class 0
    for (const auto& [kind, cls] : classes.ClassOfKind) {
        const auto number = std::size_t(fGrammar.KindNumbers[std::size_t(kind)]);
        if (number >= table.size())
            table.resize(number + 1, 0);
        table[number] = cls;
    }
    return table;
}

namespace {

std::string ClassTableLine(const std::string& name, const std::vector<int>& classes) {
    std::vector<std::string> numbers;
    for (int cls : classes)
        numbers.push_back(std::to_string(cls));
    return "constexpr std::array<TqvKindClass, " + std::to_string(classes.size()) + "> " + name +
           "{" + Braced(Join(numbers, ", ")) + "};";
}

} // namespace

// A table of the class of each kind below a bound. Numbered kinds are written as the table
// itself; others are listed with their classes, for the compiler to lay out by their
// values, which costs a parser's source more time.
void TqvGrammarConstants::WriteClassTable(TqvCodeWriter& source, const std::string& name,
                                          const TqvClasses& classes) const {
    const std::string prefix = "k" + name;
    const std::vector<int> classOfNumber = ClassOfEachNumber(classes);
    if (!classOfNumber.empty()) {
        source.Line();
        source.Line(ClassTableLine(prefix + "ClassOfKind", classOfNumber));
        return;
    }
    std::vector<std::string> kinds;
    std::vector<std::string> numbers;
    for (const auto& [kind, cls] : classes.ClassOfKind) {
        kinds.push_back(fGrammar.Kinds[std::size_t(kind)]);
        numbers.push_back(std::to_string(cls));
    }
    if (kinds.empty()) { // a table needs a kind: the end of input, in class 0
        kinds.push_back("qvTokenEof");
        numbers.push_back("0");
    }
    source.Line();
    source.Line("constexpr int " + prefix + "Kinds[] = " + Braced(Join(kinds, ", ")) + ";");
    source.Line("constexpr TqvKindClass " + prefix +
                "KindClasses[] = " + Braced(Join(numbers, ", ")) + ";");
    source.Line("constexpr auto " + prefix + "ClassOfKind = qvKindClassTable<qvKindsBound(" +
                prefix + "Kinds)>(" + prefix + "Kinds, " + prefix + "KindClasses);");
}

TqvGrammarConstants::TqvClasses TqvGrammarConstants::AheadClasses() const {
    // every set of the tables, in the order first met
    std::vector<TqvKindIndexSet> sets;
    std::set<TqvKindIndexSet> known;
    const auto note = [&](const TqvKindIndexSet& set) {
        if (known.insert(set).second)
            sets.push_back(set);
    };
    for (const TqvAheadTable& table : fAheads) {
        for (const auto& path : table.Paths) {
            for (const auto& string : path)
                for (const TqvKindIndexSet& position : string)
                    note(position);
            for (const TqvKindIndexSet& position : Unions(path))
                note(position);
        }
    }
    return ClassesOf(sets);
}

namespace {

// Whether a set holds the kinds of a class (all of them or none, by how classes are made).
bool HoldsClass(const TqvKindIndexSet& set, int cls, const std::vector<int>& kindOfClass) {
    return cls != 0 && set.count(kindOfClass[std::size_t(cls)]) != 0;
}

} // namespace

void TqvGrammarConstants::WriteAheads(TqvCodeWriter& source, const TqvClasses& classes) const {
    // each group's table is laid out from this one, by qvgrammar for numbered kinds
    const std::vector<int> classOfNumber = ClassOfEachNumber(classes);
    if (classOfNumber.empty())
        WriteClassTable(source, "Ahead", classes);
    for (const TqvAheadTable& table : fAheads)
        WriteAhead(source, table, classes, classOfNumber);
}

void TqvGrammarConstants::WriteAhead(TqvCodeWriter& source, const TqvAheadTable& table,
                                     const TqvClasses& classes,
                                     const std::vector<int>& classOfNumber) const {
    const int classCount = classes.Count;
    const std::vector<int>& kindOfClass = classes.KindOfClass;
    std::vector<const std::vector<TqvKindIndexSet>*> strings;
    std::vector<std::vector<TqvKindIndexSet>> unions;
    for (const auto& path : table.Paths) {
        for (const auto& string : path)
            strings.push_back(&string);
        unions.push_back(Unions(path));
    }
    const int depth = int(table.Paths.front().front().size());
    const int stringWords = int(strings.size() + 63) / 64;
    // the group's classes: the grammar's classes its own sets tell apart, 0 for none held
    const auto signature = [&](int cls) {
        std::vector<bool> held;
        for (const auto* string : strings)
            for (const TqvKindIndexSet& set : *string)
                held.push_back(HoldsClass(set, cls, kindOfClass));
        for (const auto& path : unions)
            for (const TqvKindIndexSet& set : path)
                held.push_back(HoldsClass(set, cls, kindOfClass));
        return held;
    };
    std::map<std::vector<bool>, int> groupClassOf{{signature(0), 0}};
    std::vector<int> groupClasses;
    std::vector<int> classOfGroupClass{0};
    for (int cls = 0; cls < classCount; ++cls) {
        const auto [known, added] = groupClassOf.emplace(signature(cls), int(groupClassOf.size()));
        if (added)
            classOfGroupClass.push_back(cls);
        groupClasses.push_back(known->second);
    }
    const int count = int(classOfGroupClass.size());
    std::vector<std::uint64_t> pathsHolding;
    for (int i = 0; i < depth; ++i) {
        for (int local = 0; local < count; ++local) {
            std::uint64_t paths = 0;
            for (std::size_t path = 0; path < unions.size(); ++path)
                if (HoldsClass(unions[path][std::size_t(i)], classOfGroupClass[std::size_t(local)],
                               kindOfClass))
                    paths |= std::uint64_t(1) << path;
            pathsHolding.push_back(paths);
        }
    }
    std::vector<std::uint64_t> stringsHolding;
    for (int i = 0; i < depth; ++i) {
        for (int local = 0; local < count; ++local) {
            std::vector<std::uint64_t> bits(std::size_t(stringWords), 0);
            for (std::size_t s = 0; s < strings.size(); ++s)
                if (HoldsClass((*strings[s])[std::size_t(i)], classOfGroupClass[std::size_t(local)],
                               kindOfClass))
                    bits[s / 64] |= std::uint64_t(1) << (s % 64);
            stringsHolding.insert(stringsHolding.end(), bits.begin(), bits.end());
        }
    }
    std::vector<std::uint64_t> stringsOfPath;
    std::size_t first = 0;
    for (const auto& path : table.Paths) {
        std::vector<std::uint64_t> bits(std::size_t(stringWords), 0);
        for (std::size_t s = first; s < first + path.size(); ++s)
            bits[s / 64] |= std::uint64_t(1) << (s % 64);
        first += path.size();
        stringsOfPath.insert(stringsOfPath.end(), bits.begin(), bits.end());
    }
    std::vector<std::string> groupClassNumbers;
    for (int local : groupClasses)
        groupClassNumbers.push_back(std::to_string(local));
    const std::string& name = table.Name;
    source.Line("constexpr TqvKindClass " + name +
                "Classes[] = " + Braced(Join(groupClassNumbers, ", ")) + ";");
    source.Line("constexpr std::uint64_t " + name + "Paths[] = " + Braced(HexWords(pathsHolding)) +
                ";");
    source.Line("constexpr std::uint64_t " + name +
                "Strings[] = " + Braced(HexWords(stringsHolding)) + ";");
    source.Line("constexpr std::uint64_t " + name +
                "StringsOf[] = " + Braced(HexWords(stringsOfPath)) + ";");
    if (classOfNumber.empty()) {
        source.Line("constexpr auto " + name +
                    "ClassOfKind = qvGroupClassTable(kAheadClassOfKind, " + name + "Classes);");
    } else {
        std::vector<int> groupClassOfNumber;
        for (int cls : classOfNumber)
            groupClassOfNumber.push_back(groupClasses[std::size_t(cls)]);
        source.Line(ClassTableLine(name + "ClassOfKind", groupClassOfNumber));
    }
    source.Line("constexpr TqvPathsAhead<" + std::to_string(depth) + ", " +
                std::to_string(stringWords) + "> " + name +
                Braced(name + "ClassOfKind.data(), int(" + name + "ClassOfKind.size()), " + name +
                       "Classes[0], " + std::to_string(count) + ", " + name + "Paths + " +
                       std::to_string(count) + ", " + name + "Strings, " + name + "StringsOf") +
                ";");
}
