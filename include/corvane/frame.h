// Calls, sends and code blocks, and the call frames they push.
//
// Every call of a registered function, every message send and every block
// evaluation pushes a Frame: its name, its parameters and the line it was
// called from.  PROCNAME, PROCLINE and the debugger stack functions read them.
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "corvane/item.h"

namespace cz {

enum class FrameKind : std::uint8_t { Function, Method, Block };

namespace detail {
inline Frame* topFrame = nullptr;
inline std::uint32_t lastFrameSerial = 0;
inline constinit const Item nilItem;
}  // namespace detail

class Frame {
 public:
  Frame(FrameKind kind, const Symbol* sym, const Class* cls, const Item& self, Item* params,
        int pcount, unsigned line, const char* file = nullptr)
      : kind_(kind),
        serial_(++detail::lastFrameSerial),
        sym_(sym),
        cls_(cls),
        self_(self),
        params_(params),
        pcount_(pcount),
        line_(line),
        file_(file),
        prev_(detail::topFrame) {
    detail::topFrame = this;
  }
  // A function's or a block's frame: no receiver, its NIL known where the
  // frame is built rather than read from a shared one.
  Frame(FrameKind kind, const Symbol* sym, Item* params, int pcount, unsigned line,
        const char* file = nullptr)
      : Frame(kind, sym, nullptr, Item(), params, pcount, line, file) {}
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  ~Frame() { detail::topFrame = prev_; }

  // Parameters, 1-based.  PCOUNT is the number passed, NIL ones included;
  // a parameter beyond it reads as NIL.  Reading follows a by-reference
  // parameter to the caller's variable.
  int pcount() const { return pcount_; }
  const Item& operator[](int n) const {
    return unsigned(n) - 1u < unsigned(pcount_) ? params_[n - 1].deref() : detail::nilItem;
  }
  const Item& raw(int n) const {  // as passed: a reference stays a reference
    return unsigned(n) - 1u < unsigned(pcount_) ? params_[n - 1] : detail::nilItem;
  }
  bool isByRef(int n) const;
  // Writes parameter n; a by-reference one writes the caller's variable.
  // False when the caller passed nothing in that position.
  bool store(int n, const Item& value);
  std::span<const Item> params() const { return {params_, std::size_t(pcount_)}; }
  std::span<Item> params() { return {params_, std::size_t(pcount_)}; }

  const Item& self() const { return self_; }
  FrameKind kind() const { return kind_; }
  // Numbers frames in the order they were pushed: a frame noted by address
  // and serial is the same call only while both match.
  std::uint32_t serial() const { return serial_; }
  const Symbol* symbol() const { return sym_; }
  const Class* methodClass() const { return cls_; }
  Frame* caller() const { return prev_; }
  unsigned callLine() const { return line_; }  // the caller's line
  // The caller's source file as the compiler named it; null when unknown
  // (a call that came from Windows or from a name held in a string).
  const char* callFile() const { return file_; }
  std::string name() const;  // as PROCNAME shows it

  // For a block frame: the function or method that created the block.
  const Symbol* definerSymbol = nullptr;
  const Class* definerClass = nullptr;

