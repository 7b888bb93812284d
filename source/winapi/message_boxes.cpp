// System message boxes with a fixed caption and icon, owned by the active
// window, the About box, beeps, and the conversion of any value to the text
// they show (VALTOCHAR).
#include <windows.h>

#include <cstdio>
#include <string>

#include "corvane/dates.h"
#include "corvane/runtime.h"
#include "native.h"

namespace cz::win {
namespace {

std::string valToChar(const Item& v) {
  switch (v.type()) {
    case Type::Nil: return "nil";
    case Type::Integer: return std::to_string(v.i64());
    case Type::Double: {
      char text[400];
      std::snprintf(text, sizeof text, "%f", v.num());
      return text;
    }
    case Type::Date: return dtoc(v.julian());
    case Type::Logical: return v.log() ? ".T." : ".F.";
    case Type::String: return v.str();
    case Type::Array: return "Array";
    case Type::Object: return "Object";
    default: return "ValtoChar not suported type yet";
  }
}

// The text is the first argument; the caption is the second only when
// exactly two are passed.
struct BoxTexts {
  std::string text;
  std::string caption;
};

BoxTexts boxTexts(const Frame& f, const char* defaultCaption) {
  return {f.pcount() >= 1 ? valToChar(f[1]) : std::string(),
          f.pcount() == 2 ? valToChar(f[2]) : std::string(defaultCaption)};
}

int showBox(const Frame& f, const char* defaultCaption, UINT flags) {
  BoxTexts t = boxTexts(f, defaultCaption);
  return MessageBoxA(GetActiveWindow(), t.text.c_str(), t.caption.c_str(), flags);
}

void shellAbout(HWND owner, const std::string& app, const std::string& other, HICON icon) {
  ShellAboutA(owner, app.c_str(), other.c_str(), icon);
}

}  // namespace

CZ_FUNCTION(VALTOCHAR) { return valToChar(f[1]); }

CZ_NATIVE_ENTERS_WINDOWS(MSGINFO) {
  showBox(f, "Information", MB_ICONINFORMATION);
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(MSGALERT) {
  showBox(f, "Alert", MB_ICONWARNING);
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(MSGALERTBOX) {
  showBox(f, "Alert", MB_ICONWARNING);
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(MSGSTOP) {
  showBox(f, "Stop", MB_ICONERROR);
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(MSGYESNO) {
  return showBox(f, "Select an option", MB_ICONQUESTION | MB_YESNO) == IDYES;
}

CZ_NATIVE_ENTERS_WINDOWS(MSGYESNODEFAULTNO) {
  return showBox(f, "Select an option", MB_DEFBUTTON2 | MB_ICONQUESTION | MB_YESNO) == IDYES;
}

CZ_NATIVE_ENTERS_WINDOWS(MSGRETRYCANCELBOX) {
  return showBox(f, "Select an option", MB_ICONQUESTION | MB_RETRYCANCEL) == IDRETRY;
}

// MSGABOUT([xApp], [xOther]): the other text is the second argument only
// when exactly two are passed.
CZ_NATIVE_ENTERS_WINDOWS(MSGABOUT) {
  BoxTexts t = boxTexts(f, "About");
  shellAbout(GetActiveWindow(), t.text, t.caption, nullptr);
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(SHELLABOUT) {
  shellAbout(GetActiveWindow(), f[1].str(), f[2].str(), handle<HICON>(f[3]));
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(MESSAGEBOX) {
  return MessageBoxA(handle(f[1]), f[2].c_str(), f[3].c_str(), UINT(f[4].nl()));
}

CZ_FUNCTION(MSGBEEP) {
  MessageBeep(0);
  return Item();
}

CZ_FUNCTION(MESSAGEBEEP) {
  MessageBeep(UINT(f[1].nl()));
  return Item();
}

}  // namespace cz::win
