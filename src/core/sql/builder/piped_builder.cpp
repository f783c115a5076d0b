#include "core/sql/builder/piped_builder.h"

#include "core/sql/builder/update_helpers.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

const QString& Blank() {
    static const QString blank = QStringLiteral(" ");
    return blank;
}

// A space or a new-line point may become a line break; a space of index -1 never.
bool IsBreakCandidate(const TSQLBuilderElement& AElement) {
    return (AElement.ElementType == qvetSpace && AElement.NewLineIndex != -1) ||
           AElement.ElementType == qvetNewLinePoint;
}

// Elements that do not stand between an add-indent and the text it indents.
bool IsLayoutOnly(TSQLBuilderElementType AType) {
    return AType == qvetNewLinePoint || AType == qvetAddIndent || AType == qvetEndIndent;
}

} // namespace

TSQLBuilderPiped::TSQLBuilderPiped(IqvBatchUpdatable* AParent)
    : TSQLBuilder(AParent) {}

TSQLBuilderPiped::~TSQLBuilderPiped() = default;

void TSQLBuilderPiped::Assign(const TqvPersistent* Source) {
    qvAssignSettings<TSQLBuilderPiped, TSQLBuilder>(
        *this, Source, [&](const TSQLBuilderPiped& src) {
            TSQLBuilder::Assign(Source);
            SetDynamicIndents(src.DynamicIndents());
            SetDynamicRightMargin(src.DynamicRightMargin());
        });
}

void TSQLBuilderPiped::SetDynamicIndents(bool Value) {
    qvSetAndNotify(*this, fDynamicIndents, Value);
}

void TSQLBuilderPiped::SetDynamicRightMargin(bool Value) {
    qvSetAndNotify(*this, fDynamicRightMargin, Value);
}

// ---- buffering ----

// The element and its lead made in place, with one test of the room for their texts.
void TSQLBuilderPiped::BufferElement(TSQLBuilder* ABuilder, const QString& AText) {
    auto* self = static_cast<TSQLBuilderPiped*>(ABuilder);
    int newLineIndex = 0;
    const TElementLead lead = self->TakeElementLead(newLineIndex);
    const qsizetype length = AText.size();
    TqvTextBuffer& lineText = self->fLineText;
    lineText.Reserve(length + 1);
    switch (lead) {
    case TElementLead::Indent:
        self->AppendElement(qvetIndent);
        break;
    case TElementLead::Space:
        self->AddWidth(self->PushTextElement(qvetSpace, newLineIndex, &kBlank, 1), 1.0, true);
        break;
    case TElementLead::None:
        break;
    }
    // GetTextWidth is the base's: a code unit is one unit wide, and a length is whole.
    self->AddWidth(self->PushTextElement(qvetString, 0, AText.constData(), length), double(length),
                   true);
    if (self->fBuf.size() >= self->fSettledLinesAt) [[unlikely]]
        self->FlushSettledLines();
}

void TSQLBuilderPiped::DoWriteKeyword(const QString& AText) {
    AppendStringElement(AText);
}
void TSQLBuilderPiped::DoWriteBuiltin(const QString& AText) {
    AppendStringElement(AText);
}
void TSQLBuilderPiped::DoWriteIdentifier(const QString& AText) {
    AppendStringElement(AText);
}
void TSQLBuilderPiped::DoWriteSymbol(const QString& AText) {
    AppendStringElement(AText);
}
void TSQLBuilderPiped::DoWriteNumber(const QString& AText) {
    AppendStringElement(AText);
}
void TSQLBuilderPiped::DoWriteString(const QString& AText) {
    AppendStringElement(AText);
}

void TSQLBuilderPiped::DoWriteSpace(int ANewLineIndex) {
    AppendSpaceElement(ANewLineIndex, GetTextWidth(Blank()), false);
}

void TSQLBuilderPiped::DoGoodNewLinePos(int ANewLineIndex) {
    AppendElement(qvetNewLinePoint).NewLineIndex = ANewLineIndex;
}

