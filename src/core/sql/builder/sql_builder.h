#pragma once

#include "core/foundation/updatable_persistent.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/text_buffer.h"

#include <QRecursiveMutex>
#include <QString>

#include <memory>
#include <vector>

// The writer through which syntax-tree nodes turn themselves into SQL text.
//
// A node never concatenates text itself: it calls the write primitives (keyword,
// built-in function name, identifier, symbol, number, string literal), requests
// spaces and line breaks, opens and closes indentation levels, and reads the
// formatting settings held here. The builder applies keyword and function-name
// case, collapses requested spaces and line breaks and writes indentation.
//
// A build is one bracket, serialised per builder by a re-entrant monitor lock:
//   BeginBuild(); try { ...nodes write... } finally { EndBuild(); }  then Result().
// Callers do not nest builds on one builder: a nested BeginBuild clears the output.
//
// Space requests carry a new-line index: the priority of that place as a line
// break for the piped builder, 0 the best, larger numbers worse, -1 never. However
// many spaces are requested before the next element, one blank is written and it
// keeps the smallest index requested.
//
// This is the common base; TSQLBuilderFast and TSQLBuilderPiped are the builders
// in use. Setters store a changed value and report it to the update parent.
class TSQLBuilder : public TqvUpdatablePersistent {
public:
    explicit TSQLBuilder(IqvBatchUpdatable* AParent = nullptr);
    ~TSQLBuilder() override;

    // From another builder: copies the layout settings inside one update bracket.
    // BuiltinFormat, the keyword modes, MetadataContainer and the events stay as
    // they are.
    void Assign(const TqvPersistent* Source) override;

    void BeginBuild();
    void EndBuild();
    // True when the calling thread is inside a build of this builder. Code that may
    // run while a node is being written checks it before starting a build of its own.
    bool IsBuilding();

    // Write one element, after the indentation of a fresh line and a pending space.
    void WriteKeyword(const QString& AKeyword);
    void WriteBuiltin(const QString& ABuiltin);
    void WriteIdentifier(const QString& AIdentifier);
    void WriteSymbol(const QString& ASymbol);
    void WriteNumber(const QString& ANumber);
    // A string literal, already quoted.
    void WriteString(const QString& AString);
    void WriteKeywordAndSpace(const QString& AKeyword, int ANewLineIndex);

    // Requests one space before the next element.
    void Space(int ANewLineIndex) {
        if (!fSpaceWritten) {
            fSpaceWritten = true;
            fSpaceNewLineIndex = ANewLineIndex;
        } else if (ANewLineIndex < fSpaceNewLineIndex) {
            fSpaceNewLineIndex = ANewLineIndex;
        }
    }
    // Requests a line break before the next element; a pending space is dropped.
    virtual void NewLine();
    void NewLineOrSpace(bool ANewLine, int ANewLineIndex);
    // Marks the current place as a possible line break of the given priority.
    void GoodNewLinePos(int ANewLineIndex);

    // Opens an indentation level AIndent deeper than the current one. APosition is
    // a saved-position index (-1 for none), used by the piped builder only.
    virtual void AddIndent(double AIndent, int APosition);
    virtual void EndIndent();
    virtual void WriteIndent();
    // Hands out an index under which the piped builder records the current column;
    // -1 here.
    virtual int SavePosition();

    // Called around each node's SQL, also when writing raises. Defined here so that a
    // node's writing tests for a handler without a call.
    virtual void DoBeginBuildSQLForNode(TastNode* ANode) {
        if (fOnBeginBuildSQLForNode)
            fOnBeginBuildSQLForNode(this, ANode);
    }
    virtual void DoEndBuildSQLForNode(TastNode* ANode) {
        if (fOnEndBuildSQLForNode)
            fOnEndBuildSQLForNode(this, ANode);
    }
    // False when the two calls above would do nothing: no handler is set and they are the
    // base's own. A node then writes itself without making them.
    bool CallsNodeHooks() const { return fCallsNodeHooks; }

    // Width of a text in the builder's units: UTF-16 code units here.
    virtual double GetTextWidth(const QString& AText) const;

    // Whether node writers align with saved positions instead of the select format's
    // indentation amounts; only a piped builder may (IsDynamicIndentsBuilder).
    virtual bool DynamicIndents() const { return false; }

