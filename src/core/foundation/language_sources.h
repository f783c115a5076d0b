#pragma once

#include "core/foundation/charsets.h"
#include "core/foundation/mem_ini_file.h"
#include "platform/runtime/method.h"
#include "platform/runtime/object.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// Reading order of a language.
enum TBiDiMode { bdLeftToRight, bdRightToLeft };

// Handlers through which a host answers the reads of an event-based language.
using TqvReadStringEvent = TqvMethod<void(const QString& ASectionName, const QString& AStringName,
                                          const QByteArray& ADefaultValue, QByteArray& AResult)>;
using TqvReadWideStringEvent =
    TqvMethod<void(const QString& ASectionName, const QString& AStringName,
                   const QString& ADefaultValue, QString& AResult)>;
using TqvReadStringsEvent = TqvMethod<void(const QString& ASectionName, const QString& AStringsName,
                                           const QStringList* ADefStrings, QStringList& AResult)>;

// The last components of a dotted property path by which a text is also found under
// another path: the part after the second dot counted leftwards from the first "[" (or
// from the end), or after the third dot when the key ends in a digit (a line or item
// number). A key with fewer dots is returned unchanged.
// "pObjects.pLeftObj.lLeftObject.Caption" -> "lLeftObject.Caption".
QString NormalizeLanguageKey(const QString& AKey);

// One loaded language: asked for the text of a name in a section, with a default, it
// returns the translation or the default. 8-bit texts are in the language's code page.
class TqvQBLanguageSourceBase : public TqvObject {
public:
    explicit TqvQBLanguageSourceBase(const QString& ALanguageName);
    TqvQBLanguageSourceBase(const TqvQBLanguageSourceBase&) = delete;
    TqvQBLanguageSourceBase& operator=(const TqvQBLanguageSourceBase&) = delete;

    const QString& LanguageName() const { return fLanguageName; }
    void SetLanguageName(const QString& AValue) { fLanguageName = AValue; }
    TBiDiMode BiDiMode() const { return fBiDiMode; }
    // The font charset of the language. Qt fonts carry no charset, so nothing applies
    // it to fonts; it chooses the code page of 8-bit texts.
    TFontCharset Charset() const { return fCharset; }
    quint32 CodePage() const { return CodePageFromCharset(fCharset); }

    virtual void SaveLanguage() {}
    virtual void ClearSection(const QString& ASectionName) = 0;
    virtual void DeleteSection(const QString& ASectionName) = 0;

    // Converts through CodePage and the wide-string operations.
    virtual QByteArray ReadAnsiString(const QString& ASectionName, const QString& AStringName,
                                      const QByteArray& ADefaultValue);
    virtual void WriteAnsiString(const QString& ASectionName, const QString& AStringName,
                                 const QByteArray& AValue);
    virtual void ClearAnsiString(const QString& ASectionName, const QString& AStringName);

    virtual QString ReadWideString(const QString& ASectionName, const QString& AStringName,
                                   const QString& ADefaultValue) = 0;
    virtual void WriteWideString(const QString& ASectionName, const QString& AStringName,
                                 const QString& AValue) = 0;
    virtual void ClearWideString(const QString& ASectionName, const QString& AStringName) = 0;

    // AStrings must not be null; ADefStrings may be. The base does nothing.
    virtual void ReadStrings(const QString& ASectionName, const QString& AStringsName,
                             QStringList* AStrings, const QStringList* ADefStrings);
    virtual void WriteStrings(const QString& ASectionName, const QString& AStringsName,
                              const QStringList& AStrings);
    virtual void ClearStrings(const QString& ASectionName, const QString& AStringsName);

protected:
    // Reads "CharSet" and "BiDiMode" of "General Settings" through ReadWideString.
    void ReadCharsetAndReadingOrder();

private:
    QString fLanguageName;
    TBiDiMode fBiDiMode = bdLeftToRight;
    TFontCharset fCharset = qvDefaultCharset;
};

