#pragma once

#include "core/sql/builder/sql_builder.h"

#include <vector>

// One buffered output element of the piped builder.
struct TSQLBuilderElement {
    TSQLBuilderElementType ElementType = qvetString;
    // Break priority of a space or new-line point.
    int NewLineIndex = 0;
    // Indentation amount of an add-indent element.
    double AddIndent = 0.0;
    // Saved-position index of an add-indent (-1 for none) or save-position element.
    int SavedPositionIdx = -1;
    // Width in the builder's units; 0 for every element that writes nothing.
    double Width = 0.0;
    // The text that is written (string elements, and the blank of a space element):
    // TextLength code units of the builder's line text from TextStart. The buffered
    // line's texts share one buffer, so that buffering an element copies characters
    // only, and a run of elements written together is one copy. Any other element
    // stands at TextStart of the line text.
    qsizetype TextStart = 0;
    qsizetype TextLength = 0;
};

// The builder of the formatted query text that users see. It buffers the elements
// of the current line and, when the line reaches the right margin, breaks it at
// the best of the places that nodes marked as possible breaks (spaces and
// new-line points, weighted by their new-line index). With dynamic indents,
// continuation lines align with columns of the text above (saved positions)
// instead of fixed indentation steps; with a dynamic right margin, the margin
// counts from the current indentation.
class TSQLBuilderPiped : public TSQLBuilder {
public:
    explicit TSQLBuilderPiped(IqvBatchUpdatable* AParent = nullptr);
    ~TSQLBuilderPiped() override;

    void Assign(const TqvPersistent* Source) override;

    // The indentation stack changes only when the buffered element is written.
    void AddIndent(double AIndent, int APosition) override;
    void EndIndent() override;
    int SavePosition() override;

    // Records APosition as the column of saved-position index AIndex.
    void SavePositionInternal(int APosition, int AIndex);

    // How well a break fits at a place of the given new-line index that leaves
    // ARoomLeft width units before the right margin; the best-scoring place wins.
    // Index 0 always scores 100; a larger index scores lower the more room is left
    // before the margin, so breaks come as late as the weights allow.
    static double BreakScore(int ANewLineIndex, double ARoomLeft) {
        const double weight = ARoomLeft >= 10 ? ARoomLeft : ARoomLeft / 10 + 10;
        return 100 - ANewLineIndex * weight;
    }

    bool DynamicIndents() const override { return fDynamicIndents; }
    void SetDynamicIndents(bool Value);
    bool DynamicRightMargin() const { return fDynamicRightMargin; }
    void SetDynamicRightMargin(bool Value);

protected:
    void DoBeginBuild() override;
    void DoEndBuild() override;
    void DoWriteSpace(int ANewLineIndex) override;
    void DoWriteNewLine() override;
    void DoWriteIndent() override;
    void DoGoodNewLinePos(int ANewLineIndex) override;
    void DoWriteKeyword(const QString& AText) override;
    void DoWriteBuiltin(const QString& AText) override;
    void DoWriteIdentifier(const QString& AText) override;
    void DoWriteSymbol(const QString& AText) override;
    void DoWriteNumber(const QString& AText) override;
    void DoWriteString(const QString& AText) override;

    // Writes the buffered elements, breaking lines at the right margin.
    void FlushElements();
    // Writes the lines at the front of the buffer whose breaks are settled and drops
    // them, so that a long line (a long WHERE clause) is not buffered whole.
    void FlushSettledLines();
    // Empties the element buffer and the line text.
    void ClearBuffer();

private:
    // State of one FlushElements call while it writes elements.
    struct TFlushState {
        double Pos = 0.0;
        bool IndentDue = false;
        // The run of line text that written elements have added and that is not yet
        // copied to the output.
        qsizetype TextStart = 0;
        qsizetype TextEnd = 0;
    };

