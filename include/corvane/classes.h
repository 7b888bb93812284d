// The class engine: one parent, DATA in declaration order, class data,
// methods, virtual methods, operators, Super calls.
//
// A class reads like its table.  Its DATA are declared once, in order, in a
// header, which gives C++ their compile-time indices:
//
//   CZ_DATA(TWindow, HBObject, hWnd, nOldProc, bInit, ...)
//
// and defined in its module, built on the first call of its class function.
// The body is the class's one list: DATA initial values and class data, then
// every operation in slot order, one line each.  A short method is a lambda
// whose parameters are Self and the method's own, by name; a long one is a
// function of the class's module, named ClassName_Method:
//
//   CZ_CLASS(TBrush, HBObject) {
//     c.init(B::nBmpFormat, 0);
//     c.classData("aBrushes", Item::array());
//     c.method("New", TBrush_New);
//     c.method("Release", [](const Item& self) { return self.send("End"_m); });
//   }
//
// A class whose bodies fill several modules lists those functions with
// CZ_METHOD_FN, which declares them too (see TWindow).
//
// `self[W::hWnd]` then reads and writes the DATA; from outside, the messages
// "hWnd" and "_hWnd" do.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvane/frame.h"

namespace cz {

enum class MethodKind : std::uint8_t {
  Method,
  Virtual,
  DataGet,
  DataSet,
  ClassDataGet,
  ClassDataSet,
};

struct ClassVar {
  Item value;
};

struct Method {
  MethodKind kind = MethodKind::Method;
  NativeFn fn = nullptr;
  int index = 0;                       // DATA number
  std::shared_ptr<ClassVar> classVar;  // class data storage
  const class Class* owner = nullptr;  // the class that declares it
  const Symbol* symbol = nullptr;
};

class Class {
 public:
  const std::string& name() const { return name_; }  // upper case
  const Class* parent() const { return parent_; }
  int handle() const { return handle_; }

  // A new instance with its DATA at their initial values; no constructor.
  Item instance() const;
  // The method for msg, inherited ones included; null when none.
  const Method* find(const Symbol& msg) const {
    return msg.lookupClass == this ? msg.lookupMethod : lookUp(msg);
  }
  bool derivesFrom(const Class& other) const;  // itself or an ancestor
  // The value of a class data the class declares or inherits.
  Item& classData(std::string_view name) const;
  std::size_t dataCount() const { return dataNames_.size(); }
  const std::string& dataName(int index) const { return dataNames_[index - 1]; }
  int dataIndex(std::string_view name) const;  // 0 when none
  // The operations this class declares, in slot order.
  const std::vector<const Symbol*>& operations() const { return operations_; }
  // The method that receives every message the class has no method for (its
  // error handler, inherited like a method); null when none.  It runs under
  // the message that was sent: `f.symbol()` names it.
  const Method* errorHandler() const { return errorHandler_.fn ? &errorHandler_ : nullptr; }

 private:
  friend class ClassBuilder;
  const Method* lookUp(const Symbol& msg) const;  // and remembers the answer
  std::string name_;
  const Class* parent_ = nullptr;
  int handle_ = 0;
  std::vector<std::string> dataNames_;
  std::vector<Item> dataInit_;
  std::unordered_map<const Symbol*, Method> methods_;
  std::vector<const Symbol*> operations_;
  Method errorHandler_;
};

Class* findClass(std::string_view name);
Class* classByHandle(int handle);

// True when obj is an object of the class, or of one derived from it.  By
// name for classes of other modules: false while the class is not defined.
bool isKindOf(const Item& obj, const Class& cls);
bool isKindOf(const Item& obj, std::string_view className);

// Sends msg to self as the ancestor class sees it: `Super` is the parent of
// the class whose method is running, a named ancestor is that class.
Item sendAs(const Class& ancestor, const Item& self, Symbol& msg, Item* argv, int argc,
            unsigned line = 0, const char* file = nullptr);
template <class... A>
Item sendSuper(const Class& cls, const Item& self, Site msg, A&&... args) {
  auto argv = detail::packArgs(std::forward<A>(args)...);
  return sendAs(*cls.parent(), self, msg.sym, argv.data(), int(sizeof...(A)), msg.line, msg.file);
}
template <class... A>
Item sendAncestor(const Class& ancestor, const Item& self, Site msg, A&&... args) {
  auto argv = detail::packArgs(std::forward<A>(args)...);
  return sendAs(ancestor, self, msg.sym, argv.data(), int(sizeof...(A)), msg.line, msg.file);
}

class ClassBuilder {
 public:
  using ParentFn = Class& (*)();
  using DefineFn = void (*)(ClassBuilder&);
  // Builds the class once; `dataNames` is the DATA list of CZ_DATA.
  static Class& build(const char* name, ParentFn parent, const char* dataNames, int ownData,
                      DefineFn define);

