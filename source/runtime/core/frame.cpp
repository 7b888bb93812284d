/*
 * Carries out message sends and calls by name. sendv and sendAs look a message up in a class;
 * runMethod performs what they find, be it native code or access to instance or class data;
 * unknownMessage handles a miss through the class's error handler or an error. Undefined
 * functions, missing methods and standard library exceptions are all raised as substitutable
 * errors, so the error block's answer stands in for the call's result. Frames record who called
 * whom, and blocks take their names from the frame that made them.
 */
#include "corvane/frame.h"

#include <new>
#include <stdexcept>

#include "corvane/classes.h"
#include "corvane/errors.h"

namespace cz {
namespace {

// The receiver, when given, comes first. Arguments passed by reference are entered by their
// current value.
Item argumentArray(const Item* self, const Item* argv, int argc) {
  Item a = Item::array();
  if (self) a.push(*self);
  for (int i = 0; i < argc; ++i) a.push(argv[i].deref());
  return a;
}

// The error of a call that found nothing to run, with its arguments (and
// receiver); the error block's answer is the call's result.
Item callError(int genCode, int subCode, std::string operation, const Item* receiver,
               const Item* argv, int argc) {
  ErrorInfo e;
  e.genCode = genCode;
  e.subCode = subCode;
  e.operation = std::move(operation);
  e.args = argumentArray(receiver, argv, argc);
  e.canSubstitute = true;
  return raiseSubstitute(std::move(e));
}

// A message starting with an underscore is an assignment: _NAME is reported as NAME with subcode
// 1005, a plain message with 1004. The size test leaves a lone "_" as a plain message.
Item noMethod(const Item& receiver, Symbol& msg, Item* argv, int argc) {
  bool assign = msg.name.size() > 1 && msg.name[0] == '_';
  return callError(assign ? EG_NOVARMETHOD : EG_NOMETHOD, assign ? 1005 : 1004,
                   assign ? msg.name.substr(1) : msg.name, &receiver, argv, argc);
}

// What the standard library throws (no memory, a length beyond what a
// container holds, an index out of range ...) becomes a run-time error of
// the call in whose frame it was thrown; the error block's answer is the
// call's result.
}  // namespace

// The three types tested do not derive from one another, so their order is free; other exceptions
// count as argument errors. The operation is the bare symbol where the frame has one, and name(),
// which can include the class, otherwise.
Item detail::libraryException(const Frame& frame, const std::exception& thrown) {
  ErrorInfo e;
  if (dynamic_cast<const std::bad_alloc*>(&thrown))
    e.genCode = EG_MEM;
  else if (dynamic_cast<const std::length_error*>(&thrown))
    e.genCode = EG_STROVERFLOW;
  else if (dynamic_cast<const std::out_of_range*>(&thrown))
    e.genCode = EG_BOUND;
  else
    e.genCode = EG_ARG;
  e.operation = frame.symbol() ? frame.symbol()->name : frame.name();
  e.description = genCodeDescription(e.genCode) + " (" + thrown.what() + ")";
  e.args = argumentArray(nullptr, frame.params().data(), frame.pcount());
  return raiseSubstitute(std::move(e));
}

namespace {

// The frame gets the method's owner, not the receiver's class, so an inherited method runs as part
// of the class that defined it. Data indices are 1-based, hence the - 1.
Item runMethod(const Method& m, const Item& self, Item* argv, int argc, unsigned line,
               const char* file) {
  Frame frame(FrameKind::Method, m.symbol, m.owner, self, argv, argc, line, file);
  switch (m.kind) {
    case MethodKind::Method: return detail::guarded(frame, [&] { return m.fn(frame); });
    case MethodKind::Virtual: return Item();
    case MethodKind::DataGet: return self.arrayData()->items[m.index - 1];
    case MethodKind::DataSet: {
      // The new value is also the answer, so an assignment can be used as an expression. Without
      // an argument an empty Item is stored.
      Item v = argc > 0 ? argv[0].deref() : Item();
      self.arrayData()->items[m.index - 1] = v;
      return v;
    }
    case MethodKind::ClassDataGet: return m.classVar->value;
    case MethodKind::ClassDataSet: {
      Item v = argc > 0 ? argv[0].deref() : Item();
      m.classVar->value = v;
      return v;
    }
  }
  return Item();
}

// A message that the receiver's class has no method for: its error handler
// when it has one, which runs under the message sent; else the no-method
// error.
[[gnu::noinline]] Item unknownMessage(const Class* cls, const Item& receiver, Symbol& msg,
                                      Item* argv, int argc, unsigned line, const char* file) {
  if (const Method* handler = cls ? cls->errorHandler() : nullptr) {
    // A copy, because the handler belongs to the class and serves many messages; setting the
    // symbol on the original would change it for later sends.
    Method m = *handler;
    m.symbol = &msg;
    return runMethod(m, receiver, argv, argc, line, file);
  }
  return noMethod(receiver, msg, argv, argc);
}

}  // namespace

Item detail::undefinedFunction(Symbol& fn, Item* argv, int argc) {
  return callError(EG_NOFUNC, 1001, fn.name, nullptr, argv, argc);
}

Item detail::notABlock(const Item& value, Item* argv, int argc) {
  return callError(EG_NOMETHOD, 1004, "EVAL", &value, argv, argc);
}

bool Frame::isByRef(int n) const { return n >= 1 && n <= pcount_ && params_[n - 1].isByRef(); }

// Writes through deref(), so a parameter passed by reference changes the caller's variable. False
// when argument n was not passed.
bool Frame::store(int n, const Item& value) {
  if (n < 1 || n > pcount_) return false;
  params_[n - 1].deref() = value;
  return true;
}

// Gives NAME for a function, CLASS:NAME for a method and the definer's name with "(b)" in front
// for a block.
std::string Frame::name() const {
  auto described = [](const Symbol* sym, const Class* cls) {
    std::string n = sym ? sym->name : std::string();
    return cls ? cls->name() + ":" + n : n;
  };
  if (kind_ == FrameKind::Block) return "(b)" + described(definerSymbol, definerClass);
  return described(sym_, kind_ == FrameKind::Method ? cls_ : nullptr);
}

// Level 0 is `from` itself; null when the chain of callers is shorter than `level`.
Frame* frameAbove(Frame* from, int level) {
  for (; from && level > 0; --level) from = from->caller();
  return from;
}

// Plain methods are run here directly and the other kinds through runMethod. EVAL on a block is
// recognised only when the value has no class; comparing symbol addresses is enough because equal
// names are interned to one symbol.
Item sendv(const Item& receiver, Symbol& msg, Item* argv, int argc, unsigned line,
           const char* file) {
  const Item& r = receiver.deref();
  Class* cls = r.classOf();
  if (cls) {
    if (const Method* m = cls->find(msg)) {
      if (m->kind != MethodKind::Method) return runMethod(*m, r, argv, argc, line, file);
      Frame frame(FrameKind::Method, m->symbol, m->owner, r, argv, argc, line, file);
      return detail::guarded(frame, [&] { return m->fn(frame); });
    }
  } else if (&msg == &"EVAL"_m && r.isBlock()) {
    return evalv(r, argv, argc, line, file);
  }
  return unknownMessage(cls, r, msg, argv, argc, line, file);
}

// The lookup starts at `ancestor` while self stays the receiver, so an override in the object's
// own class is bypassed. A miss also goes to the ancestor's error handler.
Item sendAs(const Class& ancestor, const Item& self, Symbol& msg, Item* argv, int argc,
            unsigned line, const char* file) {
  if (const Method* m = ancestor.find(msg))
    return runMethod(*m, self.deref(), argv, argc, line, file);
  return unknownMessage(&ancestor, self.deref(), msg, argv, argc, line, file);
}

Item sendByName(const Item& receiver, std::string_view msg, std::span<const Item> args) {
  // Copied because sendv takes a writable argument array and the callee may store into its
  // parameters, while `args` is const.
  std::vector<Item> argv(args.begin(), args.end());
  return sendv(receiver, intern(msg), argv.data(), int(argv.size()));
}

Item callByName(std::string_view fn, std::span<const Item> args) {
  std::vector<Item> argv(args.begin(), args.end());
  return callv(intern(fn), argv.data(), int(argv.size()));
}

namespace detail {

Item makeBlock(BlockFn fn, Item* captures, std::size_t count) {
  auto* b = new BlockData;
  b->fn = fn;
  b->captures.assign(captures, captures + count);
  // A block is named after the function or method that made it.
  if (Frame* f = detail::topFrame) {
    // A block made inside another block takes over that block's definer, so nested blocks are
    // named after the enclosing function or method and not after each other. Made with no frame
    // active, a block keeps its default definer.
    if (f->kind() == FrameKind::Block) {
      b->definerSymbol = f->definerSymbol;
      b->definerClass = f->definerClass;
    } else {
      b->definerSymbol = f->symbol();
      b->definerClass = f->kind() == FrameKind::Method ? f->methodClass() : nullptr;
    }
  }
  return Item::fromBlock(b);
}

}  // namespace detail
}  // namespace cz
