/*
 * Checks that no token, call or decision can come between handing out a plain pointer and the
 * point where it is settled. Check walks each rule and passes down a chain of TqvAfter records
 * saying what runs once the current sequence ends. FirstStop follows that chain outwards from a
 * call or an assigning action and describes the first thing that may stop the build; an empty
 * answer means there is none. Findings are appended to the caller's list as warnings.
 */
#include "grammar_hand_over.h"

#include <algorithm>
#include <cctype>

namespace {

// What runs after a sequence ends: the rest of an enclosing sequence, the next decision
// of a repetition (Loop), or the end of the rule (no Sequence).
struct TqvAfter {
    const TqvGrammarSequence* Sequence = nullptr;
    std::size_t From = 0;
    bool Loop = false;
    // Points to a record in a calling Check's stack frame, so the chain holds only while that call
    // runs. It is null only in the outermost record, where Sequence is null too.
    const TqvAfter* Outer = nullptr;
};

// The cast matters because isalnum is undefined for negative char values.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Whether the code assigns to the plain name (not to a member of that name, not a
// comparison).
bool Assigns(const std::string& code, const std::string& name) {
    // Works on the text alone. For the name node, "node = p" counts, while "mynode = p", "nodes =
    // p", "x.node = p" and "p->node = p" are passed over, and so is "node == p", because its '='
    // is followed by another.
    for (std::size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
        if (at > 0 && (IsNameChar(code[at - 1]) || code[at - 1] == '.' || code[at - 1] == '>'))
            continue;
        std::size_t i = at + name.size();
        if (i < code.size() && IsNameChar(code[i]))
            continue;
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])))
            ++i;
        if (i + 1 < code.size() && code[i] == '=' && code[i + 1] != '=')
            return true;
    }
    return false;
}

class TqvHandOverCheck {
public:
    TqvHandOverCheck(const TqvGrammar& grammar, std::vector<TqvGrammarDiagnostic>& problems)
        : fGrammar(grammar)
        , fProblems(problems) {}

    void Run() {
        for (const TqvGrammarRule& rule : fGrammar.Rules)
            Check(rule, rule.Body, TqvAfter{});
    }

private:
    // What may stop the build first from the item at from on; "" when the first thing
    // run is an action (stopAtAction) or when only actions run up to the rule's end.
    static std::string FirstStop(const TqvGrammarSequence& sequence, std::size_t from,
                                 const TqvAfter& after, bool stopAtAction) {
        // Take a group holding only a call, followed by an action and then a token. From the call
        // the search leaves the group and ends at the action with an empty answer; with
        // stopAtAction false it would pass the action and name the token.
        for (std::size_t i = from; i < sequence.Items.size(); ++i) {
            const TqvGrammarItem& item = sequence.Items[i];
            if (item.Kind != TqvGrammarItemKind::Action)
                return Describe(item);
            if (stopAtAction)
                return {};
        }
        // Must come before the step outwards: the end of a repetition's body leads to another
        // decision first, even when nothing but actions follows the repetition.
        if (after.Loop)
            return "the repetition's next decision";
        if (after.Sequence == nullptr)
            return {};
        // Sequence is known to be set here, and such a record also has Outer set, so both can be
        // dereferenced.
        return FirstStop(*after.Sequence, after.From, *after.Outer, stopAtAction);
    }

    static std::string Describe(const TqvGrammarItem& item) {
        switch (item.Kind) {
        case TqvGrammarItemKind::Terminal:
            return "the token " + item.Symbol.Spelling();
        case TqvGrammarItemKind::Call:
            return "the call of " + item.RuleName;
        default:
            return "a decision";
        }
    }

    // A negative Rule means the call has no rule to look up; it would turn into a huge index
    // below. One plain pointer among the out parameters is enough.
    bool HandsOut(const TqvGrammarItem& call) const {
        if (call.Rule < 0)
            return false;
        const std::vector<TqvGrammarOutParam>& outs =
            fGrammar.Rules[std::size_t(call.Rule)].OutParams;
        return std::any_of(outs.begin(), outs.end(),
                           [](const TqvGrammarOutParam& out) { return out.PlainPointer; });
    }

    void Check(const TqvGrammarRule& rule, const TqvGrammarSequence& sequence,
               const TqvAfter& after) {
        for (std::size_t i = 0; i < sequence.Items.size(); ++i) {
            const TqvGrammarItem& item = sequence.Items[i];
            if (item.IsGroup()) {
                // Every body of the group continues at the item after it, so they share one
                // record. Only a repetition sets Loop.
                const TqvAfter inner{&sequence, i + 1, item.Kind == TqvGrammarItemKind::Repetition,
                                     &after};
                for (const TqvGrammarSequence& body : item.Bodies)
                    Check(rule, body, inner);
            } else if (item.Kind == TqvGrammarItemKind::Call && HandsOut(item)) {
                if (const std::string stop = FirstStop(sequence, i + 1, after, true); !stop.empty())
                    Report(item.Pos, "the node " + item.RuleName +
                                         " hands out must be taken by an action right after "
                                         "the call, before " +
                                         stop);
            } else if (item.Kind == TqvGrammarItemKind::Action) {
                CheckAction(rule, sequence, i, after);
            }
        }
    }

    void CheckAction(const TqvGrammarRule& rule, const TqvGrammarSequence& sequence,
                     std::size_t index, const TqvAfter& after) {
        const TqvGrammarItem& action = sequence.Items[index];
        // Each out parameter is judged by itself, so an action that assigns two plain pointers can
        // give two warnings at the same place.
        for (const TqvGrammarOutParam& out : rule.OutParams) {
            const std::string& name = out.Name;
            if (!out.PlainPointer || !Assigns(action.Code.Text, name))
                continue;
            // Further actions may follow the assignment, so the search passes over them and goes
            // on to the end of the rule.
            if (const std::string stop = FirstStop(sequence, index + 1, after, false);
                !stop.empty())
                Report(action.Code.Pos, "rule " + rule.Name + " hands out " + name +
                                            " before its end: " + stop +
                                            " may still stop "
                                            "a single-pass build");
        }
    }

    void Report(const TqvGrammarPos& pos, const std::string& message) {
        fProblems.push_back({pos, message, TqvGrammarSeverity::Warning});
    }

    const TqvGrammar& fGrammar;
    std::vector<TqvGrammarDiagnostic>& fProblems;
};

} // namespace

void qvCheckNodeHandOver(const TqvGrammar& grammar, std::vector<TqvGrammarDiagnostic>& problems) {
    TqvHandOverCheck(grammar, problems).Run();
}