void TSQLBuilderPiped::DoWriteIndent() {
    AppendElement(qvetIndent);
}

void TSQLBuilderPiped::AddIndent(double AIndent, int APosition) {
    TSQLBuilderElement& element = AppendElement(qvetAddIndent);
    element.AddIndent = AIndent;
    element.SavedPositionIdx = APosition;
}

void TSQLBuilderPiped::EndIndent() {
    AppendElement(qvetEndIndent);
}

int TSQLBuilderPiped::SavePosition() {
    TSQLBuilderElement& element = AppendElement(qvetSavePosition);
    element.SavedPositionIdx = ++fSavedPositionIdx;
    return fSavedPositionIdx;
}

void TSQLBuilderPiped::SavePositionInternal(int APosition, int AIndex) {
    QV_ASSERT_MSG(AIndex >= 0, "qvAST: negative saved-position index");
    if (fSavedPositions.size() < std::size_t(AIndex) + 1)
        fSavedPositions.resize(std::size_t(AIndex) + 10);
    fSavedPositions[std::size_t(AIndex)] = APosition;
}

double TSQLBuilderPiped::SavedColumn(int AIndex) const {
    QV_ASSERT_MSG(AIndex >= 0 && std::size_t(AIndex) < fSavedPositions.size(),
                  "qvAST: indentation refers to a position that was never saved");
    return fSavedPositions[std::size_t(AIndex)];
}

// ---- build ----

void TSQLBuilderPiped::DoBeginBuild() {
    TSQLBuilder::DoBeginBuild();
    ClearBuffer();
    // A descendant may override the per-node calls, the slots and the widths.
    const bool ownClass = typeid(*this) == typeid(TSQLBuilderPiped);
    fWidthsAreLengths = ownClass;
    SetOwnNodeHooks(ownClass);
    if (ownClass)
        SetElementWriter(&TSQLBuilderPiped::BufferElement);
}

void TSQLBuilderPiped::DoEndBuild() {
    FlushElements();
}

void TSQLBuilderPiped::DoWriteNewLine() {
    FlushElements();
    AppendOutput(NewLineText());
}

// ---- writing the buffered line ----

inline void TSQLBuilderPiped::WriteText(const TSQLBuilderElement& AElement, TFlushState& AState) {
    if (AElement.TextStart != AState.TextEnd) {
        FlushText(AState);
        AState.TextStart = AElement.TextStart;
    }
    AState.TextEnd = AElement.TextStart + AElement.TextLength;
    AState.Pos += AElement.Width;
}

void TSQLBuilderPiped::FlushElements() {
    double doneWidth = 0.0;
    WriteLines(true, doneWidth);
    ClearBuffer();
}

void TSQLBuilderPiped::FlushSettledLines() {
    try {
        double doneWidth = 0.0;
        DropWritten(WriteLines(false, doneWidth), doneWidth);
    } catch (...) {
        ClearBuffer(); // nothing written is written twice
        throw;
    }
    // A rest that offers no settled break waits until the buffer has doubled.
    fSettledLinesAt = std::max(kSettledLinesElements, 2 * fBuf.size());
}

// A break is found where the line first reaches beyond the margin: elements added later
// do not change it, nor what is written before it, but for an add-indent's look-ahead
// over layout elements.
bool TSQLBuilderPiped::IsSettledBreak(qsizetype ABreak) const {
    for (auto i = std::size_t(ABreak) + 1; i < fBuf.size(); ++i)
        if (!IsLayoutOnly(fBuf[i].ElementType))
            return true;
    return false;
}

