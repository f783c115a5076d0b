#include "grammar_emitter.h"

#include "code_text.h"
#include "code_writer.h"
#include "grammar_inlining.h"
#include "grammar_lookahead_emitter.h"
#include "grammar_lookahead_tables.h"
#include "grammar_recursion.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// Opens the declaration of every lookahead operation. Those operations call nothing but
// the parser's own members on this, thousands of times, and run no code of the grammar's
// actions: the dynamic type of this was checked where the parser was entered, and an
// object freed meanwhile is caught by the address checks. The undefined-behaviour
// sanitizer's type check of this before every call (some forty instructions each) finds
// nothing there, yet makes the instrumented parser several times larger and slower to
// compile; every other check stays.
const char* const kLookaheadMacro[] = {
    "#ifndef QV_LOOKAHEAD_OPERATION",
    "#if defined(__GNUC__) || defined(__clang__)",
    "#define QV_LOOKAHEAD_OPERATION __attribute__((no_sanitize(\"vptr\")))",
    "#else",
    "#define QV_LOOKAHEAD_OPERATION",
    "#endif",
    "#endif",
};

// The parse operations that TqvBaseParser declares virtual; entries of these names
// override them.
const char* const kBaseEntries[] = {"ParseSelect",     "ParseSubQuery",   "ParseObjectName",
                                    "ParseExpression", "ParseSelectItem", "ParseLogicalExpression",
                                    "ParseFromSource", "ParseIdentifier", "ParseExpressionsList"};

bool OverridesBase(const std::string& entry) {
    return std::find(std::begin(kBaseEntries), std::end(kBaseEntries), entry) !=
           std::end(kBaseEntries);
}

// The node type of an entry whose rule hands out a plain pointer ("T*"); empty for any
// other result type.
std::string PointedType(const TqvGrammarEntry& entry) {
    const std::string& type = entry.ResultType;
    if (type.empty() || type.back() != '*')
        return {};
    return type.substr(0, type.find_last_not_of(" \t", type.size() - 2) + 1);
}

// What an entry operation returns: the node owned, for a rule that hands out a plain
// pointer; the result type as written otherwise.
std::string ReturnType(const TqvGrammarEntry& entry) {
    const std::string pointed = PointedType(entry);
    return pointed.empty() ? entry.ResultType : "std::unique_ptr<" + pointed + ">";
}

std::string IncludeLine(const std::string& file) {
    return "#include " + (file.front() == '<' ? file : "\"" + file + "\"");
}

class TqvEmitter {
public:
    TqvEmitter(const TqvGrammar& grammar, const TqvGrammarEmitOptions& options)
        : fGrammar(grammar)
        , fOptions(options)
        , fTables(grammar)
        , fInlining(grammar)
        , fCallsNoted(TqvGrammarRecursion::MostCallsNotedBetweenGuards(grammar))
        , fHeader(LineName(options.HeaderFile)) {}

    TqvGrammarOutput Run() {
        TqvGrammarOutput output;
        std::vector<TqvRuleRange> parts = SplitRules(1 + fOptions.MoreSourceFiles.size());
        if (fOptions.PredictionsApart)
            for (TqvRuleRange& part : parts)
                part.Share = TqvOperationShare::AllButPredictions;
        output.Source = SourcePart(parts.front(), fOptions.SourceFile);
        for (std::size_t k = 1; k < parts.size(); ++k)
            output.MoreSources.push_back(SourcePart(parts[k], fOptions.MoreSourceFiles[k - 1]));
        if (fOptions.PredictionsApart)
            output.PredictionSource =
                SourcePart({0, fGrammar.Rules.size(), false, TqvOperationShare::PredictionsOnly},
                           fOptions.PredictionSourceFile);
        WriteHeader();
        output.Header = fHeader.Text();
        return output;
    }

private:
    // The rules [Begin, End) of one source file and which of their operations it holds;
    // the first file holds the entries, too.
    struct TqvRuleRange {
        std::size_t Begin = 0;
        std::size_t End = 0;
        bool Entries = false;
        TqvOperationShare Share = TqvOperationShare::All;
    };

    // The name #line directives give a generated file; none without them.
    std::string LineName(const std::string& file) const {
        return fOptions.HeaderFile.empty() ? std::string() : file;
    }

