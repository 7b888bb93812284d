// Dialog boxes run by the dialog manager for their TDialog objects: the
// modal and modeless natives, the two dialog procedures that hand each
// message to the object's HandleEvent, and the links that find the object.
#include <string>
#include <utility>
#include <vector>

#include "message_loop.h"
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// A modal dialog's object, bound to its window by the window's first
// message; newest last.  Nested modal loops end in the reverse order of
// their start, so the links behave as a stack of any depth.
struct DialogLink {
  HWND hWnd;
  Item dialog;
};
std::vector<DialogLink> modalLinks;

// The object of the modeless dialog being created, from the creating call
// until it returns.
Item modelessDialog;

Item findDialogObject(HWND hWnd) {
  for (auto it = modalLinks.rbegin(); it != modalLinks.rend(); ++it)
    if (it->hWnd == hWnd) return it->dialog;
  if (!modalLinks.empty() && !modalLinks.back().hWnd) {
    modalLinks.back().hWnd = hWnd;
    return modalLinks.back().dialog;
  }
  return Item();
}

bool answersHandleEvent(const Item& dialog) {
  const Class* cls = dialog.classOf();
  return cls && cls->find("HandleEvent"_m);
}

Item handleEvent(const Item& dialog, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return dialog.send("HandleEvent"_m, Item(std::int32_t(msg)), Item(std::int32_t(wParam)),
                     msg == WM_INITDIALOG ? handleItem(hWnd) : Item(std::int32_t(lParam)));
}

// A modal dialog's handler result: a number as it stands (the brush of a
// colour message, the focus decision of WM_INITDIALOG), .T. as 1.  A handler
// error ends the dialog; the modal call then hands the error on.
INT_PTR CALLBACK dlgProcModal(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
  try {
    Item dialog = findDialogObject(hWnd);
    if (!answersHandleEvent(dialog)) return 0;
    Item answer = handleEvent(dialog, hWnd, msg, wParam, lParam);
    if (answer.isNumeric()) return INT_PTR(std::int32_t(answer.nl()));
    return answer.isLogical() && answer.log() ? 1 : 0;
  } catch (...) {
    holdException(std::current_exception());
    EndDialog(hWnd, 0);
    return 0;
  }
}

// A modeless dialog reaches its object here only while it is being created
// and not yet linked: once linked, the window procedure bridge carries its
// messages, and this procedure, reached as the bridge's previous procedure,
// hands nothing on.
INT_PTR CALLBACK dlgProcModeless(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
  return guardCallback<INT_PTR>(0, [&]() -> INT_PTR {
    if (!answersHandleEvent(modelessDialog)) return 0;
    if (call("OWNDFROMHWND"_f, handleItem(hWnd)).isObject()) return 0;
    Item answer = handleEvent(modelessDialog, hWnd, msg, wParam, lParam);
    return answer.isLogical() && answer.log() ? 1 : 0;
  });
}

// The template name: a text is the resource name, anything else an id.
struct TemplateName {
  std::string text;
  const char* name;
  explicit TemplateName(const Item& v)
      : text(v.isString() ? v.str() : std::string()),
        name(v.isString() ? text.c_str() : MAKEINTRESOURCEA(WORD(v.nl()))) {}
};

// Reads a dialog template within its length, as the dialog manager will:
// the header, then every item it counts.  A template cut short, or
// counting items it does not hold, is refused.
class TemplateCheck {
 public:
  explicit TemplateCheck(std::string_view bytes) : b_(bytes) {}

  bool complete() {
    bool extended = b_.size() >= 4 && word(0) == 1 && word(2) == 0xFFFF;
    std::size_t at = extended ? 8 : 0;  // version, signature, help id
    if (!has(at, 18)) return false;
    std::uint32_t style = dword(extended ? at + 4 : at);
    std::size_t items = word(at + 8);
    at += 18;
    if (!skipNameOrOrdinal(at) || !skipNameOrOrdinal(at) || !skipText(at)) return false;
    if (style & DS_SETFONT) {
      at += extended ? 6 : 2;  // point size (weight, italic, character set)
      if (!skipText(at)) return false;
    }
    for (std::size_t i = 0; i < items; ++i) {
      at = (at + 3) & ~std::size_t(3);
      at += extended ? 24 : 18;  // help id, styles, box, id (4 or 2 bytes)
      if (!skipNameOrOrdinal(at) || !skipNameOrOrdinal(at) || !has(at, 2)) return false;
      at += 2 + word(at);  // creation data, its size first
      if (at > b_.size()) return false;
    }
    return true;
  }

 private:
  bool has(std::size_t at, std::size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  std::uint32_t word(std::size_t at) const {
    return std::uint8_t(b_[at]) | std::uint32_t(std::uint8_t(b_[at + 1])) << 8;
  }
  std::uint32_t dword(std::size_t at) const { return word(at) | word(at + 2) << 16; }
  bool skipText(std::size_t& at) const {
    for (; has(at, 2); at += 2)
      if (word(at) == 0) return at += 2, true;
    return false;
  }
  // 0 (none), 0xFFFF and an ordinal, or a text.
  bool skipNameOrOrdinal(std::size_t& at) const {
    if (!has(at, 2)) return false;
    if (word(at) == 0xFFFF) return has(at, 4) && (at += 4, true);
    return skipText(at);
  }

  std::string_view b_;
};

// The template in a moveable global block for the dialog manager; none for
// an empty template, one of 64 KiB or more, or one cut short.
class TemplateBlock {
 public:
  explicit TemplateBlock(const Item& text) {
    std::string_view bytes = text.isString() ? text.sv() : std::string_view();
    if (bytes.empty() || bytes.size() > 0xFFFF || !TemplateCheck(bytes).complete()) return;
    block_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (block_ && (data_ = static_cast<DLGTEMPLATE*>(GlobalLock(block_))))
      std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(data_));
  }
  ~TemplateBlock() {
    if (data_) GlobalUnlock(block_);
    if (block_) GlobalFree(block_);
  }
  TemplateBlock(const TemplateBlock&) = delete;
  TemplateBlock& operator=(const TemplateBlock&) = delete;