    // The text written so far; read it after EndBuild.
    QString GetResult() const;
    QString Result() const { return GetResult(); }

    // ---- settings ----

    // Line width at which the piped builder breaks lines; 0 or less: no margin.
    int RightMargin() const { return fRightMargin; }
    void SetRightMargin(int Value);
    TqvKeywordFormat KeywordFormat() const { return fKeywordFormat; }
    void SetKeywordFormat(TqvKeywordFormat Value);
    TqvBuiltinFormat BuiltinFormat() const { return fBuiltinFormat; }
    void SetBuiltinFormat(TqvBuiltinFormat Value);
    TqvIdentQuotation QuoteIdentifiers() const { return fQuoteIdentifiers; }
    void SetQuoteIdentifiers(TqvIdentQuotation Value);
    TqvObjectPrefixSkipping ObjectPrefixSkipping() const { return fObjectPrefixSkipping; }
    void SetObjectPrefixSkipping(TqvObjectPrefixSkipping Value);
    bool UseAltNames() const { return fUseAltNames; }
    void SetUseAltNames(bool Value);
    bool ExpandVirtualFields() const { return fExpandVirtualFields; }
    void SetExpandVirtualFields(bool Value);
    bool ExpandVirtualObjects() const { return fExpandVirtualObjects; }
    void SetExpandVirtualObjects(bool Value);
    TqvSkipKeywordMode OuterKeywordInLinks() const { return fOuterKeywordInLinks; }
    void SetOuterKeywordInLinks(TqvSkipKeywordMode Value);
    TqvSkipKeywordMode InnerKeywordInLinks() const { return fInnerKeywordInLinks; }
    void SetInnerKeywordInLinks(TqvSkipKeywordMode Value);
    TqvSkipKeywordMode AsKeywordInExpressionAlias() const { return fAsKeywordInExpressionAlias; }
    void SetAsKeywordInExpressionAlias(TqvSkipKeywordMode Value);
    TqvSkipKeywordMode AsKeywordInObjectAlias() const { return fAsKeywordInObjectAlias; }
    void SetAsKeywordInObjectAlias(TqvSkipKeywordMode Value);
    bool ParenthesizeANDGroups() const { return fParenthesizeANDGroups; }
    void SetParenthesizeANDGroups(bool Value);
    bool ParenthesizeSingleCriterion() const { return fParenthesizeSingleCriterion; }
    void SetParenthesizeSingleCriterion(bool Value);

    // The four select formats are owned; setting one copies the given format.
    TSQLBuilderSelectFormat* MainQueryFormat() const { return fMainFmt.get(); }
    void SetMainQueryFormat(const TSQLBuilderSelectFormat* Value);
    TSQLBuilderSelectFormat* ExpressionsSubQueryFormat() const { return fSubFmt.get(); }
    void SetExpressionsSubQueryFormat(const TSQLBuilderSelectFormat* Value);
    TSQLBuilderSelectFormat* FromSubQueryFormat() const { return fDerFmt.get(); }
    void SetFromSubQueryFormat(const TSQLBuilderSelectFormat* Value);
    TSQLBuilderSelectFormat* CTESubQueryFormat() const { return fCteFmt.get(); }
    void SetCTESubQueryFormat(const TSQLBuilderSelectFormat* Value);

    // Not owned; set by the SQL context.
    TqvMetadataContainer* MetadataContainer() const { return fMetadataContainer; }
    void SetMetadataContainer(TqvMetadataContainer* Value);

