// Small helpers of the graphics tests: handles out of items, text files, and
// what the resource tracker lists.
#pragma once

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "test_files.h"

namespace graphics {

template <class H>
H handleOf(const cz::Item& v) {
  return reinterpret_cast<H>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(v.nl())));
}

template <class H>
cz::Item itemOf(H h) {
  return cz::Item(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(h)));
}

using cz::test::readFile;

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

// The tracker's live entries as CHECKRES lists them, "TYPE,handle,chain"
// each, in the listing's order.
inline std::vector<std::string> trackerEntries() {
  const std::string listing = trackerListing();
  std::vector<std::string> entries;
  for (std::size_t at = 0; at < listing.size();) {
    std::size_t end = listing.find("\r\n", at);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(at, end - at);
    at = end + 2;
    std::size_t value = line.find(": ");
    if (value == std::string::npos) continue;
    line.erase(0, value + 2);
    if (!line.empty() && line.back() == '\t') line.pop_back();
    if (!line.empty() && line != std::string(100, '=')) entries.push_back(line);
  }
  return entries;
}

}  // namespace graphics
