/*
 * Keeps INI-style text in memory as a list of section names, each with a heap-allocated list of
 * lines attached as its object. Lookups go through FindSection and treat a missing section as
 * empty, while writes go through FindOrAddSection and create it. Loading decodes UTF-8, then sorts
 * the lines into sections, adding to whatever is already held. Saving builds the whole text in one
 * buffer and writes it in a single call.
 */
#include "core/foundation/mem_ini_file.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <QIODevice>

#include <memory>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The category test adds the control characters above 0x20, such as 0x7F. A no-break space (0xA0)
// is neither, so it is not trimmed.
bool IsBlankOrControl(QChar C) {
    return C.unicode() <= 0x20 || C.category() == QChar::Other_Control;
}

// The result is a view into ALine, so it must not outlive that string. A line of blanks only gives
// an empty view.
QStringView TrimmedLine(const QString& ALine) {
    qsizetype first = 0;
    qsizetype last = ALine.size();
    while (first < last && IsBlankOrControl(ALine.at(first)))
        ++first;
    while (last > first && IsBlankOrControl(ALine.at(last - 1)))
        --last;
    return QStringView(ALine).mid(first, last - first);
}

bool IsSectionHeader(QStringView ATrimmed) {
    // The size test stops a lone bracket from counting as both ends; "[]" passes and names a
    // section with an empty name.
    return ATrimmed.size() >= 2 && ATrimmed.front() == u'[' && ATrimmed.back() == u']';
}

void WriteBytes(QIODevice& AStream, const QByteArray& ABytes) {
    // A short write counts as a failure too, not just an error result of -1.
    if (AStream.write(ABytes) != ABytes.size())
        throw EqvStreamError(qvFormat("Stream write error: %s", {AStream.errorString()}));
}

} // namespace

TqvWideStringMemIniFile::~TqvWideStringMemIniFile() {
    Clear();
}

void TqvWideStringMemIniFile::Clear() {
    // The list holds plain pointers, so the sections are freed while it can still reach them.
    for (int i = 0; i < fSections.Count(); ++i)
        delete fSections.GetObjects(i);
    fSections.Clear();
}

TqvWideStrings* TqvWideStringMemIniFile::FindSection(const QString& ASectionName) const {
    const int index = fSections.IndexOf(ASectionName);
    return index < 0 ? nullptr : static_cast<TqvWideStrings*>(fSections.GetObjects(index));
}

TqvWideStrings& TqvWideStringMemIniFile::FindOrAddSection(const QString& ASectionName) {
    if (TqvWideStrings* section = FindSection(ASectionName))
        return *section;
    // The unique_ptr keeps ownership until Add has returned, so an exception there does not leak
    // the section.
    auto section = std::make_unique<TqvWideStrings>();
    fSections.Add(ASectionName, section.get());
    return *section.release();
}

bool TqvWideStringMemIniFile::IsSectionExists(const QString& ASectionName) const {
    return FindSection(ASectionName) != nullptr;
}

bool TqvWideStringMemIniFile::IsStringStartsExists(const QString& ASectionName,
                                                   const QString& ANameStarts) const {
    const TqvWideStrings* section = FindSection(ASectionName);
    if (!section)
        return false;
    // The comparison is case-sensitive, and an empty prefix matches the first line of any section
    // that has one.
    for (int i = 0; i < section->Count(); ++i)
        if (section->GetNames(i).startsWith(ANameStarts))
            return true;
    return false;
}

QString TqvWideStringMemIniFile::ReadString(const QString& ASectionName, const QString& AName,
                                            const QString& ADefValue) const {
    const TqvWideStrings* section = FindSection(ASectionName);
    const int index = section ? section->IndexOfName(AName) : -1;
    // A missing section and a missing name both end as index -1 and give the default.
    return index < 0 ? ADefValue : section->ValueFromIndex(index);
}

void TqvWideStringMemIniFile::WriteString(const QString& ASectionName, const QString& AName,
                                          const QString& AValue) {
    FindOrAddSection(ASectionName).SetValues(AName, AValue);
}

