#pragma once

#include <cctype>
#include <string>

// A test-case name from a readable description: "vert-centre top edge" gives
// "VertCentreTopEdge", the same in every build (GoogleTest takes letters, digits and _).
inline std::string CaseName(const char* description)
{
    std::string name;
    bool upper = true;
    for (const char* c = description; *c; ++c) {
        const auto ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch)) {
            name += static_cast<char>(upper ? std::toupper(ch) : ch);
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}
