#include "grammar_constants.h"

#include "code_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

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
    const auto note = [&](const TqvKindIndexSet& set) {
        if (classes.MaskNames.emplace(set, "kMask" + std::to_string(classes.Sets.size())).second)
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
    const int words = (classes.Count + 63) / 64;
    source.Line();
    source.Line("constexpr int kAheadClassWords = " + std::to_string(words) + ";");
    std::map<int, std::string> values;
    for (const auto& [kind, cls] : classes.ClassOfKind)
        values[kind] = std::to_string(cls);
    WriteKindSwitch(source, "int AheadClassOf(int kind)", values);
    source.Line();
    for (const TqvKindIndexSet& set : classes.Sets) {
        std::vector<std::uint64_t> bits(std::size_t(words), 0);
        for (int kind : set) {
            const auto cls = classes.ClassOfKind.find(kind);
            const int number = cls == classes.ClassOfKind.end() ? 0 : cls->second;
            bits[std::size_t(number / 64)] |= std::uint64_t(1) << (number % 64);
        }
        std::vector<std::string> literals;
        for (std::uint64_t word : bits)
            literals.push_back(HexWord(word));
        source.Line("constexpr TqvClassMask<kAheadClassWords> " + classes.MaskNames.at(set) +
                    Braced(Braced(Join(literals, ", "))) + ";");
    }
}

void TqvGrammarConstants::WriteAheads(TqvCodeWriter& source, const TqvClasses& classes) const {
    const auto pointers = [&](const std::vector<TqvKindIndexSet>& sets) {
        std::vector<std::string> addresses;
        for (const TqvKindIndexSet& set : sets)
            addresses.push_back("&" + classes.MaskNames.at(set));
        return Join(addresses, ", ");
    };
    const std::string mask = "const TqvClassMask<kAheadClassWords>* ";
    for (const TqvAheadTable& table : fAheads) {
        std::vector<std::string> firsts{"0"};
        std::vector<std::string> strings;
        std::vector<std::string> any;
        for (const auto& path : table.Paths) {
            for (const auto& string : path)
                strings.push_back(pointers(string));
            firsts.push_back(std::to_string(strings.size()));
            any.push_back(pointers(Unions(path)));
        }
        const std::string depth = std::to_string(table.Paths.front().front().size());
        source.Line("constexpr std::uint16_t " + table.Name +
                    "First[] = " + Braced(Join(firsts, ", ")) + ";");
        source.Line("constexpr " + mask + table.Name +
                    "Strings[] = " + Braced(Join(strings, ", ")) + ";");
        source.Line("constexpr " + mask + table.Name + "Any[] = " + Braced(Join(any, ", ")) + ";");
        source.Line("constexpr TqvPathsAhead<" + depth + ", kAheadClassWords> " + table.Name +
                    Braced(table.Name + "First, " + table.Name + "Strings, " + table.Name +
                           "Any, &AheadClassOf") +
                    ";");
    }
}
