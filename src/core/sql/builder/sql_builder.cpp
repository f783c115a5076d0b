/*
 * Turns write calls for keywords, names, symbols, breaks and indentation into query text. A build
 * is a bracket: BeginBuild takes the lock and resets output and state, the write methods add
 * elements, and EndBuild lets a descendant finish and gives the lock back, after which GetResult
 * returns the text. A public write method settles the letter case where that applies and passes
 * the text on with a virtual DoWrite slot, whose base version appends to the output. Line breaks
 * and indentation rely on flags and a stack of levels that start afresh in BeginBuild. The
 * settings and the four owned select formats report their changes to the builder's update parent.
 */
#include "core/sql/builder/sql_builder.h"

#include "core/sql/builder/update_helpers.h"
#include "platform/runtime/exceptions.h"

#include <climits>
#include <cmath>

namespace {

// Used as the right weight when there is no margin, so that fRightWeight is a large positive
// number and not zero.
constexpr double kNoMarginWeight = 2147483647.0;

const QString kBlank = QStringLiteral(" ");

// A margin of 80 gives 80.0; zero and negative margins both mean no margin and give
// kNoMarginWeight.
double RightWeightOf(int ARightMargin) {
    return ARightMargin > 0 ? double(ARightMargin) : kNoMarginWeight;
}

// A select format for sub-queries inside expressions: the statement stays on the
// line of the expression that holds it.
void MakeInlineSubQueryFormat(TSQLBuilderSelectFormat& AFormat) {
    // Only the breaks between main parts and inside FROM are switched off. The formats of lists,
    // conditions and CASE keep their defaults, for example the line break after a select-list
    // item.
    AFormat.SetMainPartsFromNewLine(false);
    TSQLBuilderFromClauseFormat* from = AFormat.FromClauseFormat();
    from->SetNewLineAfterDatasource(false);
    from->SetNewLineAfterJoin(false);
    from->SetNewLineBeforeJoinExpression(false);
    from->SetNewLineBeforeComma(false);
}

// A select format created without a parent and then attached, so that setting up
// its defaults reports nothing to anybody while the builder is being constructed.
std::unique_ptr<TSQLBuilderSelectFormat> NewSelectFormat(TSQLBuilder* AOwner,
                                                         bool AInlineSubQuery = false) {
    auto format = std::make_unique<TSQLBuilderSelectFormat>(nullptr);
    if (AInlineSubQuery)
        MakeInlineSubQueryFormat(*format);
    format->SetParent(AOwner);
    return format;
}

} // namespace

// Only fSubFmt, the format of sub-queries in expressions, starts with the inline settings; the
// other three start with the defaults of a select format. The base is constructed first, so it is
// ready when the formats are attached to this builder.
TSQLBuilder::TSQLBuilder(IqvBatchUpdatable* AParent)
    : TqvUpdatablePersistent(AParent)
    , fSubFmt(NewSelectFormat(this, true))
    , fMainFmt(NewSelectFormat(this))
    , fNewLine(QStringLiteral("\r\n"))
    , fDerFmt(NewSelectFormat(this))
    , fCteFmt(NewSelectFormat(this)) {}

TSQLBuilder::~TSQLBuilder() = default;

void TSQLBuilder::Assign(const TqvPersistent* Source) {
    qvAssignSettings<TSQLBuilder, TqvUpdatablePersistent>(
        *this, Source, [&](const TSQLBuilder& src) {
            SetRightMargin(src.RightMargin());
            SetKeywordFormat(src.KeywordFormat());
            SetQuoteIdentifiers(src.QuoteIdentifiers());
            // The four format setters copy into the objects this builder owns, so the two builders
            // share no format afterwards.
            SetMainQueryFormat(src.MainQueryFormat());
            SetExpressionsSubQueryFormat(src.ExpressionsSubQueryFormat());
            SetFromSubQueryFormat(src.FromSubQueryFormat());
            SetCTESubQueryFormat(src.CTESubQueryFormat());
            SetObjectPrefixSkipping(src.ObjectPrefixSkipping());
            SetUseAltNames(src.UseAltNames());
            SetExpandVirtualFields(src.ExpandVirtualFields());
            SetExpandVirtualObjects(src.ExpandVirtualObjects());
            SetParenthesizeANDGroups(src.ParenthesizeANDGroups());
            SetParenthesizeSingleCriterion(src.ParenthesizeSingleCriterion());
        });
}