    // Consecutive runs of rules, one per source file, of about the same length of code.
    std::vector<TqvRuleRange> SplitRules(std::size_t count) const {
        if (count == 1)
            return {{0, fGrammar.Rules.size(), true}};
        std::vector<std::size_t> sizes;
        std::size_t total = 0;
        for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r) {
            TqvGrammarConstants constants(fGrammar);
            TqvCodeWriter scratch{std::string()};
            WriteOperations(scratch, constants, {r, r + 1, false});
            sizes.push_back(scratch.Text().size());
            total += sizes.back();
        }
        std::vector<TqvRuleRange> parts(count);
        parts.front().Entries = true;
        std::size_t r = 0;
        std::size_t written = 0;
        for (std::size_t k = 0; k < count; ++k) {
            parts[k].Begin = r;
            const std::size_t goal = total * (k + 1) / count;
            while (r < sizes.size() && (k + 1 == count || written + sizes[r] / 2 < goal))
                written += sizes[r++];
            parts[k].End = r;
        }
        return parts;
    }

    // One source file. Its operations are written twice: the first time only to learn
    // the constants they test against, which the source declares before them.
    std::string SourcePart(const TqvRuleRange& rules, const std::string& file) const {
        TqvGrammarConstants constants(fGrammar);
        {
            TqvCodeWriter scratch{std::string()};
            WriteOperations(scratch, constants, rules);
        }
        TqvCodeWriter source(LineName(file));
        source.Line(Banner());
        source.Line(IncludeLine(fOptions.HeaderInclude));
        for (const std::string& included : fGrammar.Sources)
            source.Line(IncludeLine(included));
        constants.Write(source);
        WriteOperations(source, constants, rules);
        return source.Text();
    }

    std::string Banner() const {
        return "// Generated by qvgrammar from " +
               std::filesystem::path(fGrammar.MainFile).filename().string() +
               ". Do not edit: change the grammar.";
    }

    std::string Qualified(const std::string& member) const {
        return fGrammar.ParserName + "::" + member;
    }

    static void CloseBlock(TqvCodeWriter& writer) {
        writer.Dedent();
        writer.Line("}");
    }

    // --- build pass --------------------------------------------------------------------------

    // Where a sequence stands in its rule: at its start (nothing taken or decided before
    // it but the alternative it is), or after.
    enum class TqvPlace { Start, Later };

    // Each group branches on its decision and each terminal is taken by its kind, which
    // a single pass tests (see TqvLookaheadEmitter::WriteDecide).
    void BuildSequence(TqvCodeWriter& source, TqvGrammarConstants& constants,
                       const TqvGrammarRule& rule, const TqvGrammarSequence& sequence,
                       TqvPlace place = TqvPlace::Later) const {
        for (const TqvGrammarItem& item : sequence.Items) {
            const std::string decide = item.IsGroup() ? Decide(rule, item) : std::string();
            const TqvPlace at = place;
            if (item.Kind != TqvGrammarItemKind::Action)
                place = TqvPlace::Later;
            switch (item.Kind) {
            case TqvGrammarItemKind::Terminal:
                source.Line("Take(" + fGrammar.Kinds[std::size_t(item.Symbol.Kind)] + ");");
                break;
            case TqvGrammarItemKind::Call:
                BuildCall(source, constants, item,
                          at == TqvPlace::Start && TakesInLine(rule, item));
                break;
            case TqvGrammarItemKind::Action:
                source.UserBlock(item.Code.Pos, item.Code.Text);
                break;
            case TqvGrammarItemKind::Alternatives:
                BuildAlternatives(source, constants, rule, item, decide, at);
                break;
            case TqvGrammarItemKind::Option:
                source.Line("if (" + decide + " == 1) {");
                BuildBlock(source, constants, rule, item.Bodies.front());
                break;
            case TqvGrammarItemKind::Repetition:
                BuildRepetition(source, constants, rule, item, decide);
                break;
            }
        }
    }

    // A repetition runs, once its first decision takes the body, out of line, in a lambda
    // that takes the rule's locals by reference: the rule then keeps in registers across
    // its own calls only what it needs outside the loop. Most calls leave such a loop at
    // once (each level of an expression with no operator of its own), and otherwise every
    // one of them paid for saving and restoring what the loop uses. (Options stay inline:
    // most of those on the common paths are taken.) A body whose actions could leave the
    // rule or the loop (return, break, continue, goto) stays inline too.
    void BuildRepetition(TqvCodeWriter& source, TqvGrammarConstants& constants,
                         const TqvGrammarRule& rule, const TqvGrammarItem& repetition,
                         const std::string& decide) const {
        const TqvGrammarSequence& body = repetition.Bodies.front();
        if (MayJumpOut(body)) {
            DeclareLocals(source, repetition);
            source.Line("while (" + decide + " == 1) {");
            BuildBlock(source, constants, rule, body);
            return;
        }
        source.Line("if (" + decide + " == 1) [&]() Q_NEVER_INLINE {");
        source.Indent();
        DeclareLocals(source, repetition);
        source.Line("do {");
        source.Indent();
        BuildSequence(source, constants, rule, body);
        source.Dedent();
        source.Line("} while (" + decide + " == 1);");
        source.Dedent();
        source.Line("}();");
    }

    static void DeclareLocals(TqvCodeWriter& source, const TqvGrammarItem& repetition) {
        for (const TqvGrammarCode& local : repetition.Locals)
            source.UserBlock(local.Pos, local.Text);
    }

    static bool MayJumpOut(const TqvGrammarSequence& sequence) {
        const auto jumps = [](const std::string& code) {
            return HoldsWord(code, "return") || HoldsWord(code, "break") ||
                   HoldsWord(code, "continue") || HoldsWord(code, "goto");
        };
        return std::any_of(
            sequence.Items.begin(), sequence.Items.end(), [&](const TqvGrammarItem& item) {
                return (item.Kind == TqvGrammarItemKind::Action && jumps(item.Code.Text)) ||
                       std::any_of(item.Bodies.begin(), item.Bodies.end(), MayJumpOut);
            });
    }

    // A call that leads to a group predicting in context notes what follows it while the
    // callee runs, and an open-ended call counts itself. inLine calls the callee's copy taken in
    // line (TqvGrammarInlining).
    static void BuildCall(TqvCodeWriter& source, TqvGrammarConstants& constants,
                          const TqvGrammarItem& call, bool inLine) {
        for (int counter : call.OpenEndedCounters)
            source.Line("EnterOpenEndedCall(" + std::to_string(counter) + ");");
        if (call.NotesContext)
            source.Line("EnterCall(" + constants.StringsName(call.LocalAfter) + ");");
        const std::string callee = call.RuleName + (inLine ? kInLineSuffix : "");
        if (call.Args.empty())
            source.Line(callee + "();");
        else
            source.UserLine(call.Pos, callee + "(" + call.Args + ");");
        if (call.NotesContext)
            source.Line("LeaveCall();");
        for (int counter : call.OpenEndedCounters)
            source.Line("LeaveOpenEndedCall(" + std::to_string(counter) + ");");
    }

    static std::string Decide(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
        return TqvLookaheadEmitter::DecideName(rule, group) + "()";
    }

    void BuildBlock(TqvCodeWriter& source, TqvGrammarConstants& constants,
                    const TqvGrammarRule& rule, const TqvGrammarSequence& body) const {
        source.Indent();
        BuildSequence(source, constants, rule, body);
        CloseBlock(source);
    }

    static bool IsOneTerminal(const TqvGrammarSequence& body) {
        return body.Items.size() == 1 && body.Items.front().Kind == TqvGrammarItemKind::Terminal;
    }

    void BuildAlternatives(TqvCodeWriter& source, TqvGrammarConstants& constants,
                           const TqvGrammarRule& rule, const TqvGrammarItem& group,
                           const std::string& decide, TqvPlace place) const {
        const auto terminalWays =
            std::count_if(group.Bodies.begin(), group.Bodies.end(), IsOneTerminal);
        if (terminalWays >= kTerminalWaysByTable) {
            BuildAlternativesWithTerminalTable(source, constants, rule, group, decide, place);
            return;
        }
        source.Line("switch (" + decide + ") {");
        for (std::size_t k = 0; k < group.Bodies.size(); ++k)
            BuildCase(source, constants, rule, group.Bodies[k], k, place);
        // a decision is one of the group's alternatives: the switch tests no other value
        source.Line("default:");
        source.Line("    NoSuchAlternative();");
        source.Line("}");
    }

    void BuildCase(TqvCodeWriter& source, TqvGrammarConstants& constants,
                   const TqvGrammarRule& rule, const TqvGrammarSequence& body, std::size_t way,
                   TqvPlace place) const {
        source.Line("case " + std::to_string(way) + ": {");
        source.Indent();
        BuildSequence(source, constants, rule, body, place);
        source.Line("break;");
        CloseBlock(source);
    }

    // A group of many ways that are each one terminal alone (a list of keywords) takes
    // them through a table of their kinds by way: a case for each inlined the terminal's
    // test once more, and the lists of hundreds of keywords that read a keyword as a
    // name made the largest parsers' sources a quarter slower to compile. The other ways
    // keep their cases.
    static constexpr std::ptrdiff_t kTerminalWaysByTable = 4;

    void BuildAlternativesWithTerminalTable(TqvCodeWriter& source, TqvGrammarConstants& constants,
                                            const TqvGrammarRule& rule, const TqvGrammarItem& group,
                                            const std::string& decide, TqvPlace place) const {
        const std::string table = "kTerminalsOfWays_G" + std::to_string(group.GroupNumber);
        std::vector<std::string> kinds;
        for (const TqvGrammarSequence& body : group.Bodies)
            kinds.push_back(IsOneTerminal(body)
                                ? fGrammar.Kinds[std::size_t(body.Items.front().Symbol.Kind)]
                                : "kNoTerminalOfWay");
        source.Line("static constexpr int " + table + "[] = " + Braced(Join(kinds, ", ")) + ";");
        if (std::all_of(group.Bodies.begin(), group.Bodies.end(), IsOneTerminal)) {
            source.Line("TakeTerminalOfWay(" + table + ", " + decide + ");");
            return;
        }
        source.Line("switch (const int way = " + decide + "; way) {");
        for (std::size_t k = 0; k < group.Bodies.size(); ++k)
            if (!IsOneTerminal(group.Bodies[k]))
                BuildCase(source, constants, rule, group.Bodies[k], k, place);
        source.Line("default:");
        source.Line("    TakeTerminalOfWay(" + table + ", way);");
        source.Line("}");
    }

    // --- files -------------------------------------------------------------------------------

    void WriteEntries(TqvCodeWriter& source) const {
        for (const TqvGrammarEntry& entry : fGrammar.Entries) {
            const TqvGrammarRule& rule = fGrammar.Rules[std::size_t(entry.Rule)];
            source.Line();
            source.Line("void " + Qualified(entry.Name) + "WayCalc(TqvWayPointsList& ways) {");
            source.Line("    BeginLookahead();");
            source.Line("    RunLookaheadRule(" + std::string(TqvLookaheadTables::kProgram) + ", " +
                        std::to_string(entry.Rule) + ", ways);");
            source.Line("}");
            source.Line();
            source.UserLine(entry.Pos, ReturnType(entry) + " " + Qualified(entry.Name) + "() {");
            source.Indent();
            WriteCallsReserved(source);
            if (PointedType(entry).empty()) {
                source.UserLine(entry.Pos, entry.ResultType + " result{};");
                source.Line(rule.Name + "(result);");
            } else {
                source.UserLine(entry.Pos, entry.ResultType + " node{};");
                source.Line(rule.Name + "(node);");
                source.Line(ReturnType(entry) + " result(node);");
            }
            source.Directive("#ifndef NDEBUG");
            source.Line("CheckAllDecisionsConsumed();");
            source.Directive("#endif");
            source.Line("return result;");
            CloseBlock(source);
        }
    }

    // The classes a single pass notes for the decisions to read their tables by.
    void WriteDecisionClassOfKind(TqvCodeWriter& source, TqvGrammarConstants& constants) const {
        constants.WriteFirstClassTable();
        source.Line();
        source.Line("std::span<const TqvKindClass> " + Qualified(kDecisionClassOfKind) +
                    "() const {");
        source.Line(std::string("    return ") + TqvGrammarConstants::kFirstClassTable + ";");
        source.Line("}");
        source.Line();
        source.Line("int " + Qualified(kUnreadDecisionClass) + "() const {");
        source.Line("    return " + std::to_string(constants.UnreadClass()) + ";");
        source.Line("}");
    }
    static constexpr const char* kDecisionClassOfKind = "DecisionClassOfKind";
    static constexpr const char* kUnreadDecisionClass = "UnreadDecisionClass";

    // The entries where asked, then each rule's lookahead and build operations.
    void WriteOperations(TqvCodeWriter& source, TqvGrammarConstants& constants,
                         const TqvRuleRange& rules) const {
        if (rules.Entries) {
            WriteEntries(source);
            WriteDecisionClassOfKind(source, constants);
            fTables.Write(source, constants);
        }
        TqvLookaheadEmitter lookahead(fGrammar, fTables, source, constants, rules.Share,
                                      fOptions.MoreSourceFiles.empty());
        const TqvRuleRange* const before = std::exchange(fWriting, &rules);
        for (std::size_t r = rules.Begin; r < rules.End; ++r) {
            const TqvGrammarRule& rule = fGrammar.Rules[r];
            lookahead.WriteRule(r);
            if (rules.Share == TqvOperationShare::PredictionsOnly)
                continue;
            WriteBuildOperation(source, constants, rule, "void " + Qualified(rule.Name),
                                fInlining.HoldsRun(int(r)) ? TqvPlace::Start : TqvPlace::Later);
            if (fInlining.IsInlined(int(r)))
                WriteBuildOperation(source, constants, rule,
                                    "Q_ALWAYS_INLINE void " + Qualified(rule.Name) + kInLineSuffix,
                                    TqvPlace::Start);
        }
        fWriting = before;
    }

    // place is where the body stands for the calls at its start: Start to take the copies
    // of the rules it starts with in line.
    void WriteBuildOperation(TqvCodeWriter& source, TqvGrammarConstants& constants,
                             const TqvGrammarRule& rule, const std::string& declarator,
                             TqvPlace place) const {
        source.Line();
        source.UserLine(rule.Pos, declarator + "(" + rule.Params + ") {");
        source.Indent();
        if (rule.GuardsNesting) {
            source.Line("const TqvRuleNesting nesting(*this, tnum);");
            WriteCallsReserved(source);
        }
        BuildSequence(source, constants, rule, rule.Body, place);
        CloseBlock(source);
    }

    // Room for the calls noted before the next counting rule reserves its own: an entry and
    // a counting rule make it, so that the calls below them only store their notes.
    void WriteCallsReserved(TqvCodeWriter& source) const {
        if (fCallsNoted > 0)
            source.Line("ReserveCalls(" + std::to_string(fCallsNoted) + ");");
    }

    // Whether a call at the start of its rule takes the callee's copy in line (see
    // TqvGrammarInlining): only in the source file that defines the copy.
    bool TakesInLine(const TqvGrammarRule& caller, const TqvGrammarItem& call) const {
        const auto callee = std::size_t(call.Rule);
        return fInlining.TakesInLine(int(&caller - fGrammar.Rules.data()), call.Rule) &&
               fWriting != nullptr && callee >= fWriting->Begin && callee < fWriting->End;
    }
    static constexpr const char* kInLineSuffix = "Inline";

    void WriteHeader() {
        fHeader.Line(Banner());
        fHeader.Line("#pragma once");
        fHeader.Line();
        fHeader.Line(IncludeLine(fGrammar.Base.Header));
        for (const std::string& header : fGrammar.Headers)
            fHeader.Line(IncludeLine(header));
        fHeader.Line();
        for (const char* line : kLookaheadMacro)
            fHeader.Directive(line);
        fHeader.Line();
        const std::string& base = fGrammar.Base.ClassName;
        fHeader.Line("class " + fGrammar.ParserName + " : public " + base + " {");
        fHeader.Line("public:");
        fHeader.Indent();
        fHeader.Line("using " + base + "::" + base + ";");
        if (fGrammar.BuildsInOnePass())
            fHeader.Line("bool BuildsInOnePass() const override { return true; }");
        fHeader.Line("std::span<const TqvKindClass> " + std::string(kDecisionClassOfKind) +
                     "() const override;");
        fHeader.Line("int " + std::string(kUnreadDecisionClass) + "() const override;");
        for (const TqvGrammarEntry& entry : fGrammar.Entries) {
            const std::string suffix = OverridesBase(entry.Name) ? " override;" : ";";
            fHeader.Line();
            fHeader.Line("void " + entry.Name + "WayCalc(TqvWayPointsList& ways)" + suffix);
            fHeader.UserLine(entry.Pos, ReturnType(entry) + " " + entry.Name + "()" + suffix);
        }
        fHeader.Line();
        for (const TqvGrammarRule& rule : fGrammar.Rules)
            fHeader.UserLine(rule.Pos, "void " + rule.Name + "(" + rule.Params + ");");
        fHeader.Dedent();
        fHeader.Line();
        fHeader.Line("private:");
        fHeader.Indent();
        for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r)
            if (fInlining.IsInlined(int(r)))
                fHeader.Line("inline void " + fGrammar.Rules[r].Name + kInLineSuffix + "(" +
                             fGrammar.Rules[r].Params + ");");
        fTables.Declare(fHeader);
        for (const TqvGrammarRule& rule : fGrammar.Rules)
            TqvLookaheadEmitter::DeclarePrivate(rule, fHeader);
        for (const TqvGrammarCode& members : fGrammar.Members)
            fHeader.UserBlock(members.Pos, members.Text);
        fHeader.Dedent();
        fHeader.Line("};");
    }

    const TqvGrammar& fGrammar;
    const TqvGrammarEmitOptions& fOptions;
    TqvLookaheadTables fTables;
    TqvGrammarInlining fInlining;
    int fCallsNoted; // TqvGrammarRecursion::MostCallsNotedBetweenGuards
    // The rules of the source file being written.
    mutable const TqvRuleRange* fWriting = nullptr;
    TqvCodeWriter fHeader;
};

} // namespace

TqvGrammarOutput TqvGrammarEmitter::Emit(const TqvGrammar& grammar,
                                         const TqvGrammarEmitOptions& options) {
    return TqvEmitter(grammar, options).Run();
}
