// The help functions' text rules, and EXTHTM, STRIP_HTM and ISCHM over them.
#include "help_text.h"

#include "corvane/runtime.h"
#include "corvane/text.h"

namespace cz::help {
namespace {

std::size_t findAnyCase(std::string_view text, std::string_view what) {
  return lowerCase(text).find(what);
}

// The position just after the line `header` CR LF, which starts the file or
// follows a LF; npos when absent.
std::size_t afterHeaderLine(std::string_view file, const std::string& header) {
  std::string line = header + "\r\n";
  for (std::size_t at = file.find(line); at != std::string_view::npos; at = file.find(line, at + 1))
    if (at == 0 || file[at - 1] == '\n') return at + line.size();
  return std::string_view::npos;
}

}  // namespace

std::string withHtmExtension(std::string_view topic) {
  std::size_t hash = topic.find('#');
  std::string_view page = topic.substr(0, hash);
  std::string_view anchor = hash == std::string_view::npos ? "" : topic.substr(hash);
  if (findAnyCase(page, ".htm") != std::string::npos) return std::string(topic);
  return std::string(page) + ".htm" + std::string(anchor);
}

std::string withoutHtmPart(std::string_view topic) {
  return std::string(topic.substr(0, findAnyCase(topic, ".htm")));
}

bool isCompiledHelpName(std::string_view file) {
  return findAnyCase(file, ".chm") != std::string::npos;
}

std::optional<std::string> popupText(std::string_view file, std::string_view id) {
  std::size_t start = afterHeaderLine(file, ".Topic " + std::string(id));
  if (start == std::string_view::npos) start = afterHeaderLine(file, ".topic " + std::string(id));
  if (start == std::string_view::npos) return std::nullopt;
  return std::string(file.substr(start, file.find("\r\n", start) - start));
}

}  // namespace cz::help

namespace cz::win {

// Each answers "" (ISCHM .F.) for an argument that is not a text.
CZ_FUNCTION(EXTHTM) { return f[1].isString() ? help::withHtmExtension(f[1].sv()) : ""; }
CZ_FUNCTION(STRIP_HTM) { return f[1].isString() ? help::withoutHtmPart(f[1].sv()) : ""; }
CZ_FUNCTION(ISCHM) { return f[1].isString() && help::isCompiledHelpName(f[1].sv()); }

}  // namespace cz::win