    const TqvOnBeginBuildSQLForNode& OnBeginBuildSQLForNode() const {
        return fOnBeginBuildSQLForNode;
    }
    void SetOnBeginBuildSQLForNode(const TqvOnBeginBuildSQLForNode& Value) {
        fOnBeginBuildSQLForNode = Value;
        UpdateCallsNodeHooks();
    }
    const TqvOnEndBuildSQLForNode& OnEndBuildSQLForNode() const { return fOnEndBuildSQLForNode; }
    void SetOnEndBuildSQLForNode(const TqvOnEndBuildSQLForNode& Value) {
        fOnEndBuildSQLForNode = Value;
        UpdateCallsNodeHooks();
    }

protected:
    // Pushes a level: the previous top plus AIndent.
    virtual void DoAddIndent(double AIndent, int APosition);
    // Pops the top level; an unbalanced call is a programming error.
    virtual void DoEndIndent();
    virtual void DoBeginBuild();
    virtual void DoEndBuild();
    virtual void DoWriteSpace(int ANewLineIndex);
    virtual void DoWriteNewLine();
    // Appends floor(current indentation) units of blanks straight to the output.
    virtual void DoWriteIndent();
    // DoWriteIndent's blanks; ABlankIsOneUnit when the builder knows that GetTextWidth is
    // the base's, so that a blank's width needs no call.
    void WriteIndentBlanks(bool ABlankIsOneUnit);
    virtual void DoGoodNewLinePos(int ANewLineIndex);
    virtual void DoWriteKeyword(const QString& AText);
    virtual void DoWriteBuiltin(const QString& AText);
    virtual void DoWriteIdentifier(const QString& AText);
    virtual void DoWriteSymbol(const QString& AText);
    virtual void DoWriteNumber(const QString& AText);
    virtual void DoWriteString(const QString& AText);

    // Appends text to the output; only allowed inside a build.
    void AppendOutput(const QString& AText) { AppendOutput(AText.constData(), AText.size()); }
    void AppendOutput(const QChar* AText, qsizetype ALength) {
        CheckBuilding();
        fResult.Append(AText, ALength);
    }
    void ClearOutput() { fResult.Clear(); }
    // For a builder that never writes indentation and whose element and space slots are
    // the base's own: set by DoBeginBuild for the rest of the build, it lets every element
    // go straight to the output without the slots' calls. Cleared as each build begins
    // and ends.
    void SetDirectOutput(bool AValue) { fDirectOutput = AValue; }
    // For a builder whose element slots all take an element the same way: set by
    // DoBeginBuild for the rest of the build, every element goes to AWriter instead of
    // the shared steps and its slot; the writer takes the shared steps itself
    // (TakeElementLead). Cleared as each build begins and ends.
    using TElementWriter = void (*)(TSQLBuilder* ABuilder, const QString& AText);
    void SetElementWriter(TElementWriter AWriter) { fElementWriter = AWriter; }
    // What the shared steps write before an element: the indentation of a fresh line, a
    // pending space (its new-line index in ANewLineIndex) or nothing. Taking it clears it.
    enum class TElementLead { None, Indent, Space };
    TElementLead TakeElementLead(int& ANewLineIndex) {
        CheckBuilding();
        if (fNewLineWasWritten) {
            fSpaceWritten = false;
            fNewLineWasWritten = false;
            return TElementLead::Indent;
        }
        if (!fSpaceWritten)
            return TElementLead::None;
        fSpaceWritten = false;
        ANewLineIndex = fSpaceNewLineIndex;
        return TElementLead::Space;
    }
    // For a builder whose per-node calls are the base's own: set by DoBeginBuild for the
    // rest of the build, so that nodes skip the calls while no handler is set.
    void SetOwnNodeHooks(bool AValue) {
        fOwnNodeHooks = AValue;
        UpdateCallsNodeHooks();
    }
    int OutputLength() const { return int(fResult.Size()); }
    // Raises an assertion failure when no build is in progress.
    void CheckBuilding() const {
        if (!fBuildingInProgress)
            RaiseNotBuilding();
    }

