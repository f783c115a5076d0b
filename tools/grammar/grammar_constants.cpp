#include "grammar_constants.h"

#include "code_text.h"
#include "grammar_error.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

namespace {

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

std::string TqvGrammarConstants::TextsName(const std::vector<std::string>& texts) {
    auto [known, added] = fTexts.emplace(texts, int(fTexts.size()));
    if (added)
        fTextsOrder.push_back(&known->first);
    return "kTexts" + std::to_string(known->second);
}

std::string TqvGrammarConstants::PathsFunction(const std::string& group,
                                               const std::vector<TqvKindIndexSet>& entries) {
    const std::string name = "PathsOf_" + group;
    const auto known =
        std::find_if(fPaths.begin(), fPaths.end(),
                     [&](const TqvPathsFunction& paths) { return paths.Name == name; });
    if (known == fPaths.end())
        fPaths.push_back({name, entries});
    return name;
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
    WritePathsFunctions(source);
    if (!fAheads.empty()) {
        const TqvClasses classes = Classes();
        WriteClasses(source, classes);
        WriteAheads(source, classes);
    }
    std::string check = "static_assert(qvHoldNoLayoutKinds(std::array{TqvKindSet{";
    check += Join(fGrammar.Kinds, ", ");
    check += "}}), \"the lookahead steps over line breaks and blanks: no token may be one\");";
    source.Line(check);
    source.Line();
    source.Line("} // namespace");
}

void TqvGrammarConstants::WriteSets(TqvCodeWriter& source) const {
    for (std::size_t i = 0; i < fSetOrder.size(); ++i) {
        std::vector<std::string> kinds;
        for (int kind : *fSetOrder[i])
            kinds.push_back(fGrammar.Kinds[std::size_t(kind)]);
        source.Line("constexpr TqvKindSet kSet" + std::to_string(i) + Braced(Join(kinds, ", ")) +
                    ";");
    }
    for (std::size_t i = 0; i < fTextsOrder.size(); ++i) {
        std::vector<std::string> literals;
        for (const std::string& text : *fTextsOrder[i])
            literals.push_back("QStringLiteral(" + CppStringLiteral(text) + ")");
        source.Line("const QStringList kTexts" + std::to_string(i) + Braced(Join(literals, ", ")) +
                    ";");
    }
}

// The compiler makes a switch of constant answers a lookup, and reports two names of one
// kind as a duplicate case.
void TqvGrammarConstants::WriteKindSwitch(TqvCodeWriter& source, const std::string& signature,
                                          const std::map<int, std::string>& values) const {
    std::map<std::string, std::vector<int>> kindsByValue;
    for (const auto& [kind, value] : values)
        kindsByValue[value].push_back(kind);
    source.Line();
    source.Line(signature + " {");
    source.Indent();
    source.Line("switch (kind) {");
    for (const auto& [value, kinds] : kindsByValue) {
        for (int kind : kinds)
            source.Line("case " + fGrammar.Kinds[std::size_t(kind)] + ":");
        source.Line("    return " + value + ";");
    }
    source.Line("default:");
    source.Line("    return 0;");
    source.Line("}");
    source.Dedent();
    source.Line("}");
}

void TqvGrammarConstants::WritePathsFunctions(TqvCodeWriter& source) const {
    for (const TqvPathsFunction& function : fPaths) {
        std::map<int, std::vector<std::string>> bitsByKind;
        for (std::size_t path = 0; path < function.Entries.size(); ++path)
            for (int kind : function.Entries[path])
                bitsByKind[kind].push_back("qvPath(" + std::to_string(path) + ")");
        std::map<int, std::string> values;
        for (const auto& [kind, bits] : bitsByKind)
            values[kind] = Join(bits, " | ");
        WriteKindSwitch(source, "std::uint64_t " + function.Name + "(int kind)", values);
    }
}

TqvGrammarConstants::TqvClasses TqvGrammarConstants::Classes() const {
    // every set of the tables, named in the order first met
    TqvClasses classes;
    std::set<TqvKindIndexSet> known;
    const auto note = [&](const TqvKindIndexSet& set) {
        if (known.insert(set).second)
            classes.Sets.push_back(set);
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
    // a kind's class is the sets that hold it; class 0, none of them
    const std::vector<TqvKindIndexSet>& sets = classes.Sets;
    std::map<std::vector<bool>, int> classOfSignature{{std::vector<bool>(sets.size()), 0}};
    for (std::size_t kind = 0; kind < fGrammar.Kinds.size(); ++kind) {
        std::vector<bool> signature(sets.size());
        for (std::size_t s = 0; s < sets.size(); ++s)
            signature[s] = sets[s].count(int(kind)) != 0;
        const int cls =
            classOfSignature.emplace(signature, int(classOfSignature.size())).first->second;
        if (cls != 0)
            classes.ClassOfKind[int(kind)] = cls;
    }
    classes.Count = int(classOfSignature.size());
    return classes;
}

void TqvGrammarConstants::WriteClasses(TqvCodeWriter& source, const TqvClasses& classes) const {
    if (classes.Count > 256)
        throw EqvGrammarError(TqvGrammarPos{},
                              "the tables ahead tell more than 256 classes of kinds apart");
    std::vector<std::string> kinds;
    std::vector<std::string> numbers;
    for (const auto& [kind, cls] : classes.ClassOfKind) {
        kinds.push_back(fGrammar.Kinds[std::size_t(kind)]);
        numbers.push_back(std::to_string(cls));
    }
    source.Line();
    source.Line("constexpr int kAheadKinds[] = " + Braced(Join(kinds, ", ")) + ";");
    source.Line("constexpr std::uint8_t kAheadKindClasses[] = " + Braced(Join(numbers, ", ")) +
                ";");
    source.Line("constexpr auto kAheadClassOfKind = qvKindClassTable<qvKindsBound(kAheadKinds)>("
                "kAheadKinds, kAheadKindClasses);");
}

namespace {

// Whether a set holds the kinds of a class (all of them or none, by how classes are made).
bool HoldsClass(const TqvKindIndexSet& set, int cls, const std::vector<int>& kindOfClass) {
    return cls != 0 && set.count(kindOfClass[std::size_t(cls)]) != 0;
}

std::string HexWords(const std::vector<std::uint64_t>& words) {
    std::vector<std::string> literals;
    for (std::uint64_t word : words)
        literals.push_back(HexWord(word));
    return Join(literals, ", ");
}

} // namespace

void TqvGrammarConstants::WriteAheads(TqvCodeWriter& source, const TqvClasses& classes) const {
    // a kind of each class, to test what a set holds
    std::vector<int> kindOfClass(std::size_t(classes.Count), -1);
    for (const auto& [kind, cls] : classes.ClassOfKind)
        kindOfClass[std::size_t(cls)] = kind;
    for (const TqvAheadTable& table : fAheads)
        WriteAhead(source, table, classes.Count, kindOfClass);
}

void TqvGrammarConstants::WriteAhead(TqvCodeWriter& source, const TqvAheadTable& table,
                                     int classCount, const std::vector<int>& kindOfClass) const {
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
    for (int i = 1; i < depth; ++i) {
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
    source.Line("constexpr std::uint8_t " + name +
                "Classes[] = " + Braced(Join(groupClassNumbers, ", ")) + ";");
    source.Line("constexpr std::uint64_t " + name + "Paths[] = " + Braced(HexWords(pathsHolding)) +
                ";");
    source.Line("constexpr std::uint64_t " + name +
                "Strings[] = " + Braced(HexWords(stringsHolding)) + ";");
    source.Line("constexpr std::uint64_t " + name +
                "StringsOf[] = " + Braced(HexWords(stringsOfPath)) + ";");
    source.Line("constexpr TqvPathsAhead<" + std::to_string(depth) + ", " +
                std::to_string(stringWords) + "> " + name +
                Braced("kAheadClassOfKind.data(), int(kAheadClassOfKind.size()), " + name +
                       "Classes, " + std::to_string(count) + ", " + name + "Paths, " + name +
                       "Strings, " + name + "StringsOf") +
                ";");
}
