#pragma once

#include <string>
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
