/*
 * Builds classes at run time and answers questions about them by name, handle or ancestry.
 * ClassBuilder::build copies the parent's tables into the new class, appends its own DATA with a
 * getter and a setter for each, then runs the define callback, which may replace what was
 * inherited. An instance is an array tagged with its class, holding one item per DATA in table
 * order. Method lookups are remembered on the message symbol, so adding a method has to clear that
 * memory. Operators are ordinary methods under reserved message names.
 */
#include "corvane/classes.h"
#include "corvane/text.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace cz {
namespace {

// A class's handle is its position here plus one, so entries must not be removed or reordered. As
// a function-local static the list exists from its first use, even when a class is built during
// static initialization.
std::deque<Class*>& registry() {
  static std::deque<Class*> classes;
  return classes;
}

// Drops empty parts and trims spaces and newlines, but not tabs: "a, b,, c" gives three names.
std::vector<std::string> splitNames(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string_view part = list.substr(0, comma);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\n')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\n')) part.remove_suffix(1);
    if (!part.empty()) names.emplace_back(part);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

// Callers rely on this not returning: classData, for one, dereferences the method pointer right
// after the check that leads here.
[[noreturn]] void badDefinition(const std::string& cls, const char* what) {
  std::fprintf(stderr, "class %s: %s\n", cls.c_str(), what);
  std::abort();
}

// The argument may be an object, a class name or a class handle; null when it leads to no class.
Class* classOfArgument(const Item& x) {
  if (Class* c = x.classOf()) return c;
  if (x.isString()) return findClass(x.sv());
  if (x.isNumeric()) return classByHandle(x.ni());
  return nullptr;
}

Method makeMethod(MethodKind kind, NativeFn fn = nullptr, int index = 0) {
  Method m;
  m.kind = kind;
  m.fn = fn;
  m.index = index;
  return m;
}

}  // namespace

// Items follow the order of dataInit_, so DATA number n lies at items[n - 1], which is how the
// accessors find it.
Item Class::instance() const {
  auto* a = new ArrayData;
  a->cls = const_cast<Class*>(this);
  a->items.reserve(dataInit_.size());
  // Each instance gets its own copy of an array initial value.
  for (const Item& init : dataInit_) a->items.push_back(clone(init));
  return Item::fromArray(a);
}

// The symbol remembers one class and its result, and a miss is remembered too, as null. The
// members written here are changed through a const Symbol.
const Method* Class::lookUp(const Symbol& msg) const {
  auto it = methods_.find(&msg);
  msg.lookupClass = this;
  msg.lookupMethod = it == methods_.end() ? nullptr : &it->second;
  return msg.lookupMethod;
}

bool Class::derivesFrom(const Class& other) const {
  for (const Class* c = this; c; c = c->parent_)
    if (c == &other) return true;
  return false;
}

// Answers the shared variable itself, so assigning to the result changes it for every class that
// inherited the accessors.
Item& Class::classData(std::string_view name) const {
  const Method* m = find(intern(name));
  if (!m || m->kind != MethodKind::ClassDataGet) badDefinition(name_, "no such class data");
  return m->classVar->value;
}

// Searches from the end so that a class's own DATA is found before an inherited one of the same
// name: with a, b, A the answer for "a" is 3. The result is 1-based, and 0 means not found.
int Class::dataIndex(std::string_view name) const {
  std::string wanted = upperCase(name);
  for (std::size_t i = dataNames_.size(); i-- > 0;)
    if (upperCase(dataNames_[i]) == wanted) return int(i + 1);
  return 0;
}

// build() interns every class name, so a name without a symbol cannot belong to a class. If two
// classes share a name, the one built first is found.
Class* findClass(std::string_view name) {
  Symbol* sym = findSymbol(name);
  if (!sym) return nullptr;
  for (Class* c : registry())
    if (c->name() == sym->name) return c;
  return nullptr;
}

bool isKindOf(const Item& obj, const Class& cls) {
  const Class* own = obj.classOf();
  return own && own->derivesFrom(cls);
}

bool isKindOf(const Item& obj, std::string_view className) {
  const Class* other = obj.isObject() ? findClass(className) : nullptr;
  return other && isKindOf(obj, *other);
}

Class* classByHandle(int handle) {
  auto& r = registry();
  return handle >= 1 && std::size_t(handle) <= r.size() ? r[handle - 1] : nullptr;
}

// Calling parentFn first means the parent is registered before the child. The parent's tables are
// copied, not referred to: inherited DATA keep their indices (after a parent with three, the
// child's first is number 4), and methods added to the parent later do not reach the child.
Class& ClassBuilder::build(const char* name, ParentFn parentFn, const char* dataNames, int ownData,
                           DefineFn define) {
  auto* c = new Class;
  c->name_ = intern(name).name;
  if (parentFn) {
    const Class& p = parentFn();
    c->parent_ = &p;
    c->dataNames_ = p.dataNames_;
    c->dataInit_ = p.dataInit_;
    c->methods_ = p.methods_;
    c->errorHandler_ = p.errorHandler_;
  }
  std::vector<std::string> own = splitNames(dataNames);
  if (int(own.size()) != ownData) badDefinition(c->name_, "DATA list and indices differ");
  registry().push_back(c);
  c->handle_ = int(registry().size());

  ClassBuilder b(c);
  for (const std::string& d : own) {
    c->dataNames_.push_back(d);
    c->dataInit_.emplace_back();
    Method get = makeMethod(MethodKind::DataGet, nullptr, int(c->dataNames_.size()));
    Method set = get;
    set.kind = MethodKind::DataSet;
    b.add(d, get);
    b.add("_" + d, set);
  }
  // Runs last, so its initial values can refer to own and inherited DATA, and its methods replace
  // accessors of the same name.
  if (define) define(b);
  return *c;
}