    // The absolute indentation of the top level, 0 with no level open.
    double CurrentIndent() const {
        return fIndentIndex >= 0 ? fIndents[std::size_t(fIndentIndex)] : 0.0;
    }
    // The right margin in width units; 2147483647 when there is no margin.
    double RightWeight() const { return fRightWeight; }
    const QString& NewLineText() const { return fNewLine; }
    void SetNewLineText(const QString& AText) { fNewLine = AText; }

private:
    // Steps shared by every write primitive before and after the element's text.
    void BeginElement() {
        int newLineIndex = 0;
        switch (TakeElementLead(newLineIndex)) {
        case TElementLead::Indent:
            WriteIndent();
            break;
        case TElementLead::Space:
            DoWriteSpace(newLineIndex);
            break;
        case TElementLead::None:
            break;
        }
    }
    void EndElement() { fNewLineWasWritten = false; }
    using TWriteSlot = void (TSQLBuilder::*)(const QString& AText);
    // An element through its slot, between the steps shared by every element. Kept out
    // of the write primitives, whose direct output then needs no stack frame.
    [[gnu::noinline]] void WriteThroughSlot(TWriteSlot ASlot, const QString& AText);
    // An element of the slot's kind: straight to the output when direct output is on,
    // to the element writer when there is one.
    void WriteElement(TWriteSlot ASlot, const QString& AText) {
        if (fDirectOutput)
            WriteDirect(AText);
        else if (fElementWriter)
            fElementWriter(this, AText);
        else
            WriteThroughSlot(ASlot, AText);
    }
    // An element written with direct output: what BeginElement, the base's slots and
    // EndElement do when indentation writes nothing.
    // Without room for the blank and the text, the room is made first out of line, so
    // that the common case calls nothing but a copy at its end.
    void WriteDirect(const QString& AText) {
        if (!fResult.HasRoomFor(AText.size() + 1)) [[unlikely]] {
            WriteDirectAfterGrowing(AText);
            return;
        }
        if (fSpaceWritten) {
            fSpaceWritten = false;
            if (!fNewLineWasWritten)
                fResult.AppendInRoom(QChar(u' '));
        }
        fNewLineWasWritten = false;
        fResult.AppendInRoom(AText);
    }
    [[gnu::noinline]] void WriteDirectAfterGrowing(const QString& AText);
    void UpdateCallsNodeHooks() {
        fCallsNodeHooks = !fOwnNodeHooks || fOnBeginBuildSQLForNode || fOnEndBuildSQLForNode;
    }
    void FinishBuild() noexcept;
    [[noreturn]] static void RaiseNotBuilding();
    // AText in upper or lower case. Text of ASCII characters only (keywords and names
    // of built-in functions nearly always) is converted into a buffer kept for the next
    // call, or handed back as it is when it is in that case already.
    const QString& CaseConverted(const QString& AText, bool AUpper);

    bool fBuildingInProgress = false;
    bool fDirectOutput = false;
    TElementWriter fElementWriter = nullptr;
    bool fOwnNodeHooks = false;
    bool fCallsNodeHooks = true;
    TqvMetadataContainer* fMetadataContainer = nullptr;
    bool fNewLineWasWritten = false;
    bool fSpaceWritten = false;
    int fSpaceNewLineIndex = 0;
    int fRightMargin = 80;
    std::unique_ptr<TSQLBuilderSelectFormat> fSubFmt;
    std::unique_ptr<TSQLBuilderSelectFormat> fMainFmt;
    QString fNewLine;
    std::vector<double> fIndents;
    int fIndentIndex = -1;
    TqvKeywordFormat fKeywordFormat = akfFirstUpper;
    TqvBuiltinFormat fBuiltinFormat = abfPascalCase;
    std::unique_ptr<TSQLBuilderSelectFormat> fDerFmt;
    std::unique_ptr<TSQLBuilderSelectFormat> fCteFmt;
    TqvIdentQuotation fQuoteIdentifiers = icIfNeed;
    TqvObjectPrefixSkipping fObjectPrefixSkipping = opsSkipAll;
    bool fUseAltNames = true;
    bool fExpandVirtualFields = false;
    bool fExpandVirtualObjects = false;
    TqvTextBuffer fResult;
    QString fCaseBuffer;
    double fRightWeight = 80.0;
    TqvSkipKeywordMode fOuterKeywordInLinks = skDontCare;
    TqvSkipKeywordMode fInnerKeywordInLinks = skDontCare;
    TqvSkipKeywordMode fAsKeywordInExpressionAlias = skDontCare;
    TqvSkipKeywordMode fAsKeywordInObjectAlias = skDontCare;
    bool fParenthesizeANDGroups = true;
    bool fParenthesizeSingleCriterion = false;
    TqvOnBeginBuildSQLForNode fOnBeginBuildSQLForNode;
    TqvOnEndBuildSQLForNode fOnEndBuildSQLForNode;

    // Held from BeginBuild to EndBuild; fBuildDepth counts the holds so that an
    // unbalanced EndBuild is caught instead of releasing a lock it does not hold.
    QRecursiveMutex fLock;
    int fBuildDepth = 0;
};