  const DLGTEMPLATE* get() const { return data_; }

 private:
  HGLOBAL block_ = nullptr;
  DLGTEMPLATE* data_ = nullptr;
};

// One modal run: the loop flag set and the object's link pushed for as long
// as the dialog manager runs the dialog, both back however it ends.
class ModalRun {
 public:
  explicit ModalRun(const Item& dialog)
      : loopWas_(setLoopRunning(true)), depth_(modalLinks.size()) {
    modalLinks.push_back({nullptr, dialog});
  }
  ~ModalRun() {
    modalLinks.resize(depth_);
    setLoopRunning(loopWas_);
  }
  ModalRun(const ModalRun&) = delete;
  ModalRun& operator=(const ModalRun&) = delete;

  // The dialog's result in 16 bits; -1 when it could not be created (the
  // dialog manager's -1, or a dialog that never reached its procedure), so
  // that a dialog ended with 65535 is not taken for a failure.
  Item result(INT_PTR answer) const {
    if (answer == -1 || !modalLinks[depth_].hWnd) return -1;
    return Item(std::int64_t(answer & 0xFFFF));
  }

 private:
  bool loopWas_;
  std::size_t depth_;
};

// The object of a modeless dialog, reachable for the span of its creation.
class ModelessCreation {
 public:
  explicit ModelessCreation(const Item& dialog)
      : previous_(std::exchange(modelessDialog, dialog)) {}
  ~ModelessCreation() { modelessDialog = std::move(previous_); }
  ModelessCreation(const ModelessCreation&) = delete;
  ModelessCreation& operator=(const ModelessCreation&) = delete;

 private:
  Item previous_;
};

// A window of this process that the dialog manager runs.
bool ownDialog(HWND hWnd) {
  DWORD process = 0;
  return hWnd && IsWindow(hWnd) && GetWindowThreadProcessId(hWnd, &process) &&
         process == GetCurrentProcessId();
}

}  // namespace

// DIALOGBOX(hInstance, cResName | nResId, hOwner, oDialog) -> the result in
// 16 bits, -1 when no dialog could be made (nor any for an object that
// cannot answer its messages: nothing could end it).
CZ_NATIVE_ENTERS_WINDOWS(DIALOGBOX) {
  if (!answersHandleEvent(f[4])) return -1;
  TemplateName name(f[2]);
  ModalRun run(f[4]);
  return run.result(
      DialogBoxParamA(handle<HINSTANCE>(f[1]), name.name, handle(f[3]), dlgProcModal, 0));
}

// DIALOGBOXINDIRECT(hInstance, cTemplate, hOwner, oDialog): as DIALOGBOX
// from an in-memory template; 0 for an empty one.
CZ_NATIVE_ENTERS_WINDOWS(DIALOGBOXINDIRECT) {
  if (f[2].isString() && f[2].sv().empty()) return 0;
  if (!answersHandleEvent(f[4])) return -1;
  HCURSOR cursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  TemplateBlock block(f[2]);
  SetCursor(cursor);
  if (!block.get()) return -1;
  ModalRun run(f[4]);
  return run.result(
      DialogBoxIndirectParamA(handle<HINSTANCE>(f[1]), block.get(), handle(f[3]), dlgProcModal, 0));
}

// ENDDIALOG(hDlg, nResult): ends the dialog with nResult's low 16 bits.
CZ_NATIVE_ENTERS_WINDOWS(ENDDIALOG) {
  HWND hDlg = handle(f[1]);
  if (ownDialog(hDlg)) EndDialog(hDlg, INT_PTR(f[2].nl() & 0xFFFF));
  return Item();
}

// CREATEDLG(hInstance, cResName | nResId, hOwner, oDialog) -> hDlg or 0.
CZ_NATIVE_ENTERS_WINDOWS(CREATEDLG) {
  if (!answersHandleEvent(f[4])) return 0;
  TemplateName name(f[2]);
  ModelessCreation creation(f[4]);
  return handleItem(
      CreateDialogParamA(handle<HINSTANCE>(f[1]), name.name, handle(f[3]), dlgProcModeless, 0));
}

// CREATEDLGINDIRECT(hInstance, cTemplate, hOwner, oDialog) -> hDlg or 0.
CZ_NATIVE_ENTERS_WINDOWS(CREATEDLGINDIRECT) {
  if (!answersHandleEvent(f[4])) return 0;
  TemplateBlock block(f[2]);
  if (!block.get()) return 0;
  ModelessCreation creation(f[4]);
  return handleItem(CreateDialogIndirectParamA(handle<HINSTANCE>(f[1]), block.get(), handle(f[3]),
                                               dlgProcModeless, 0));
}
