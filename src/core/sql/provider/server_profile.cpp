/*
 * Reads the static tables of a server profile: names by version, and version settings to major
 * versions and back. The lookups scan in table order, so the first matching row wins.
 */
#include "core/sql/provider/server_profile.h"

QStringList qvNamesOf(TqvNameList AList, int AVersion) {
    QStringList names;
    for (const TqvNameRun& run : AList) {
        if (!run.Versions.Contains(AVersion))
            continue;
        const QString text = QString::fromLatin1(run.Names.data(), qsizetype(run.Names.size()));
        for (const QString& name : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString trimmed = name.trimmed();
            // SkipEmptyParts keeps a part made of blanks, which is empty only after trimming.
            if (!trimmed.isEmpty())
                names.append(trimmed);
        }
    }
    return names;
}

int TqvServerVersions::SettingOfMajor(int AMajor) const {
    for (const TqvVersionRow& row : Rows)
        if (row.Major == AMajor)
            return row.Setting;
    return FallbackSetting;
}

int TqvServerVersions::MajorOfSetting(int ASetting) const {
    for (const TqvVersionRow& row : Rows)
        if (row.Setting == ASetting)
            return row.Major;
    // A setting without a row takes the major version of the fallback's row, or 0 when that has
    // none either.
    for (const TqvVersionRow& row : Rows)
        if (row.Setting == FallbackSetting)
            return row.Major;
    return 0;
}

const TqvServerProfile& qvGenericServerProfile() {
    static constinit const TqvServerProfile kProfile{};
    return kProfile;
}