void TqvWideStringMemIniFile::ClearStringStarts(const QString& ASectionName,
                                                const QString& ANameStarts) {
    ClearStrings(ASectionName, [&](const QString& AName) { return AName.startsWith(ANameStarts); });
}

void TqvWideStringMemIniFile::ClearStrings(
    const QString& ASectionName, const std::function<bool(const QString& AName)>& AMatches) {
    TqvWideStrings* section = FindSection(ASectionName);
    if (!section)
        return;
    for (int i = section->Count() - 1; i >= 0; --i)
        if (AMatches(section->GetNames(i)))
            section->Delete(i);
}

void TqvWideStringMemIniFile::ReadSection(const QString& ASectionName,
                                          TqvWideStrings& ASection) const {
    // Filling a local copy first lets ASection be the stored section itself. A missing section
    // leaves ASection empty rather than unchanged.
    TqvWideStrings copy;
    if (const TqvWideStrings* section = FindSection(ASectionName))
        for (int i = 0; i < section->Count(); ++i)
            copy.Add(section->GetStrings(i));
    ASection = copy;
}

void TqvWideStringMemIniFile::ReadSectionValues(const QString& ASectionName,
                                                TqvWideStrings& ASection) const {
    ReadSection(ASectionName, ASection);
}

void TqvWideStringMemIniFile::WriteSection(const QString& ASectionName,
                                           const TqvWideStrings& ASection) {
    TqvWideStrings copy;
    for (int i = 0; i < ASection.Count(); ++i)
        copy.Add(ASection.GetStrings(i));
    // Replaces all lines of the section instead of merging them by name.
    FindOrAddSection(ASectionName) = copy;
}

void TqvWideStringMemIniFile::DeleteSection(const QString& ASectionName) {
    const int index = fSections.IndexOf(ASectionName);
    if (index < 0)
        return;
    // Takes ownership before the entry goes, so the section is freed on return, after the list has
    // dropped its pointer.
    std::unique_ptr<TqvObject> section(fSections.GetObjects(index));
    fSections.Delete(index);
}

// Unlike DeleteSection, this keeps the section, so its header is still saved.
void TqvWideStringMemIniFile::ClearSection(const QString& ASectionName) {
    if (TqvWideStrings* section = FindSection(ASectionName))
        section->Clear();
}

void TqvWideStringMemIniFile::LoadFromStream(QIODevice& AStream) {
    if (!AStream.isReadable())
        throw EqvStreamError(QStringLiteral("Stream is not open for reading"));
    LoadFromBytes(AStream.readAll());
}

void TqvWideStringMemIniFile::LoadFromBytes(const QByteArray& ABytes) {
    const qsizetype skip = ABytes.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
    LoadFromWideString(QString::fromUtf8(ABytes.constData() + skip, ABytes.size() - skip));
}

// Lines before the first header are dropped, as are blank lines and those starting with a
// semicolon, so a later save does not bring them back. A repeated header continues the section
// already there.
void TqvWideStringMemIniFile::LoadFromWideString(const QString& AString) {
    TqvWideStrings* current = nullptr;
    for (const QString& line : SplitTextLines(AString)) {
        const QStringView trimmed = TrimmedLine(line);
        if (trimmed.isEmpty() || trimmed.front() == u';')
            continue;
        if (IsSectionHeader(trimmed))
            current = &FindOrAddSection(trimmed.mid(1, trimmed.size() - 2).toString());
        else if (current)
            current->Add(line);
    }
}

void TqvWideStringMemIniFile::SaveToStream(QIODevice& AStream) const {
    QByteArray bytes = kUtf8Bom;
    for (int i = 0; i < fSections.Count(); ++i) {
        // Puts a blank line between sections but not before the first; loading skips it again.
        if (i > 0)
            bytes += "\r\n";
        bytes += (u'[' + fSections.GetStrings(i) + "]\r\n").toUtf8();
        const auto* section = static_cast<const TqvWideStrings*>(fSections.GetObjects(i));
        for (int j = 0; j < section->Count(); ++j)
            bytes += (section->GetStrings(j) + "\r\n").toUtf8();
    }
    WriteBytes(AStream, bytes);
}
