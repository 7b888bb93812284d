// Case and blanks of 8-bit texts, as UPPER, LOWER, LTRIM, RTRIM and ALLTRIM
// treat them: case conversion knows ASCII letters only.
#pragma once

#include <string>
#include <string_view>

namespace cz {

char upperChar(char c);
char lowerChar(char c);
std::string upperCase(std::string_view s);
std::string lowerCase(std::string_view s);
// RTRIM takes off trailing spaces; LTRIM leading spaces, tabs, CR and LF.
std::string_view rightTrimmed(std::string_view s);
std::string_view leftTrimmed(std::string_view s);
inline std::string_view allTrimmed(std::string_view s) { return leftTrimmed(rightTrimmed(s)); }

}  // namespace cz
