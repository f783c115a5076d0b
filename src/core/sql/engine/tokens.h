#pragma once

#include <QString>

#include <memory>
#include <utility>

// Where a token starts in the input.
struct TqvPos {
    int pos = 0;  // 0-based offset of the token's first character
    int col = 0;  // 1-based column within its line
    int line = 0; // 1-based line number
};

// Token kinds that mean the same in every dialect; all other kinds are the dialect's.
inline constexpr int qvTokenEof = 0;
inline constexpr int qvTokenEol = 1;
inline constexpr int qvTokenBlanks = 2;

// One token as a scanner produced it. The scanner's token list owns it.
class TqvToken {
public:
    int kind = qvTokenEof;
    TqvPos pos;
    QString val; // the text as read, letter case unchanged
    bool isComment = false;
    // The scanner stopped inside a longer operator and produced this shorter token;
    // a partial token never satisfies an expected terminal.
    bool partial = false;
    // A name of the scanner's identifier kind (no keyword) whose text, read on its own
    // by the same dialect's scanner, is this one token: the identifier that a parser
    // makes of it needs no second reading to tell whether it is a valid plain name.
    // False when the scanner does not know.
    bool readsAloneAsName = false;

    // Replaces the text: for a record that is reused from text to text, less work than
    // QString's assignment, which keeps the old text's fields about until it is freed.
    // From a text that counts no references (constant data) to another, only the data's
    // place and size change.
    Q_ALWAYS_INLINE void SetText(QString&& AText) noexcept {
        if (SetConstantText(AText))
            return;
        std::destroy_at(&val);
        std::construct_at(&val, std::move(AText));
    }
    Q_ALWAYS_INLINE void SetText(const QString& AText) noexcept {
        if (!SetConstantText(AText))
            SetText(QString(AText));
    }
    // Makes the text the ALength code units at AUnits, data that outlives every token:
    // no string is made on the way, and the text counts no references.
    void SetConstantUnits(const char16_t* AUnits, qsizetype ALength) noexcept {
        QString::DataPointer& text = val.data_ptr();
        if (text.d != nullptr) [[unlikely]]
            val = QString();
        text.ptr = const_cast<char16_t*>(AUnits);
        text.size = ALength;
    }

    bool IsEof() const { return kind == qvTokenEof; }
    bool IsEol() const {
        return val == QStringLiteral("\r\n") || val == QStringLiteral("\r") ||
               val == QStringLiteral("\n");
    }
    bool IsIgnored() const { return kind == qvTokenBlanks; }

private:
    // Replaces a text that counts no references by another such text, AText; answers
    // whether both were such texts.
    bool SetConstantText(const QString& AText) noexcept {
        QString::DataPointer& to = val.data_ptr();
        const QString::DataPointer& from = AText.data_ptr();
        if (to.d != nullptr || from.d != nullptr)
            return false;
        to.ptr = from.ptr;
        to.size = from.size;
        return true;
    }
};
