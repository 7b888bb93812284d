// Every registered function called with random argument counts and types:
// NIL, numbers at the edges, texts with zero bytes, empty and long ones,
// arrays, blocks, objects (library windows and fonts never created among
// them) and window handles that are 0, live, stale or of the wrong kind.  Each call runs in a
// guarded frame: an error raised through the error block is a pass; a crash or a call that does not
// come back within the watchdog's time ends the run with the function and its arguments.  Modal
// boxes are answered with Cancel.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "corvane/runtime.h"
#include "gui_test.h"

namespace cz {
namespace {

// Functions whose job rules out a random call, each with the reason.
const std::map<std::string, const char*> skipped = {
    {"QUIT", "ends the process"},
    {"__QUIT", "ends the process"},
    {"WINLOGOFF", "logs off or shuts Windows down"},
    {"WINRUN", "runs the message loop until the main window closes"},
    {"WAITMESSAGE", "blocks until a message arrives"},
    {"SLEEPMS", "sleeps as long as it is asked"},
    {"WAITSECONDS", "keeps the processor busy as long as it is asked"},
    {"MSGWAIT", "shows its window as long as it is asked"},
    {"STOPUNTIL", "handles messages until a condition holds, which a random one never does"},
    {"RUNANDWAIT", "waits for the program it starts to end"},
    // WinHelpA starts winhlp32, another program, whose error boxes on a random file keep the
    // request waiting: no answerer in this process reaches them.
    {"SPWINHELP", "hands the request to WinHelp, another program"},
    {"SPWINHELPC", "hands the request to WinHelp, another program"},
    {"WINHELP", "hands the request to WinHelp, another program"},
    {"SETHELPWINPOS", "hands the request to WinHelp, another program"},
    {"TYPEKEYS", "types as a person would, a key at a time, into whatever has the focus"},
    // These call the code at an address they are given, or install it as a
    // window procedure: a random address is a jump into nowhere by design.
    {"CALLWINDOWPROC", "calls the procedure at the address given"},
    {"SETWINDOWLONG", "installs a window procedure at the address given"},
    {"SETCLASSLONG", "installs a class procedure at the address given"},
    {"XCHANGEPROC", "installs a window procedure at the address given"},
    {"RESTPROC", "installs a window procedure at the address given"},
    {"CZCALLDLL", "calls the function at the address given"},
    {"THUNKCALLDLL", "calls the function at the address given"},
    {"DRAWSTATE", "calls the drawing function or reads the text at the address given"},
    // Any message to any window with a text as lParam: a message that carries a structure
    // (WM_CREATE to a static control, say) makes the receiver read the text as one.
    {"SENDWIDESTRINGMESSAGE", "sends the message given with a text where it may want a structure"},
};

// The fixed seed, so that runs repeat; CORVANE_SWEEP_SEED tries another.
std::uint32_t sweepSeed() {
  const char* other = std::getenv("CORVANE_SWEEP_SEED");
  return other ? std::uint32_t(std::strtoul(other, nullptr, 10)) : 20261226u;
}
constexpr int kCallsPerFunction = 24;
constexpr DWORD kWatchdogMs = 10000;

// What is running now, for the crash filter and the watchdog.
struct Current {
  std::atomic<DWORD> startedAt{0};  // 0 between calls
  std::string what;
} current;

[[noreturn]] void endRun(const char* why) {
  std::fprintf(stderr, "native sweep: %s in %s\n", why, current.what.c_str());
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
  std::abort();
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* e) {
  char why[64];
  std::snprintf(why, sizeof why, "crash 0x%08lx", e->ExceptionRecord->ExceptionCode);
  endRun(why);
}

std::string shown(const Item& v) {
  if (v.isString()) {
    std::string s = v.len() > 12 ? v.str().substr(0, 12) + "..." : v.str();
    for (char& c : s)
      if (c < ' ') c = '?';
    return "\"" + s + "\"(" + std::to_string(v.len()) + ")";
  }
  if (v.isNumeric()) return std::to_string(v.num());
  if (v.isLogical()) return v.log() ? ".T." : ".F.";
  return v.valType();
}

class Sweep {
 public:
  explicit Sweep(std::uint32_t seed) : random_(seed) {
    live_ = newWindow();
    stale_ = newWindow();
    DestroyWindow(stale_);
  }
  ~Sweep() {
    if (IsWindow(live_)) DestroyWindow(live_);
  }

