#include "grammar_imports.h"

#include "grammar_walk.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using TqvFileSet = std::set<std::string>;

// For every file read, the files it imports directly or through others.
std::map<std::string, TqvFileSet> ImportedFiles(const TqvGrammar& grammar) {
    std::map<std::string, TqvFileSet> imported;
    for (const auto& [importer, file] : grammar.Imports)
        imported[importer].insert(file);
    for (bool grown = true; grown;) {
        grown = false;
        for (auto& [importer, files] : imported) {
            const std::size_t before = files.size();
            for (const std::string& file : TqvFileSet(files)) {
                const auto further = imported.find(file);
                if (further != imported.end())
                    files.insert(further->second.begin(), further->second.end());
            }
            grown = grown || files.size() != before;
        }
    }
    return imported;
}

// Of definitions of one name (their files given by fileOf), keeps only the one whose file
// imports the files of all the others, where there is one.
template <class Definition, class FileOf>
void KeepOverrides(std::vector<Definition>& definitions, const std::string Definition::*name,
                   FileOf fileOf, const std::map<std::string, TqvFileSet>& imported) {
    std::map<std::string, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < definitions.size(); ++i)
        byName[definitions[i].*name].push_back(i);
    std::vector<bool> dropped(definitions.size(), false);
    for (const auto& [key, indexes] : byName) {
        if (indexes.size() < 2)
            continue;
        for (std::size_t winner : indexes) {
            const auto files = imported.find(fileOf(definitions[winner]));
            const auto importsOther = [&](std::size_t other) {
                return other == winner ||
                       (files != imported.end() && files->second.count(fileOf(definitions[other])));
            };
            if (!std::all_of(indexes.begin(), indexes.end(), importsOther))
                continue;
            for (std::size_t other : indexes)
                dropped[other] = other != winner;
            break;
        }
    }
    std::vector<Definition> kept;
    for (std::size_t i = 0; i < definitions.size(); ++i)
        if (!dropped[i])
            kept.push_back(std::move(definitions[i]));
    definitions = std::move(kept);
}

std::set<std::string> EntryRuleNames(const TqvGrammar& grammar) {
    std::set<std::string> names;
    for (const TqvGrammarEntry& entry : grammar.Entries)
        names.insert(entry.RuleName);
    return names;
}

// Leaves out the calls of rules with empty bodies, and those rules but the ones an entry
// names.
void DropEmptyRules(TqvGrammar& grammar) {
    std::set<std::string> empty;
    for (const TqvGrammarRule& rule : grammar.Rules)
        if (rule.Body.Items.empty())
            empty.insert(rule.Name);
    if (empty.empty())
        return;
    const auto callsEmpty = [&](const TqvGrammarItem& item) {
        return item.Kind == TqvGrammarItemKind::Call && empty.count(item.RuleName) > 0;
    };
    for (TqvGrammarRule& rule : grammar.Rules) {
        std::erase_if(rule.Body.Items, callsEmpty);
        qvForEachItem(rule.Body, [&](TqvGrammarItem& item) {
            for (TqvGrammarSequence& body : item.Bodies)
                std::erase_if(body.Items, callsEmpty);
        });
    }
    const std::set<std::string> entries = EntryRuleNames(grammar);
    std::erase_if(grammar.Rules, [&](const TqvGrammarRule& rule) {
        return empty.count(rule.Name) > 0 && entries.count(rule.Name) == 0;
    });
}

// The calls and entries that name an alias go to the rule it stands for, and the alias is
// dropped, so that a dialect names a level of the core in its own way at no cost. An alias
// of no rule stays, for the analysis to report its call as undefined.
void RedirectAliases(TqvGrammar& grammar) {
    std::map<std::string, std::string> aliases;
    for (const TqvGrammarRule& rule : grammar.Rules)
        if (rule.Alias)
            aliases.emplace(rule.Name, rule.Body.Items.front().RuleName);
    if (aliases.empty())
        return;
    const auto finalName = [&](std::string name) {
        std::set<std::string> seen;
        for (auto alias = aliases.find(name); alias != aliases.end() && seen.insert(name).second;
             alias = aliases.find(name))
            name = alias->second;
        return name;
    };
    std::set<std::string> dropped;
    for (const auto& [alias, target] : aliases)
        if (finalName(alias) != alias && grammar.FindRule(finalName(alias)) >= 0)
            dropped.insert(alias);
    for (TqvGrammarRule& rule : grammar.Rules)
        qvForEachItem(rule.Body, [&](TqvGrammarItem& item) {
            if (item.Kind == TqvGrammarItemKind::Call && dropped.count(item.RuleName) > 0)
                item.RuleName = finalName(item.RuleName);
        });
    for (TqvGrammarEntry& entry : grammar.Entries)
        if (dropped.count(entry.RuleName) > 0)
            entry.RuleName = finalName(entry.RuleName);
    std::erase_if(grammar.Rules,
                  [&](const TqvGrammarRule& rule) { return dropped.count(rule.Name) > 0; });
}

// Drops the rules of imported files that neither an entry nor a rule of the main file
// reaches through calls.
void DropUnreachedImports(TqvGrammar& grammar) {
    std::map<std::string, std::vector<TqvGrammarRule*>> byName;
    for (TqvGrammarRule& rule : grammar.Rules)
        byName[rule.Name].push_back(&rule);
    std::set<std::string> reached = EntryRuleNames(grammar);
    for (const TqvGrammarRule& rule : grammar.Rules)
        if (rule.Pos.File == grammar.MainFile)
            reached.insert(rule.Name);
    std::vector<std::string> pending(reached.begin(), reached.end());
    while (!pending.empty()) {
        const auto rules = byName.find(pending.back());
        pending.pop_back();
        if (rules == byName.end())
            continue;
        for (TqvGrammarRule* rule : rules->second)
            qvForEachItem(rule->Body, [&](TqvGrammarItem& item) {
                if (item.Kind == TqvGrammarItemKind::Call && reached.insert(item.RuleName).second)
                    pending.push_back(item.RuleName);
            });
    }
    std::erase_if(grammar.Rules, [&](const TqvGrammarRule& rule) {
        return rule.Pos.File != grammar.MainFile && reached.count(rule.Name) == 0;
    });
}

} // namespace

void qvComposeImports(TqvGrammar& grammar) {
    const std::map<std::string, TqvFileSet> imported = ImportedFiles(grammar);
    KeepOverrides(
        grammar.Rules, &TqvGrammarRule::Name,
        [](const TqvGrammarRule& rule) -> const std::string& { return rule.Pos.File; }, imported);
    KeepOverrides(
        grammar.Entries, &TqvGrammarEntry::Name,
        [](const TqvGrammarEntry& entry) -> const std::string& { return entry.Pos.File; },
        imported);
    DropEmptyRules(grammar);
    RedirectAliases(grammar);
    DropUnreachedImports(grammar);
}