qsizetype TSQLBuilderPiped::WriteLines(bool AAll, double& ADoneWidth) {
    TFlushState state;
    state.IndentDue = fIndentDue;
    qsizetype first = 0;
    std::size_t layout = 0; // the first of fLayoutElements not yet written
    const auto count = qsizetype(fBuf.size());
    while (first < count) {
        double doneWidth = ADoneWidth; // of the elements before first
        const qsizetype best = FindBreak(first, doneWidth);
        if (!AAll && (best < 0 || !IsSettledBreak(best)))
            break;
        ADoneWidth = doneWidth;
        const qsizetype end = best >= 0 ? best : count;
        state.Pos = CurrentIndent();
        if (fWidthsAreLengths)
            WriteRun(first, end, layout, state);
        else
            WriteElements(first, end, state);
        FlushText(state);
        first = end;
        if (best >= 0) {
            ++first; // the chosen space or point becomes the line break
            AppendOutput(NewLineText());
            state.IndentDue = true;
        }
    }
    fIndentDue = state.IndentDue;
    return first;
}

void TSQLBuilderPiped::DropWritten(qsizetype AFirst, double AWidth) {
    if (AFirst == 0)
        return;
    // A settled break has elements after it: AFirst stands in the buffer.
    const qsizetype textStart = fBuf[std::size_t(AFirst)].TextStart;
    fBuf.erase(fBuf.begin(), fBuf.begin() + AFirst);
    for (TSQLBuilderElement& element : fBuf)
        element.TextStart -= textStart;
    const auto written = std::lower_bound(fLayoutElements.begin(), fLayoutElements.end(), AFirst);
    fLayoutElements.erase(fLayoutElements.begin(), written);
    for (qsizetype& index : fLayoutElements)
        index -= AFirst;
    fLineText.DropFront(textStart);
    // Exact where it is used: only while every width is whole.
    fBufWidth -= AWidth;
}

void TSQLBuilderPiped::WriteElements(qsizetype AFirst, qsizetype AEnd, TFlushState& AState) {
    for (qsizetype i = AFirst; i < AEnd; ++i) {
        // Text that needs no indentation first, most elements are: no call.
        const TSQLBuilderElement& element = fBuf[std::size_t(i)];
        if (element.ElementType == qvetSpace ||
            (element.ElementType == qvetString && !AState.IndentDue))
            WriteText(element, AState);
        else
            WriteElement(i, AState);
    }
}

void TSQLBuilderPiped::WriteRun(qsizetype AFirst, qsizetype AEnd, std::size_t& ALayout,
                                TFlushState& AState) {
    const qsizetype textBegin = fBuf[std::size_t(AFirst)].TextStart;
    const double runStart = AState.Pos;
    AState.TextStart = textBegin; // after a blank that became the line break
    AState.TextEnd = textBegin;
    // After a line break, the indentation comes before the run's first string.
    qsizetype indentBefore = -1;
    for (qsizetype i = AFirst; AState.IndentDue && i < AEnd && indentBefore < 0; ++i)
        if (fBuf[std::size_t(i)].ElementType == qvetString)
            indentBefore = i;
    const auto writeIndent = [&] {
        AState.TextEnd = fBuf[std::size_t(indentBefore)].TextStart;
        FlushText(AState);
        WriteIndentBlanks(fWidthsAreLengths);
        AState.IndentDue = false;
    };
    while (ALayout < fLayoutElements.size() && fLayoutElements[ALayout] < AFirst)
        ++ALayout; // a new-line point that became the line break
    for (; ALayout < fLayoutElements.size() && fLayoutElements[ALayout] < AEnd; ++ALayout) {
        const qsizetype index = fLayoutElements[ALayout];
        if (indentBefore >= 0 && indentBefore < index) {
            writeIndent();
            indentBefore = -1;
        }
        const qsizetype textBefore = fBuf[std::size_t(index)].TextStart;
        AState.TextEnd = textBefore;
        AState.Pos = runStart + double(textBefore - textBegin);
        WriteElement(index, AState);
    }
    if (indentBefore >= 0)
        writeIndent();
    AState.TextEnd =
        AEnd < qsizetype(fBuf.size()) ? fBuf[std::size_t(AEnd)].TextStart : fLineText.Size();
    AState.Pos = runStart + double(AState.TextEnd - textBegin);
}

