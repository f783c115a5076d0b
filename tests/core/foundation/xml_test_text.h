#pragma once

#include "core/foundation/xml_helpers.h"

#include <sstream>
#include <string>

// A node's XML on one line, as the XML tests compare it.
inline std::string XmlText(const IqvXMLDOMNode& ANode) {
    std::ostringstream out;
    ANode.print(out, "", pugi::format_raw);
    return out.str();
}
