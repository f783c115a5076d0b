#pragma once

#include "grammar_analysis.h"
#include "grammar_reader.h"

#include <set>
#include <string>

// A grammar read from text and analysed; the file is called "t.grammar".
inline TqvGrammar AnalyzedGrammar(const std::string& text) {
    TqvGrammar grammar = TqvGrammarReader::ReadText(text, "t.grammar");
    TqvGrammarAnalysis::Analyze(grammar);
    return grammar;
}

// The message of the grammar error that run raises, or "" if none.
template <class Run>
std::string GrammarErrorRaisedBy(Run&& run) {
    try {
        run();
    } catch (const EqvGrammarError& e) {
        return e.what();
    }
    return {};
}

// The message of the grammar error raised by reading and analysing text, or "" if none.
inline std::string GrammarErrorOf(const std::string& text) {
    return GrammarErrorRaisedBy([&] { AnalyzedGrammar(text); });
}

// A kind test written as its C++ kinds in alphabetical order, or "none".
inline std::string TestText(const TqvGrammar& grammar, const TqvKindTest& test) {
    if (!test)
        return "none";
    std::set<std::string> names;
    for (int kind : *test)
        names.insert(grammar.Kinds[std::size_t(kind)]);
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return "{" + text + "}";
}

// The group with the given number in the rule.
inline const TqvGrammarItem* FindGroup(const TqvGrammarSequence& sequence, int number) {
    for (const TqvGrammarItem& item : sequence.Items) {
        if (item.IsGroup() && item.GroupNumber == number)
            return &item;
        for (const TqvGrammarSequence& body : item.Bodies)
            if (const TqvGrammarItem* found = FindGroup(body, number))
                return found;
    }
    return nullptr;
}