// A language held as an in-memory ini file, which can be read, written and cleared.
//
// A text of several lines is stored under the numbered keys "N.0", "N.1", ... (the
// bare key "N" stands for line 0); missing numbers read as empty lines. A string list
// is stored as "N.Item0", "N.Item1", ... A text not found under its own key is looked
// for under any key with the same last components (NormalizeLanguageKey).
class TqvQBLanguageSourceIniFile : public TqvQBLanguageSourceBase {
public:
    explicit TqvQBLanguageSourceIniFile(const QString& ALanguageName);

    TqvWideStringMemIniFile& Language() const { return *fLanguage; }

    void ClearSection(const QString& ASectionName) override;
    void DeleteSection(const QString& ASectionName) override;

    QString ReadWideString(const QString& ASectionName, const QString& AStringName,
                           const QString& ADefaultValue) override;
    // Replaces the key's lines; a text of several lines keeps its empty lines, so
    // reading it back gives the text with its line breaks as carriage return and
    // line feed.
    void WriteWideString(const QString& ASectionName, const QString& AStringName,
                         const QString& AValue) override;
    // Deletes exactly the key and its numbered lines, not other keys that merely start
    // with the same text.
    void ClearWideString(const QString& ASectionName, const QString& AStringName) override;

    // The translated items in order of their numbers, gaps closed; an item that has no
    // translation keeps its default. The result has as many entries as ADefStrings.
    void ReadStrings(const QString& ASectionName, const QString& AStringsName,
                     QStringList* AStrings, const QStringList* ADefStrings) override;
    void WriteStrings(const QString& ASectionName, const QString& AStringsName,
                      const QStringList& AStrings) override;
    void ClearStrings(const QString& ASectionName, const QString& AStringsName) override;

private:
    std::unique_ptr<TqvWideStringMemIniFile> fLanguage;
};

// A language loaded from a file, which SaveLanguage writes back.
class TqvQBLanguageSourceFile : public TqvQBLanguageSourceIniFile {
public:
    // Raises EqvStreamError naming the file when it cannot be opened.
    TqvQBLanguageSourceFile(const QString& ALanguageName, const QString& AFileName);

    const QString& FileName() const { return fFileName; }
    // Replaces the file with the language's current content (written atomically, so a
    // failed save leaves the old file), then reads the general settings again.
    void SaveLanguage() override;

private:
    QString fFileName;
};

// A language loaded from a named resource of the program (qvLoadResource).
class TqvQBLanguageSourceResource : public TqvQBLanguageSourceIniFile {
public:
    // Raises EqvResourceNotFound when there is no such resource.
    TqvQBLanguageSourceResource(const QString& ALanguageName, const QString& AResName,
                                const QString& ResType);
};

// A language loaded from a text.
class TqvQBLanguageSourceString : public TqvQBLanguageSourceIniFile {
public:
    TqvQBLanguageSourceString(const QString& ALanguageName, const QString& AString);
};

// A language answered by the host's handlers; writes, clears and deletes do nothing.
// Its charset and reading order keep their defaults.
class TqvQBLanguageSourceEvents : public TqvQBLanguageSourceBase {
public:
    TqvQBLanguageSourceEvents(const QString& ALanguageName,
                              const TqvReadStringEvent& AReadStringHandler,
                              const TqvReadWideStringEvent& AReadWideStringHandler,
                              const TqvReadStringsEvent& AReadStringsHandler);

    void ClearSection(const QString&) override {}
    void DeleteSection(const QString&) override {}

    QByteArray ReadAnsiString(const QString& ASectionName, const QString& AStringName,
                              const QByteArray& ADefaultValue) override;
    QString ReadWideString(const QString& ASectionName, const QString& AStringName,
                           const QString& ADefaultValue) override;
    void WriteWideString(const QString&, const QString&, const QString&) override {}
    void ClearWideString(const QString&, const QString&) override {}
    void ReadStrings(const QString& ASectionName, const QString& AStringsName,
                     QStringList* AStrings, const QStringList* ADefStrings) override;

private:
    TqvReadStringEvent fOnReadString;
    TqvReadWideStringEvent fOnReadWideString;
    TqvReadStringsEvent fOnReadStrings;
};