    // An element that writes no text of its own (the layout elements).
    TSQLBuilderElement& AppendElement(TSQLBuilderElementType AType) {
        CheckBuilding();
        fLayoutElements.push_back(qsizetype(fBuf.size()));
        TSQLBuilderElement& element = fBuf.emplace_back();
        element.ElementType = AType;
        element.TextStart = fLineText.Size();
        return element;
    }
    void AppendStringElement(const QString& AText) {
        AppendTextElement(qvetString, 0, AText.constData(), AText.size(), GetTextWidth(AText),
                          false);
    }
    // An element whose text is ALength code units from AText, of width AWidth; AWhole
    // when the width is known to be whole (IsWholeWidth). Made in one piece: most
    // elements are of text.
    void AppendTextElement(TSQLBuilderElementType AType, int ANewLineIndex, const QChar* AText,
                           qsizetype ALength, double AWidth, bool AWhole) {
        CheckBuilding();
        fLineText.Reserve(ALength);
        AddWidth(PushTextElement(AType, ANewLineIndex, AText, ALength), AWidth, AWhole);
    }
    // The element and its text, for which fLineText has room; its width is still to add.
    TSQLBuilderElement& PushTextElement(TSQLBuilderElementType AType, int ANewLineIndex,
                                        const QChar* AText, qsizetype ALength) {
        TSQLBuilderElement& element = fBuf.emplace_back(TSQLBuilderElement{
            .ElementType = AType,
            .NewLineIndex = ANewLineIndex,
            .TextStart = fLineText.Size(),
            .TextLength = ALength,
        });
        fLineText.AppendInRoom(AText, ALength);
        return element;
    }
    static constexpr QChar kBlank = QLatin1Char(' ');
    void AppendSpaceElement(int ANewLineIndex, double AWidth, bool AWhole) {
        AppendTextElement(qvetSpace, ANewLineIndex, &kBlank, 1, AWidth, AWhole);
    }
    // The element writer of this very class, whose slots, indentation, spaces and widths
    // are its own: the shared steps and the string element without a virtual call.
    static void BufferElement(TSQLBuilder* ABuilder, const QString& AText);
    // Index of the element at which the line starting at AFirst breaks, or -1
    // when the rest fits or offers no place to break. ADoneWidth is the width of the
    // elements before AFirst; a break adds the width up to and with its element.
    qsizetype FindBreak(qsizetype AFirst, double& ADoneWidth) const;
    // Writes the buffer's lines from its start, all of them with AAll, else only those
    // that more elements cannot change; the index of the first element not written.
    qsizetype WriteLines(bool AAll, double& ADoneWidth);
    // Whether the line that breaks at ABreak is settled: elements after the break stand
    // in the buffer, up to one that an indentation's look-ahead stops at.
    bool IsSettledBreak(qsizetype ABreak) const;
    // Drops the written elements before AFirst, of width AWidth, and their text.
    void DropWritten(qsizetype AFirst, double AWidth);
    void WriteElement(qsizetype AIndex, TFlushState& AState);
    // Writes the elements [AFirst, AEnd) of a line element by element.
    void WriteElements(qsizetype AFirst, qsizetype AEnd, TFlushState& AState);
    // The same where each text's width is its length: their text as one run, broken only
    // where layout elements act, which learn the column from where they stand in the
    // text. ALayout is the first of the layout elements not yet written.
    void WriteRun(qsizetype AFirst, qsizetype AEnd, std::size_t& ALayout, TFlushState& AState);
    // Adds the element's text to the pending run, or copies the run out first when the
    // text does not continue it.
    void WriteText(const TSQLBuilderElement& AElement, TFlushState& AState);
    // Copies the pending run to the output.
    void FlushText(TFlushState& AState);
    // Counts a buffered element's width in the width of the whole buffer.
    void AddWidth(TSQLBuilderElement& AElement, double AWidth, bool AWhole) {
        AElement.Width = AWidth;
        fBufWidth += AWidth;
        if (!AWhole)
            fWholeWidths = fWholeWidths && IsWholeWidth(AWidth);
    }
    // A whole number not below zero, small enough that sums of such numbers stay exact.
    static bool IsWholeWidth(double AWidth) {
        return AWidth >= 0 && AWidth < 1e15 && double(qint64(AWidth)) == AWidth;
    }
    void WriteAddIndent(qsizetype AIndex, const TFlushState& AState);
    double SavedColumn(int AIndex) const;

    std::vector<TSQLBuilderElement> fBuf;
    // The indexes in fBuf of the elements that write no text, in order.
    std::vector<qsizetype> fLayoutElements;
    // Set for a build of this very class: every text element's width is its length.
    bool fWidthsAreLengths = false;
    // The texts of the string and space elements in fBuf, one after the other.
    TqvTextBuffer fLineText;
    // The widths of the elements in fBuf added up, and whether every one of them is a
    // whole number not below zero: then the sum is exact, and a buffer whose sum fits
    // before the margin needs no search for a break.
    double fBufWidth = 0.0;
    bool fWholeWidths = true;
    // The lines written out of the buffer so far ended with a break: the next text
    // of the line is indented.
    bool fIndentDue = false;
    // The buffer's size at which the settled lines are written next (own class only).
    std::size_t fSettledLinesAt = kSettledLinesElements;
    static constexpr std::size_t kSettledLinesElements = 1024;
    bool fDynamicIndents = false;
    bool fDynamicRightMargin = false;
    std::vector<int> fSavedPositions;
    int fSavedPositionIdx = -1;
};

// True when ABuilder is a piped builder with DynamicIndents set; node writers
// then align brackets, lists and FROM items with saved positions.
bool IsDynamicIndentsBuilder(const TSQLBuilder* ABuilder);
