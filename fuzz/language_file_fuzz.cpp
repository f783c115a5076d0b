// libFuzzer target: the input read as a language file. Each of its first names is asked for
// as a text, an 8-bit text in the language's code page (a text the code page cannot hold
// raises EqvConvertError) and a list of texts; the file written back must read to the
// same sections with the same lines.

#include "core/foundation/language_sources.h"
#include "core/foundation/mem_ini_file.h"
#include "core/foundation/wide_strings.h"
#include "fuzz/fuzz_finding.h"
#include "platform/runtime/exceptions.h"

#include <QBuffer>

namespace {

const QStringList kDefaultItems = {QStringLiteral("one"), QStringLiteral("two"),
                                   QStringLiteral("three")};

// Each name is looked up by a walk of its section, so asking every name of a file costs
// the square of its lines: a file of a few thousand lines would then run for seconds.
// The first names are asked; the rest run through the same code.
constexpr int kMaxNamesAsked = 32;

QString IniText(const TqvWideStringMemIniFile& AIni) {
    QString text;
    TqvWideStrings lines;
    for (int i = 0; i < AIni.SectionCount(); ++i) {
        text += '[' + AIni.SectionName(i) + "]\n";
        AIni.ReadSection(AIni.SectionName(i), lines);
        for (int j = 0; j < lines.Count(); ++j)
            text += '<' + lines.GetStrings(j) + ">\n";
    }
    return text;
}

// Runs one read of a name. A text the language's code page cannot hold, or one numbered
// past the lines a text may have, raises EqvConvertError: a clear error is an answer.
template <class TRead>
void Answered(TRead&& ARead) {
    try {
        ARead();
    } catch (const EqvConvertError&) {
    }
}

// Reads the name as a text, in the code page, under its last path components and as a
// list of lines.
void ReadAs(TqvQBLanguageSourceString& ALanguage, const QString& ASection, const QString& AName) {
    Answered([&] { ALanguage.ReadWideString(ASection, AName, QStringLiteral("default")); });
    Answered([&] { ALanguage.ReadAnsiString(ASection, AName, QByteArrayLiteral("default")); });
    Answered([&] { ALanguage.ReadWideString(ASection, NormalizeLanguageKey(AName), QString()); });
    Answered([&] {
        QStringList items;
        ALanguage.ReadStrings(ASection, AName, &items, &kDefaultItems);
        if (items.size() != kDefaultItems.size())
            qvFuzzFinding("a list read with other than its default's length", AName,
                          items.join('\n'));
    });
}

void AskFirstNames(TqvQBLanguageSourceString& ALanguage) {
    TqvWideStringMemIniFile& ini = ALanguage.Language();
    TqvWideStrings lines;
    int asked = 0;
    for (int i = 0; i < ini.SectionCount(); ++i) {
        const QString section = ini.SectionName(i);
        ini.ReadSection(section, lines);
        for (int j = 0; j < lines.Count(); ++j) {
            if (++asked > kMaxNamesAsked)
                return;
            const QString name = lines.GetStrings(j).section('=', 0, 0);
            if (section.isEmpty() || name.isEmpty() || NormalizeLanguageKey(name).isEmpty())
                continue; // the readers require names
            ReadAs(ALanguage, section, name);
        }
    }
}

void RoundTrip(const TqvWideStringMemIniFile& AIni) {
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    AIni.SaveToStream(written);
    TqvWideStringMemIniFile again;
    again.LoadFromBytes(written.data());
    const QString first = IniText(AIni);
    const QString second = IniText(again);
    if (first != second)
        qvFuzzFinding("the written file reads differently", first, second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
    TqvQBLanguageSourceString language(QStringLiteral("Fuzz"), qvFuzzText(AData, ASize));
    AskFirstNames(language);
    RoundTrip(language.Language());
    return 0;
}