// ---- build bracket ----

void TSQLBuilder::BeginBuild() {
    // The lock is held from here until FinishBuild, not just for this method, so a second thread
    // waits in BeginBuild until the whole build is over. It is taken before the depth changes
    // because IsBuilding reads the depth under the same lock.
    fLock.lock();
    ++fBuildDepth;
    fBuildingInProgress = true;
    // These are cleared before DoBeginBuild, so that whatever an override sets in them for this
    // build stays in force.
    fDirectOutput = false;
    fElementWriter = nullptr;
    SetOwnNodeHooks(false);
    try {
        DoBeginBuild();
    } catch (...) {
        // After a failed start the caller has no build to end, so the lock and the depth are given
        // back here; otherwise other threads would wait forever.
        FinishBuild();
        throw;
    }
    // An index of -1 means that no indentation level is open. The output counts as standing at the
    // start of a line, so a NewLine before the first element writes nothing and the text gets no
    // empty first line.
    fIndentIndex = -1;
    fNewLineWasWritten = true;
    fSpaceWritten = false;
    fSpaceNewLineIndex = INT_MAX;
}

// Has to be called on the thread that called BeginBuild, since the lock belongs to that thread.
void TSQLBuilder::EndBuild() {
    QV_ASSERT_MSG(IsBuilding(), "qvAST: EndBuild without a matching BeginBuild on this thread");

    // The guard's destructor runs FinishBuild even when DoEndBuild throws, so the lock is released
    // on either way out. It is created after the check above, as only a running build has a lock
    // to give back.
    struct TFinish {
        TSQLBuilder* fBuilder;
        ~TFinish() { fBuilder->FinishBuild(); }
    } finish{this};
    DoEndBuild();
}

// Answers for the calling thread: while another thread builds, the result is false.
bool TSQLBuilder::IsBuilding() {
    // tryLock succeeds only for the thread holding the build (re-entrant) or when
    // nobody holds it; either way the extra hold is given back at once.
    if (!fLock.tryLock())
        return false;
    const bool building = fBuildDepth > 0;
    fLock.unlock();
    return building;
}

// The state is reset before the unlock, because a thread waiting in BeginBuild may go on at once.
// It must not throw, as it runs from a destructor and from a catch block.
void TSQLBuilder::FinishBuild() noexcept {
    fBuildingInProgress = false;
    fDirectOutput = false;
    fElementWriter = nullptr;
    SetOwnNodeHooks(false);
    --fBuildDepth;
    fLock.unlock();
}

void TSQLBuilder::RaiseNotBuilding() {
    qvAssertionFailed("qvAST: SQL text written outside BeginBuild/EndBuild", __FILE__, __LINE__);
}

// The old text is dropped here and not in EndBuild, so a result stays readable until the next
// build begins.
void TSQLBuilder::DoBeginBuild() {
    ClearOutput();
}

// Nothing is left to write, as the base slots append at once. A descendant that buffers elements
// writes its remainder in its override.
void TSQLBuilder::DoEndBuild() {}

// ---- output ----

QString TSQLBuilder::GetResult() const {
    return fResult.ToString();
}

// Counts UTF-16 code units: "SELECT" is 6.0 wide, and a character stored as a surrogate pair
// counts as two. Descendants may measure in other units.
double TSQLBuilder::GetTextWidth(const QString& AText) const {
    return double(AText.length());
}

// ---- elements ----