// The owner is set to the class being defined, while methods copied from a parent keep the parent
// as owner. An existing method under the same symbol is replaced.
ClassBuilder& ClassBuilder::add(std::string_view name, Method m) {
  Symbol& sym = intern(name);
  m.owner = cls_;
  m.symbol = &sym;
  cls_->methods_[&sym] = std::move(m);
  sym.lookupClass = nullptr;  // an earlier lookup may have found no method
  cls_->operations_.push_back(&sym);
  return *this;
}

// Inherited indices are valid too: a child can change a default it inherited, and the parent keeps
// its own because dataInit_ is a copy.
ClassBuilder& ClassBuilder::init(int index, Item value) {
  if (index < 1 || std::size_t(index) > cls_->dataInit_.size())
    badDefinition(cls_->name_, "initial value of an unknown DATA");
  cls_->dataInit_[index - 1] = std::move(value);
  return *this;
}

ClassBuilder& ClassBuilder::logical(std::initializer_list<int> indices) {
  for (int i : indices) init(i, false);
  return *this;
}

ClassBuilder& ClassBuilder::numeric(std::initializer_list<int> indices) {
  for (int i : indices) init(i, 0);
  return *this;
}

// Getter and setter hold the same ClassVar, and so do the copies a subclass takes, so the value is
// shared down the hierarchy until a subclass defines the name again.
ClassBuilder& ClassBuilder::classData(std::string_view name, Item initial) {
  auto var = std::make_shared<ClassVar>();
  var->value = std::move(initial);
  Method get = makeMethod(MethodKind::ClassDataGet);
  get.classVar = var;
  Method set = get;
  set.kind = MethodKind::ClassDataSet;
  add(name, get);
  return add("_" + std::string(name), set);
}

ClassBuilder& ClassBuilder::method(std::string_view name, NativeFn fn) {
  return add(name, makeMethod(MethodKind::Method, fn));
}

ClassBuilder& ClassBuilder::method(std::initializer_list<std::string_view> names, NativeFn fn) {
  for (std::string_view n : names) add(n, makeMethod(MethodKind::Method, fn));
  return *this;
}

ClassBuilder& ClassBuilder::virtual_(std::string_view name) {
  return add(name, makeMethod(MethodKind::Virtual));
}

ClassBuilder& ClassBuilder::op(std::string_view o, NativeFn fn) {
  return add(operatorSymbol(o).name, makeMethod(MethodKind::Method, fn));
}

// No symbol is set here; the handler gets the symbol of the message actually sent when it is run
// for an unknown one.
ClassBuilder& ClassBuilder::errorHandler(NativeFn fn) {
  cls_->errorHandler_ = makeMethod(MethodKind::Method, fn);
  cls_->errorHandler_.owner = cls_;
  return *this;
}

namespace {

struct OperatorName {
  std::string_view text;
  const char* message;
  Operator op;
};

constexpr OperatorName operatorNames[] = {
    {"+", "__OPPLUS", Operator::Plus},
    {"-", "__OPMINUS", Operator::Minus},
    {"*", "__OPMULT", Operator::Mult},
    {"/", "__OPDIVIDE", Operator::Divide},
    {"%", "__OPMOD", Operator::Mod},
    {"^", "__OPPOWER", Operator::Power},
    {"==", "__OPEXACTEQUAL", Operator::ExactEqual},
    {"=", "__OPEQUAL", Operator::Equal},
    {"!=", "__OPNOTEQUAL", Operator::NotEqual},
    {"<>", "__OPNOTEQUAL", Operator::NotEqual},
    {"<", "__OPLESS", Operator::Less},
    {"<=", "__OPLESSEQUAL", Operator::LessEqual},
    {">", "__OPGREATER", Operator::Greater},
    {">=", "__OPGREATEREQUAL", Operator::GreaterEqual},
    {"$", "__OPINSTRING", Operator::InString},
    {"!", "__OPNOT", Operator::Not},
    {"[]", "__OPARRAYINDEX", Operator::ArrayIndex},
};

}  // namespace

// The table is filled once, on the first call, and indexed by the enum value, so ArrayIndex must
// remain the highest Operator.
Symbol& operatorSymbol(Operator op) {
  static Symbol* const* symbols = [] {
    static Symbol* table[std::size_t(Operator::ArrayIndex) + 1];
    for (const OperatorName& n : operatorNames) table[std::size_t(n.op)] = &intern(n.message);
    return table;
  }();
  return *symbols[std::size_t(op)];
}

Symbol& operatorSymbol(std::string_view op) {
  for (const OperatorName& n : operatorNames)
    if (n.text == op) return operatorSymbol(n.op);
  std::fprintf(stderr, "unknown operator %.*s\n", int(op.size()), op.data());
  std::abort();
}

Class& HBObjectClass() {
  static Class& cls = ClassBuilder::build("HBObject", nullptr, "", 0, [](ClassBuilder& c) {
    c.method("ClassName", [](const Item& self) { return self.className(); });
    c.method("ClassH", [](const Item& self) { return self.classOf()->handle(); });
    c.method({"IsDerivedFrom", "IsKindOf"}, [](const Item& self, const Item& x) {
      Class* other = classOfArgument(x);
      return other != nullptr && isKindOf(self, *other);
    });
  });
  return cls;
}

}  // namespace cz