void TSQLBuilderPiped::ClearBuffer() {
    fLayoutElements.clear();
    fBuf.clear(); // all keep their capacity for the next line
    fLineText.Clear();
    fBufWidth = 0.0;
    fWholeWidths = true;
    fIndentDue = false;
    fSettledLinesAt = kSettledLinesElements;
}

qsizetype TSQLBuilderPiped::FindBreak(qsizetype AFirst, double& ADoneWidth) const {
    const double margin = RightWeight();
    const double offset = fDynamicRightMargin ? 0.0 : CurrentIndent();
    // Whole widths add up exactly and never shrink the sum: when all of the rest fit,
    // no element ends beyond the margin.
    if (fWholeWidths && IsWholeWidth(offset) && offset + (fBufWidth - ADoneWidth) <= margin)
        return -1;
    qsizetype best = -1;
    double bestScore = 0.0;
    double bestEnd = 0.0;
    double pos = 0.0;
    const auto count = qsizetype(fBuf.size());
    for (qsizetype i = AFirst; i < count; ++i) {
        const TSQLBuilderElement& element = fBuf[std::size_t(i)];
        // A break before anything stands on the line would only add an empty line.
        if (pos > 0 && IsBreakCandidate(element)) {
            const double score = BreakScore(element.NewLineIndex, margin - (offset + pos));
            if (best < 0 || score >= bestScore) {
                best = i;
                bestScore = score;
                bestEnd = pos + element.Width;
            }
        }
        if (offset + pos + element.Width > margin) {
            ADoneWidth += bestEnd;
            return best;
        }
        pos += element.Width;
    }
    return -1;
}

void TSQLBuilderPiped::WriteElement(qsizetype AIndex, TFlushState& AState) {
    const TSQLBuilderElement& element = fBuf[std::size_t(AIndex)];
    switch (element.ElementType) {
    case qvetString:
        if (AState.IndentDue) {
            FlushText(AState);
            WriteIndentBlanks(fWidthsAreLengths);
            AState.IndentDue = false;
        }
        WriteText(element, AState);
        break;
    case qvetSpace:
        WriteText(element, AState);
        break;
    case qvetAddIndent:
        WriteAddIndent(AIndex, AState);
        break;
    case qvetEndIndent:
        TSQLBuilder::DoEndIndent();
        break;
    case qvetIndent:
        FlushText(AState);
        WriteIndentBlanks(fWidthsAreLengths);
        break;
    case qvetSavePosition:
        SavePositionInternal(int(std::floor(AState.Pos)), element.SavedPositionIdx);
        break;
    case qvetNewLinePoint:
    case qvetClearPosition:
        break;
    }
}

void TSQLBuilderPiped::FlushText(TFlushState& AState) {
    if (AState.TextEnd > AState.TextStart)
        AppendOutput(fLineText.Data() + AState.TextStart, AState.TextEnd - AState.TextStart);
    AState.TextStart = AState.TextEnd;
}

void TSQLBuilderPiped::WriteAddIndent(qsizetype AIndex, const TFlushState& AState) {
    const TSQLBuilderElement& element = fBuf[std::size_t(AIndex)];
    double amount = element.AddIndent;
    if (fDynamicIndents) {
        // Land the new level on a column: the saved one, or where the line stands now.
        const double indent = CurrentIndent();
        amount = element.SavedPositionIdx != -1
                     ? SavedColumn(element.SavedPositionIdx) - indent + element.AddIndent
                     : AState.Pos - indent;
        for (auto i = std::size_t(AIndex) + 1; i < fBuf.size(); ++i) {
            if (IsLayoutOnly(fBuf[i].ElementType))
                continue;
            if (fBuf[i].ElementType == qvetSpace)
                amount += 1.0; // the text starts after the blank that follows
            break;
        }
    }
    TSQLBuilder::DoAddIndent(amount, element.SavedPositionIdx);
}

bool IsDynamicIndentsBuilder(const TSQLBuilder* ABuilder) {
    return ABuilder != nullptr && ABuilder->DynamicIndents();
}
