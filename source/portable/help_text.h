// Text rules of the help functions: HTML page names, the compiled help file
// test and the popup text file ("popups.txt"), kept apart from Windows so
// that they also run natively.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cz::help {

// EXTHTM: the page name with ".htm" appended unless it holds ".htm" (any
// case); a "#anchor" stays after the page part, which alone is tested.
std::string withHtmExtension(std::string_view topic);

// STRIP_HTM: the topic cut before its first ".htm" (any case).
std::string withoutHtmPart(std::string_view topic);

// ISCHM: whether ".chm" occurs in the name (any case).
bool isCompiledHelpName(std::string_view file);

// The text of popup `id` in the bytes of a popup text file: the line that
// follows a line ".Topic <id>" (or, when there is none, ".topic <id>"), up to
// its CR LF or the end of the file; nothing when no such line exists.
std::optional<std::string> popupText(std::string_view file, std::string_view id);

}  // namespace cz::help