void TSQLBuilder::WriteKeyword(const QString& AKeyword) {
    // With akfFirstUpper the keyword is written just as the caller spelled it. Otherwise the
    // reference may point at fCaseBuffer, which the next conversion overwrites, so a slot that
    // needs the text for longer has to copy it.
    const QString& text = fKeywordFormat == akfFirstUpper
                              ? AKeyword
                              : CaseConverted(AKeyword, fKeywordFormat == akfUpperCase);
    WriteElement(&TSQLBuilder::DoWriteKeyword, text);
}

void TSQLBuilder::WriteBuiltin(const QString& ABuiltin) {
    if (fBuiltinFormat == abfPascalCase) {
        WriteElement(&TSQLBuilder::DoWriteBuiltin, ABuiltin);
        return;
    }
    // A name in a case of its own goes through the keyword slot.
    const QString& text = CaseConverted(ABuiltin, fBuiltinFormat == abfUpperCase);
    WriteElement(&TSQLBuilder::DoWriteKeyword, text);
}

void TSQLBuilder::WriteDirectAfterGrowing(const QString& AText) {
    fResult.Reserve(AText.size() + 1);
    WriteDirect(AText);
}

// The slots are virtual, so the call through the member pointer reaches a descendant's override.
void TSQLBuilder::WriteThroughSlot(TWriteSlot ASlot, const QString& AText) {
    BeginElement();
    (this->*ASlot)(AText);
    EndElement();
}

// Returns AText itself when no letter has to change, which saves a copy, else fCaseBuffer, valid
// until the next call. For upper case, "FROM" comes back as it is, while "From" is built as "FROM"
// in the buffer.
const QString& TSQLBuilder::CaseConverted(const QString& AText, bool AUpper) {
    const char16_t first = AUpper ? u'a' : u'A';
    const char16_t last = AUpper ? u'z' : u'Z';
    const auto* text = reinterpret_cast<const char16_t*>(AText.constData());
    const qsizetype length = AText.size();
    bool changes = false;
    for (qsizetype i = 0; i < length; ++i) {
        // A character outside ASCII hands the whole text to Qt, whose conversion knows such
        // letters and may change the length, which the unit-by-unit loop below cannot do.
        if (text[i] >= 0x80) {
            fCaseBuffer = AUpper ? AText.toUpper() : AText.toLower();
            return fCaseBuffer;
        }
        changes = changes || (text[i] >= first && text[i] <= last);
    }
    if (!changes)
        return AText;
    fCaseBuffer.resize(length);
    QChar* out = fCaseBuffer.data();
    for (qsizetype i = 0; i < length; ++i) {
        const bool convert = text[i] >= first && text[i] <= last;
        // ASCII upper and lower case differ only in bit 0x20: 'r' is 0x72 and 'R' is 0x52. The
        // range test keeps digits and signs such as '_' from being altered by the flip.
        out[i] = QChar(convert ? char16_t(text[i] ^ 0x20) : text[i]);
    }
    return fCaseBuffer;
}

void TSQLBuilder::WriteIdentifier(const QString& AIdentifier) {
    WriteElement(&TSQLBuilder::DoWriteIdentifier, AIdentifier);
}

void TSQLBuilder::WriteSymbol(const QString& ASymbol) {
    WriteElement(&TSQLBuilder::DoWriteSymbol, ASymbol);
}

void TSQLBuilder::WriteNumber(const QString& ANumber) {
    WriteElement(&TSQLBuilder::DoWriteNumber, ANumber);
}

void TSQLBuilder::WriteString(const QString& AString) {
    WriteElement(&TSQLBuilder::DoWriteString, AString);
}

void TSQLBuilder::WriteKeywordAndSpace(const QString& AKeyword, int ANewLineIndex) {
    WriteKeyword(AKeyword);
    Space(ANewLineIndex);
}

