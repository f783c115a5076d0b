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
