#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <unordered_map>

// Yes-or-no answers remembered by text, up to a bound: once it is reached the memory
// starts afresh, so texts that never repeat cannot make it grow without end. Looking a
// text up reads its characters in place; nothing is copied or allocated.
class TqvTextAnswers {
public:
    explicit TqvTextAnswers(std::size_t ALimit)
        : fLimit(ALimit) {}

    std::optional<bool> Find(QStringView AText) const;
    void Remember(const QString& AText, bool AAnswer);
    void Clear() { fAnswers.clear(); }
    std::size_t Count() const { return fAnswers.size(); }

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(QStringView AText) const noexcept;
    };
    struct TEqual {
        using is_transparent = void;
        bool operator()(QStringView A, QStringView B) const noexcept { return A == B; }
    };

    std::unordered_map<QString, bool, THash, TEqual> fAnswers;
    std::size_t fLimit;
};