// The base slots append the text unchanged. They are separate so that a descendant can treat each
// kind of element in its own way.
void TSQLBuilder::DoWriteKeyword(const QString& AText) {
    AppendOutput(AText);
}
void TSQLBuilder::DoWriteBuiltin(const QString& AText) {
    AppendOutput(AText);
}
void TSQLBuilder::DoWriteIdentifier(const QString& AText) {
    AppendOutput(AText);
}
void TSQLBuilder::DoWriteSymbol(const QString& AText) {
    AppendOutput(AText);
}
void TSQLBuilder::DoWriteNumber(const QString& AText) {
    AppendOutput(AText);
}
void TSQLBuilder::DoWriteString(const QString& AText) {
    AppendOutput(AText);
}

// ---- spaces and line breaks ----

void TSQLBuilder::NewLine() {
    // Repeated calls give a single line break, so callers may ask for a new line without knowing
    // whether one was just written.
    if (!fNewLineWasWritten)
        DoWriteNewLine();
    // Set after DoWriteNewLine, because the base version writes the break as a symbol; this way
    // the flags describe the start of a line whatever that write did to them.
    fNewLineWasWritten = true;
    fSpaceWritten = false;
}

void TSQLBuilder::NewLineOrSpace(bool ANewLine, int ANewLineIndex) {
    if (ANewLine)
        NewLine();
    else
        Space(ANewLineIndex);
}

void TSQLBuilder::GoodNewLinePos(int ANewLineIndex) {
    DoGoodNewLinePos(ANewLineIndex);
}

// The index is ignored because this class never breaks a line at a space. The blank goes out as a
// symbol and so reaches an overridden DoWriteSymbol as well.
void TSQLBuilder::DoWriteSpace(int /*ANewLineIndex*/) {
    WriteSymbol(kBlank);
}

void TSQLBuilder::DoWriteNewLine() {
    WriteSymbol(fNewLine);
}

void TSQLBuilder::DoGoodNewLinePos(int /*ANewLineIndex*/) {}

// ---- indentation ----

void TSQLBuilder::AddIndent(double AIndent, int APosition) {
    DoAddIndent(AIndent, APosition);
}

void TSQLBuilder::EndIndent() {
    DoEndIndent();
}

void TSQLBuilder::WriteIndent() {
    DoWriteIndent();
}

// -1 stands for no saved position; the base keeps none, and its DoAddIndent ignores the position
// argument.
int TSQLBuilder::SavePosition() {
    return -1;
}

void TSQLBuilder::DoAddIndent(double AIndent, int /*APosition*/) {
    // Levels are stored as totals, not as steps: adding 4 to a current indentation of 2 stores 6.
    // Closing a level therefore needs no subtraction.
    const double level = CurrentIndent() + AIndent;
    const auto index = std::size_t(fIndentIndex + 1);
    // Grows with ten places at a time: index 0 makes the size 10 and index 10 makes it 20, so deep
    // nesting seldom allocates.
    if (index >= fIndents.size())
        fIndents.resize(index + 10);
    fIndents[index] = level;
    fIndentIndex = int(index);
}

void TSQLBuilder::DoEndIndent() {
    // Calls have to pair up: each EndIndent closes the innermost level opened by AddIndent, and
    // one too many fails here instead of indexing at -1.
    QV_ASSERT_MSG(fIndentIndex >= 0, "qvAST: EndIndent without an open indentation level");
    fIndents[std::size_t(fIndentIndex)] = 0.0;
    --fIndentIndex;
}

void TSQLBuilder::DoWriteIndent() {
    WriteIndentBlanks(false);
}

void TSQLBuilder::WriteIndentBlanks(bool ABlankIsOneUnit) {
    // Fractions of a unit are dropped, so an indentation below 1, or a negative one, writes no
    // blanks.
    const double units = std::floor(CurrentIndent());
    if (units <= 0)
        return;
    // A descendant measuring a blank as zero would otherwise ask for infinitely many.
    double blankWidth = ABlankIsOneUnit ? 1.0 : GetTextWidth(QStringLiteral(" "));
    if (blankWidth <= 0)
        blankWidth = 1.0;
    // The blanks go straight into fResult and not through an element slot, so the check for a
    // running build is made here.
    CheckBuilding();
    // A whole number of units: as many blanks of one unit, without dividing.
    const double blanks = blankWidth == 1.0 ? units : std::ceil(units / blankWidth);
    // With blanks 2 units wide, an indentation of 7.5 becomes 7 units, then 3.5 blanks, rounded up
    // to 4, so the text never starts left of the whole units.
    fResult.AppendRepeated(QLatin1Char(' '), qsizetype(blanks));
}

