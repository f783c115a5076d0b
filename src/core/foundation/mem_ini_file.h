#pragma once

#include "core/foundation/wide_strings.h"

#include <functional>

class QIODevice;

// An ini file held in memory, in file order: sections of raw text lines "key=value".
// Section names and keys are compared case-sensitively and exactly.
//
// Text format read by LoadFromWideString: lines split as by SplitTextLines; a line is
// judged after trimming blanks and control characters: empty lines and lines starting
// with ";" are skipped, "[name]" opens (or continues) the section "name", any other line
// is added untrimmed to the current section. Lines before the first header are ignored.
class TqvWideStringMemIniFile : public TqvObject {
public:
    TqvWideStringMemIniFile() = default;
    TqvWideStringMemIniFile(const TqvWideStringMemIniFile&) = delete;
    TqvWideStringMemIniFile& operator=(const TqvWideStringMemIniFile&) = delete;
    ~TqvWideStringMemIniFile() override;

    // Frees all sections.
    void Clear();

    bool IsSectionExists(const QString& ASectionName) const;
    // Some line of the section has a name that begins with ANameStarts.
    bool IsStringStartsExists(const QString& ASectionName, const QString& ANameStarts) const;

    // The value of the first line named AName, or ADefValue when the section or the
    // line is absent.
    QString ReadString(const QString& ASectionName, const QString& AName,
                       const QString& ADefValue) const;
    // Creates the section at the end when absent, then sets the value of AName.
    void WriteString(const QString& ASectionName, const QString& AName, const QString& AValue);
    // Deletes every line of the section whose name begins with ANameStarts.
    void ClearStringStarts(const QString& ASectionName, const QString& ANameStarts);
    // Deletes every line of the section whose name satisfies AMatches.
    void ClearStrings(const QString& ASectionName,
                      const std::function<bool(const QString& AName)>& AMatches);

    // Replace ASection's content with a copy of the section's raw lines (empty when the
    // section is absent).
    void ReadSection(const QString& ASectionName, TqvWideStrings& ASection) const;
    void ReadSectionValues(const QString& ASectionName, TqvWideStrings& ASection) const;
    // Replaces the section's lines, creating it at the end when absent.
    void WriteSection(const QString& ASectionName, const TqvWideStrings& ASection);
    void DeleteSection(const QString& ASectionName);
    // Empties the section; its header stays.
    void ClearSection(const QString& ASectionName);

    // Reads from the current position to the end, skips a UTF-8 byte-order mark and
    // decodes the rest as UTF-8 (invalid bytes become replacement characters).
    void LoadFromStream(QIODevice& AStream);
    void LoadFromBytes(const QByteArray& ABytes);
    // Parses AString, adding to what is already held.
    void LoadFromWideString(const QString& AString);
    // UTF-8 with byte-order mark, CR LF line ends, an empty line between sections.
    // Comments and text before the first header are not kept.
    void SaveToStream(QIODevice& AStream) const;

    int SectionCount() const { return fSections.Count(); }
    QString SectionName(int AIndex) const { return fSections.GetStrings(AIndex); }

private:
    TqvWideStrings* FindSection(const QString& ASectionName) const;
    TqvWideStrings& FindOrAddSection(const QString& ASectionName);

    // Lines are the section names; each object is the section's own list of lines,
    // owned by this ini and freed by Clear and DeleteSection.
    TqvWideStrings fSections;
};
