// Small helpers of the graphics tests: handles out of items, text files, and
// what the resource tracker lists.
#pragma once

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "corvane/runtime.h"

namespace graphics {

template <class H>
H handleOf(const cz::Item& v) {
  return reinterpret_cast<H>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(v.nl())));
}

template <class H>
cz::Item itemOf(H h) {
  return cz::Item(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(h)));
}

inline std::string readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The tracker's listing now, as CHECKRES writes it into a new "checkres.txt".
inline std::string trackerListing() {
  std::remove("checkres.txt");
  cz::callByName("CHECKRES", {});
  std::string text = readFile("checkres.txt");
  std::remove("checkres.txt");
  return text;
}

// Whether the listing holds an entry "TYPE,handle,".
inline bool listed(const std::string& listing, const char* type, const cz::Item& handle) {
  return listing.find(std::string(type) + "," + std::to_string(handle.nl()) + ",") !=
         std::string::npos;
}

}  // namespace graphics
