#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small pieces of generated C++ text.

inline std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// "{text}", built by appending (GCC 12 misreads the concatenation of temporaries).
inline std::string Braced(const std::string& text) {
    std::string braced = "{";
    braced.append(text);
    braced.push_back('}');
    return braced;
}

// text as a C++ string literal: in double quotes, " and \ escaped.
inline std::string CppQuoted(const std::string& text) {
    std::string literal = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            literal += '\\';
        literal += c;
    }
    return literal + "\"";
}

// The text without the blanks and line breaks at its ends.
inline std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Whether code holds word as a whole name (not inside a longer one).
inline bool HoldsWord(std::string_view code, std::string_view word) {
    const auto isNameChar = [](char c) {
        return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
               (c >= 'A' && c <= 'Z');
    };
    for (std::size_t at = code.find(word); at != std::string_view::npos;
         at = code.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !isNameChar(code[at - 1])) &&
            (end == code.size() || !isNameChar(code[end])))
            return true;
    }
    return false;
}
