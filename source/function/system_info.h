// Windows' name for a version, as CWINVERSION answers it.
#pragma once

#include <string>

namespace cz {

// "7", "Vista", "Server 2003", "XP", "2000", "NT", "ME", "98", "95" or "".
std::string windowsVersionName(int major, int minor, int platform);

}  // namespace cz
