#include "core/sql/context/text_answers.h"

#include <functional>
#include <string_view>

// The standard library's byte hash: plain integer arithmetic. Qt's string hash is
// measurably slower where the memory is asked for every identifier a parse makes.
std::size_t TqvTextAnswers::THash::operator()(QStringView AText) const noexcept {
    return std::hash<std::u16string_view>()(std::u16string_view(
        reinterpret_cast<const char16_t*>(AText.utf16()), std::size_t(AText.size())));
}

std::optional<bool> TqvTextAnswers::Find(QStringView AText) const {
    const auto known = fAnswers.find(AText);
    if (known == fAnswers.end())
        return std::nullopt;
    return known->second;
}

void TqvTextAnswers::Remember(const QString& AText, bool AAnswer) {
    if (fAnswers.size() >= fLimit)
        fAnswers.clear();
    fAnswers.insert_or_assign(AText, AAnswer);
}
