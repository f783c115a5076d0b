#include "grammar_local_scopes.h"

#include "code_text.h"

#include <algorithm>
#include <regex>
#include <span>

namespace {

// A statement of the first action that declares one owning pointer, nothing set.
struct TqvLocalDeclaration {
    std::size_t Begin = 0; // the statement's span in the action's text, its ";" included
    std::size_t End = 0;
    std::string Name;
    std::string Text; // the declaration, trimmed
};

// The declarations among the action's statements, split at the semicolons outside
// brackets and literals; none where a comment could hide a semicolon.
std::vector<TqvLocalDeclaration> DeclarationsOf(const std::string& code) {
    if (code.find("//") != std::string::npos || code.find("/*") != std::string::npos)
        return {};
    static const std::regex declaration(R"(std::unique_ptr<[\w:<>, ]+>\s+([A-Za-z_]\w*))");
    std::vector<TqvLocalDeclaration> found;
    int depth = 0;
    char quote = 0;
    std::size_t begin = 0;
    for (std::size_t at = 0; at < code.size(); ++at) {
        const char c = code[at];
        if (quote != 0) {
            if (c == '\\')
                ++at;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
            --depth;
        else if (c == ';' && depth == 0) {
            const std::string statement = Trim(code.substr(begin, at - begin));
            std::smatch match;
            if (std::regex_match(statement, match, declaration))
                found.push_back({begin, at + 1, match[1].str(), statement + ";"});
            begin = at + 1;
        }
    }
    return found;
}

bool Uses(const TqvGrammarSequence& sequence, const std::string& name);

bool Uses(const TqvGrammarItem& item, const std::string& name) {
    switch (item.Kind) {
    case TqvGrammarItemKind::Action:
        return HoldsWord(item.Code.Text, name);
    case TqvGrammarItemKind::Call:
        return HoldsWord(item.Args, name);
    case TqvGrammarItemKind::Terminal:
        return false;
    default:
        return std::any_of(item.Bodies.begin(), item.Bodies.end(),
                           [&](const TqvGrammarSequence& body) { return Uses(body, name); });
    }
}

bool Uses(const TqvGrammarSequence& sequence, const std::string& name) {
    return std::any_of(sequence.Items.begin(), sequence.Items.end(),
                       [&](const TqvGrammarItem& item) { return Uses(item, name); });
}

// The one item of the items that uses the name where it is a group, else null.
TqvGrammarItem* OnlyGroupUsing(std::span<TqvGrammarItem> items, const std::string& name) {
    TqvGrammarItem* user = nullptr;
    for (TqvGrammarItem& item : items) {
        if (!Uses(item, name))
            continue;
        if (user != nullptr)
            return nullptr;
        user = &item;
    }
    return user != nullptr && user->IsGroup() ? user : nullptr;
}

void DeclareInGroup(TqvGrammarItem& group, const TqvLocalDeclaration& local,
                    const TqvGrammarPos& pos);

// Declares the local at the start of the sequence, or deeper where one group holds
// every use of it.
void DeclareIn(TqvGrammarSequence& sequence, const TqvLocalDeclaration& local,
               const TqvGrammarPos& pos) {
    if (TqvGrammarItem* group = OnlyGroupUsing(sequence.Items, local.Name)) {
        DeclareInGroup(*group, local, pos);
        return;
    }
    TqvGrammarItem declaration;
    declaration.Kind = TqvGrammarItemKind::Action;
    declaration.Pos = pos;
    declaration.Code = {local.Text, pos};
    sequence.Items.insert(sequence.Items.begin(), std::move(declaration));
}

void DeclareInGroup(TqvGrammarItem& group, const TqvLocalDeclaration& local,
                    const TqvGrammarPos& pos) {
    if (group.Kind == TqvGrammarItemKind::Repetition) {
        group.Locals.push_back({local.Text, pos});
        return;
    }
    for (TqvGrammarSequence& body : group.Bodies)
        if (Uses(body, local.Name))
            DeclareIn(body, local, pos);
}

void NarrowRule(TqvGrammarRule& rule) {
    std::vector<TqvGrammarItem>& items = rule.Body.Items;
    if (items.empty() || items.front().Kind != TqvGrammarItemKind::Action)
        return;
    const TqvGrammarCode first = items.front().Code;
    std::string kept = first.Text;
    std::vector<TqvLocalDeclaration> locals = DeclarationsOf(first.Text);
    // from the last, so that the spans of those before stay where they are
    for (auto local = locals.rbegin(); local != locals.rend(); ++local) {
        const std::string rest = kept.substr(0, local->Begin) + kept.substr(local->End);
        if (HoldsWord(rest, local->Name))
            continue;
        // the first action, which holds the declaration, aside
        TqvGrammarItem* group =
            OnlyGroupUsing(std::span<TqvGrammarItem>(items).subspan(1), local->Name);
        if (group == nullptr)
            continue;
        DeclareInGroup(*group, *local, first.Pos);
        kept = rest;
    }
    if (Trim(kept).empty())
        items.erase(items.begin());
    else
        items.front().Code.Text = kept;
}

} // namespace

void TqvGrammarLocalScopes::Narrow(TqvGrammar& grammar) {
    for (TqvGrammarRule& rule : grammar.Rules)
        NarrowRule(rule);
}