  // A value of any kind for one argument position.
  Item argument() {
    switch (random_() % 24) {
      case 0: return Item();
      case 1: return true;
      case 2: return 0;
      case 3: return -1;
      case 4: return 1;
      case 5: return 2147483647;
      case 6: return std::int64_t(4294967295u);
      case 7: return 1e300;
      case 8: return -1e300;
      case 9: return std::int64_t(random_() % 2000);
      case 10: return "";
      case 11: return std::string("a\0b\0", 4);
      case 12: return std::string(70000, 'x');
      case 13: return "sweep.txt";
      case 14: return Item::array({1, "a", Item()});
      case 15: return Item::array();
      case 16: return block([](const Item& x) { return x; });
      case 17: return errorNew();
      case 18:
        if (!IsWindow(live_)) live_ = newWindow();
        return std::int64_t(reinterpret_cast<std::intptr_t>(live_));
      case 19: return std::int64_t(reinterpret_cast<std::intptr_t>(stale_));
      case 20: return std::int64_t(reinterpret_cast<std::intptr_t>(GetStockObject(WHITE_BRUSH)));
      case 21: return callByName("TWINDOW", {});  // an object of the library, never created
      case 22: return callByName("TFONT", {});
      default: return Item::date(2460000);
    }
  }

  void call(Symbol& fn) {
    std::vector<Item> values(random_() % 6), args(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i] = argument();
      // Some are passed by reference, as @var, for natives that write them.
      args[i] = random_() % 4 == 0 ? Item::ref(values[i]) : values[i];
    }
    current.what = fn.name + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
      current.what += (i ? ", " : "") + std::string(args[i].isByRef() ? "@" : "") + shown(args[i]);
    current.what += ")";
    // CORVANE_SWEEP_TRACE names each call before it runs: a crash that
    // takes Wine itself down leaves no other trace.
    static const bool trace = std::getenv("CORVANE_SWEEP_TRACE") != nullptr;
    if (trace) std::fprintf(stderr, "%s\n", current.what.c_str()), std::fflush(stderr);
    installErrorBlock();
    current.startedAt = GetTickCount() | 1;
    try {
      sequence([&] { callv(fn, args.data(), int(args.size())); }, [](const Item&) {});
    } catch (const std::exception& e) {
      escaped_.push_back(current.what + ": " + e.what());
    } catch (...) {
      escaped_.push_back(current.what);
    }
    current.startedAt = 0;
    test::pumpPending();
  }

  const std::vector<std::string>& escaped() const { return escaped_; }

 private:
  static HWND newWindow() {
    return CreateWindowExA(0, "STATIC", "sweep", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  // Every error leaves the call it was raised in; functions may have put
  // another block in place.
  static void installErrorBlock() {
    setErrorBlock(block([](const Item& e) -> Item { breakWith(e); }));
  }

  std::mt19937 random_;
  HWND live_, stale_;
  std::vector<std::string> escaped_;
};

TEST(NativeSweep, EveryFunctionTakesRandomArgumentsWithoutCrashOrHang) {
  const std::uint32_t seed = sweepSeed();
  std::printf("native sweep: seed %u, %d calls a function\n", seed, kCallsPerFunction);
  namespace fs = std::filesystem;
  fs::path home = fs::temp_directory_path() / "corvane-sweep";
  fs::create_directories(home);
  fs::current_path(home);  // files the calls create stay here
  Settings settingsBefore = settings();

  SetDllDirectoryA(FREEIMAGE_DIR);  // the image library's calls reach it
  SetUnhandledExceptionFilter(onCrash);
  test::DialogAnswerer boxes(IDCANCEL);
  std::atomic<bool> done{false};
  std::thread watchdog([&done] {
    while (!done) {
      DWORD started = current.startedAt;
      if (started && std::int32_t(GetTickCount() - started) > std::int32_t(kWatchdogMs))
        endRun("hang");
      Sleep(50);
    }
  });

  int called = 0;
  {
    Sweep sweep(seed);
    for (Symbol* fn : registeredFunctions()) {
      if (skipped.count(fn->name)) continue;
      for (int i = 0; i < kCallsPerFunction; ++i) {
        sweep.call(*fn);
        fs::current_path(home);
        settings() = settingsBefore;
      }
      ++called;
    }
    for (const std::string& e : sweep.escaped()) ADD_FAILURE() << "exception escaped " << e;
  }
  callByName("DBCLOSEALL", {});
  done = true;
  watchdog.join();
  std::printf("native sweep: %d functions called, %zu skipped\n", called, skipped.size());
  EXPECT_GT(called, 100);
}

}  // namespace
}  // namespace cz