  ClassBuilder& init(int index, Item value);                  // DATA initial value
  ClassBuilder& logical(std::initializer_list<int> indices);  // start .F.
  ClassBuilder& numeric(std::initializer_list<int> indices);  // start 0
  // Class data: shared with descendants until one declares the name again.
  ClassBuilder& classData(std::string_view name, Item init = Item());

  ClassBuilder& method(std::string_view name, NativeFn fn);
  // One method under two names (a getter and its `_` setter).
  ClassBuilder& method(std::initializer_list<std::string_view> names, NativeFn fn);
  ClassBuilder& virtual_(std::string_view name);
  // An operator method: "+", "-", "*", "/", "%", "^", "==", "=", "!=", "<",
  // "<=", ">", ">=", "$", "!", "[]".
  ClassBuilder& op(std::string_view op, NativeFn fn);
  // The method for messages the class does not know (see Class::errorHandler).
  ClassBuilder& errorHandler(NativeFn fn);

  // The same, written as lambdas whose first parameter is Self.
  template <class F>
  ClassBuilder& method(std::string_view name, F) {
    return method(name, &detail::runMethod<F>);
  }
  template <class F>
  ClassBuilder& method(std::initializer_list<std::string_view> names, F) {
    return method(names, &detail::runMethod<F>);
  }
  template <class F>
  ClassBuilder& op(std::string_view o, F) {
    return op(o, &detail::runMethod<F>);
  }
  template <class F>
  ClassBuilder& errorHandler(F) {
    return errorHandler(&detail::runMethod<F>);
  }

  Class& cls() { return *cls_; }

 private:
  explicit ClassBuilder(Class* cls) : cls_(cls) {}
  ClassBuilder& add(std::string_view name, Method m);
  Class* cls_;
};

enum class Operator : std::uint8_t {
  Plus,
  Minus,
  Mult,
  Divide,
  Mod,
  Power,
  ExactEqual,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  InString,
  Not,
  ArrayIndex,
};

// The symbol of an operator message ("+" -> __OPPLUS), interned once.
Symbol& operatorSymbol(Operator op);
Symbol& operatorSymbol(std::string_view op);

// The root class of every class.
struct HBObjectData {
  enum : int { end_ = 1 };
  static constexpr const char* names = "";
};
Class& HBObjectClass();

#define CZ_DATA(NAME, PARENT, ...)                                                  \
  struct NAME##Data : PARENT##Data {                                                \
    enum : int { first_ = PARENT##Data::end_ - 1, __VA_OPT__(__VA_ARGS__, ) end_ }; \
    static constexpr const char* names = #__VA_ARGS__;                              \
  };                                                                                \
  ::cz::Class& NAME##Class()

#define CZ_CLASS(NAME, PARENT)                                                                     \
  static void cz_define_##NAME(::cz::ClassBuilder& c);                                             \
  ::cz::Class& NAME##Class() {                                                                     \
    static ::cz::Class& cls = ::cz::ClassBuilder::build(                                           \
        #NAME, &PARENT##Class, NAME##Data::names, int(NAME##Data::end_) - int(PARENT##Data::end_), \
        &cz_define_##NAME);                                                                        \
    return cls;                                                                                    \
  }                                                                                                \
  static ::cz::Item cz_classfn_##NAME(::cz::Frame&) { return NAME##Class().instance(); }           \
  static const ::cz::Registrar cz_reg_class_##NAME(#NAME, &cz_classfn_##NAME);                     \
  static void cz_define_##NAME([[maybe_unused]] ::cz::ClassBuilder& c)

// In the list of a class spread over several modules: a method whose body is
// the function `Item FN(Frame&)`, in namespace cz in any module of the class.
// The line declares FN and registers it under the names given:
//   CZ_METHOD_FN(TWindow_KeyDown, "KeyDown");
//   CZ_METHOD_FN(TWindow_nWidth, {"nWidth", "_nWidth"});
#define CZ_METHOD_FN(FN, ...)    \
  do {                           \
    ::cz::Item FN(::cz::Frame&); \
    c.method(__VA_ARGS__, FN);   \
  } while (false)

}  // namespace cz