 private:
  FrameKind kind_;
  std::uint32_t serial_;
  const Symbol* sym_;
  const Class* cls_;
  Item self_;
  Item* params_;
  int pcount_;
  unsigned line_;
  const char* file_;
  Frame* prev_;
};

inline Frame* currentFrame() { return detail::topFrame; }
// The frame `level` calls up from `from` (0 is `from` itself); null past the
// bottom of the stack.
Frame* frameAbove(Frame* from, int level);

// Dynamic forms: argv keeps any by-reference arguments as they are.
inline Item callv(Symbol& fn, Item* argv, int argc, unsigned line = 0, const char* file = nullptr);
Item sendv(const Item& receiver, Symbol& msg, Item* argv, int argc, unsigned line = 0,
           const char* file = nullptr);
inline Item evalv(const Item& block, Item* argv, int argc, unsigned line = 0,
                  const char* file = nullptr);
// By name held in a string (__OBJSENDMSG, macro calls).
Item sendByName(const Item& receiver, std::string_view msg, std::span<const Item> args);
Item callByName(std::string_view fn, std::span<const Item> args);

namespace detail {
template <class... A>
auto packArgs(A&&... args) {
  return std::array < Item, sizeof...(A) == 0 ? 1 : sizeof...(A) > {Item(std::forward<A>(args))...};
}
}  // namespace detail

template <class... A>
Item call(Site fn, A&&... args) {
  auto argv = detail::packArgs(std::forward<A>(args)...);
  return callv(fn.sym, argv.data(), int(sizeof...(A)), fn.line, fn.file);
}

template <class... A>
Item Item::send(Site msg, A&&... args) const {
  auto argv = detail::packArgs(std::forward<A>(args)...);
  return sendv(*this, msg.sym, argv.data(), int(sizeof...(A)), msg.line, msg.file);
}

template <class... A>
Item Item::eval(A&&... args) const {
  auto argv = detail::packArgs(std::forward<A>(args)...);
  return evalv(*this, argv.data(), int(sizeof...(A)));
}

namespace detail {
// They raise their errors.
[[gnu::cold]] Item undefinedFunction(Symbol& fn, Item* argv, int argc);
[[gnu::cold]] Item notABlock(const Item& value, Item* argv, int argc);

// What the standard library throws (no memory, a length beyond what a
// container holds, an index out of range ...) becomes a run-time error of
// the call in whose frame it was thrown; the error block's answer is the
// call's result.
[[gnu::cold]] Item libraryException(const Frame& frame, const std::exception& thrown);

template <class Body>
inline Item guarded(const Frame& frame, Body body) {
  try {
    return body();
  } catch (const std::exception& thrown) {
    return libraryException(frame, thrown);
  }
}
}  // namespace detail

inline Item callv(Symbol& fn, Item* argv, int argc, unsigned line, const char* file) {
  if (!fn.fn) return detail::undefinedFunction(fn, argv, argc);
  Frame frame(FrameKind::Function, &fn, argv, argc, line, file);
  return detail::guarded(frame, [&] { return fn.fn(frame); });
}

inline Item evalv(const Item& block, Item* argv, int argc, unsigned line, const char* file) {
  BlockData* b = block.blockData();
  if (!b) return detail::notABlock(block, argv, argc);
  // The block lives while it runs, whoever else lets it go.
  struct Holding {
    BlockData* b;
    ~Holding() { b->release(); }
  } keep{b};
  b->retain();
  Frame frame(FrameKind::Block, nullptr, argv, argc, line, file);
  frame.definerSymbol = b->definerSymbol;
  frame.definerClass = b->definerClass;
  return detail::guarded(frame, [&] { return b->fn(*b, frame); });
}

// A by-reference argument: the callee's store() writes `var`.
inline Item ref(Item& var) { return Item::ref(var); }

// ---------------------------------------------------------------------------
// Code blocks.  A block is a captureless C++ lambda; the values it captures
// are items kept in the block, where the collector sees them.  The lambda's
// first parameters receive the captured items (Item&, writable; a captured
// Var is shared with everyone who holds it), the rest the block's parameters
// by position (const Item& or Item; NIL when not passed), or a Frame& for all
// of them.  A lambda that answers nothing answers NIL.
//
//   Item b = block(with(oWnd), [](Item& oWnd, const Item& nRow) {
//     return oWnd.send("Say"_m, nRow, 1, "Hello");
//   });

template <std::size_t K>
struct Captures {
  std::array<Item, K> items;
};

template <class... C>
Captures<sizeof...(C)> with(C&&... values) {
  return {{Item(std::forward<C>(values))...}};
}

namespace detail {

template <class T>
struct FnTraits : FnTraits<decltype(&T::operator())> {};
template <class C, class R, class... P>
struct FnTraits<R (C::*)(P...) const> {
  using Result = R;
  using Params = std::tuple<P...>;
  static constexpr std::size_t arity = sizeof...(P);
};
template <class R, class... P>
struct FnTraits<R (*)(P...)> {
  using Result = R;
  using Params = std::tuple<P...>;
  static constexpr std::size_t arity = sizeof...(P);
};

// Argument I of a lambda whose first K parameters are bound items.
template <class F, std::size_t K, std::size_t I, class Bound>
decltype(auto) argument(Frame& f, Bound& bound) {
  using P = std::tuple_element_t<I, typename FnTraits<F>::Params>;
  if constexpr (I < K) {
    return bound(I);
  } else if constexpr (std::is_same_v<std::remove_cvref_t<P>, Frame>) {
    return (f);
  } else {
    return f[int(I - K + 1)];
  }
}

template <class F, std::size_t K, class Bound, std::size_t... I>
Item invoke(Frame& f, Bound& bound, std::index_sequence<I...>) {
  static_assert(std::is_empty_v<F>, "give the block's values through with(), not a C++ capture");
  F fn{};
  using R = typename FnTraits<F>::Result;
  if constexpr (std::is_void_v<R>) {
    fn(argument<F, K, I>(f, bound)...);
    return Item();
  } else {
    return Item(fn(argument<F, K, I>(f, bound)...));
  }
}

template <class F, std::size_t K>
Item runBlock(BlockData& b, Frame& f) {
  auto bound = [&b](std::size_t i) -> Item& { return b.captures[i].deref(); };
  return invoke<F, K>(f, bound, std::make_index_sequence<FnTraits<F>::arity>());
}

// A method written as a lambda: its first parameter is Self, the frame's own
// when the lambda only reads it, else a copy.
template <class F>
Item runMethod(Frame& f) {
  constexpr auto params = std::make_index_sequence<FnTraits<F>::arity>();
  using Self = std::tuple_element_t<0, typename FnTraits<F>::Params>;
  if constexpr (std::is_same_v<Self, const Item&>) {
    auto bound = [&f](std::size_t) -> const Item& { return f.self(); };
    return invoke<F, 1>(f, bound, params);
  } else {
    Item self = f.self();
    auto bound = [&self](std::size_t) -> Item& { return self; };
    return invoke<F, 1>(f, bound, params);
  }
}

// A function written as a lambda of its parameters.
struct NoBound {};
template <class F>
Item runFunction(Frame& f) {
  NoBound none;
  return invoke<F, 0>(f, none, std::make_index_sequence<FnTraits<F>::arity>());
}

Item makeBlock(BlockFn fn, Item* captures, std::size_t count);

}  // namespace detail

template <class F>
Item block(F) {
  return detail::makeBlock(&detail::runBlock<F, 0>, nullptr, 0);
}

template <std::size_t K, class F>
Item block(Captures<K> captured, F) {
  return detail::makeBlock(&detail::runBlock<F, K>, captured.items.data(), K);
}

// ---------------------------------------------------------------------------
// Registration of xBase-callable functions, by static initialisers.

struct Registrar {
  Registrar(const char* name, NativeFn fn, bool weak = false) { registerFunction(name, fn, weak); }
};

// CZ_FUNCTION(PROCNAME) { ... f[1] ... } defines and registers PROCNAME.
#define CZ_FUNCTION(NAME)                                           \
  static ::cz::Item cz_fn_##NAME(::cz::Frame& f);                   \
  static const ::cz::Registrar cz_reg_##NAME(#NAME, &cz_fn_##NAME); \
  static ::cz::Item cz_fn_##NAME([[maybe_unused]] ::cz::Frame& f)

// A default that a module of the library replaces by registering NAME.
#define CZ_WEAK_FUNCTION(NAME)                                            \
  static ::cz::Item cz_fn_##NAME(::cz::Frame& f);                         \
  static const ::cz::Registrar cz_reg_##NAME(#NAME, &cz_fn_##NAME, true); \
  static ::cz::Item cz_fn_##NAME([[maybe_unused]] ::cz::Frame& f)

}  // namespace cz