// ---- settings ----

void TSQLBuilder::SetRightMargin(int Value) {
    if (fRightMargin == Value)
        return;
    fRightMargin = Value;
    // The weight is derived from the margin and has to be updated before the notification, or a
    // listener could see the new margin with the old weight.
    fRightWeight = RightWeightOf(Value);
    NotifyUpdated();
}

void TSQLBuilder::SetKeywordFormat(TqvKeywordFormat Value) {
    qvSetAndNotify(*this, fKeywordFormat, Value);
}

void TSQLBuilder::SetBuiltinFormat(TqvBuiltinFormat Value) {
    qvSetAndNotify(*this, fBuiltinFormat, Value);
}

void TSQLBuilder::SetQuoteIdentifiers(TqvIdentQuotation Value) {
    qvSetAndNotify(*this, fQuoteIdentifiers, Value);
}

void TSQLBuilder::SetObjectPrefixSkipping(TqvObjectPrefixSkipping Value) {
    qvSetAndNotify(*this, fObjectPrefixSkipping, Value);
}

void TSQLBuilder::SetUseAltNames(bool Value) {
    qvSetAndNotify(*this, fUseAltNames, Value);
}

void TSQLBuilder::SetExpandVirtualFields(bool Value) {
    qvSetAndNotify(*this, fExpandVirtualFields, Value);
}

void TSQLBuilder::SetExpandVirtualObjects(bool Value) {
    qvSetAndNotify(*this, fExpandVirtualObjects, Value);
}

void TSQLBuilder::SetOuterKeywordInLinks(TqvSkipKeywordMode Value) {
    qvSetAndNotify(*this, fOuterKeywordInLinks, Value);
}

void TSQLBuilder::SetInnerKeywordInLinks(TqvSkipKeywordMode Value) {
    qvSetAndNotify(*this, fInnerKeywordInLinks, Value);
}

void TSQLBuilder::SetAsKeywordInExpressionAlias(TqvSkipKeywordMode Value) {
    qvSetAndNotify(*this, fAsKeywordInExpressionAlias, Value);
}

void TSQLBuilder::SetAsKeywordInObjectAlias(TqvSkipKeywordMode Value) {
    qvSetAndNotify(*this, fAsKeywordInObjectAlias, Value);
}

void TSQLBuilder::SetParenthesizeANDGroups(bool Value) {
    qvSetAndNotify(*this, fParenthesizeANDGroups, Value);
}

void TSQLBuilder::SetParenthesizeSingleCriterion(bool Value) {
    qvSetAndNotify(*this, fParenthesizeSingleCriterion, Value);
}

// Copies the settings into the owned format; Value itself is not kept, and pointers to the owned
// format stay valid.
void TSQLBuilder::SetMainQueryFormat(const TSQLBuilderSelectFormat* Value) {
    fMainFmt->Assign(Value);
}

void TSQLBuilder::SetExpressionsSubQueryFormat(const TSQLBuilderSelectFormat* Value) {
    fSubFmt->Assign(Value);
}

void TSQLBuilder::SetFromSubQueryFormat(const TSQLBuilderSelectFormat* Value) {
    fDerFmt->Assign(Value);
}

void TSQLBuilder::SetCTESubQueryFormat(const TSQLBuilderSelectFormat* Value) {
    fCteFmt->Assign(Value);
}

// Unlike the format setters above, this one stores the pointer it is given and copies nothing out
// of the container.
void TSQLBuilder::SetMetadataContainer(TqvMetadataContainer* Value) {
    qvSetAndNotify(*this, fMetadataContainer, Value);
}
