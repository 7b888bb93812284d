#include "persist_support.h"

Item& lastClick() {
  static Item args;
  return args;
}

CZ_CLASS(TMyForm, TWindow) {
  c.classData("lRegistered", false);
  c.method("MyClick", [](const Item&, const Item& a, const Item& b, const Item& c) {
    lastClick() = Item::array({a, b, c});
  });
}

namespace persist_test {

std::string n2(std::size_t n) { return {char(n & 0xFF), char(n >> 8 & 0xFF)}; }

std::string value(char type, const std::string& content) {
  return std::string(1, type) + n2(content.size()) + content;
}

std::string entries(std::initializer_list<std::pair<std::string, std::string>> list) {
  std::string s = n2(list.size());
  for (const auto& [name, record] : list) s += n2(name.size()) + name + record;
  return s;
}

std::string object(const std::string& cls, const std::string& entriesPart) {
  std::string body = n2(cls.size()) + cls + entriesPart;
  return "O" + n2(body.size()) + body;
}

std::string array(std::initializer_list<std::string> elements) {
  std::string body = n2(elements.size());
  for (const std::string& e : elements) body += e;
  return "A" + n2(body.size()) + body;
}

std::string entriesOf(const std::string& record) {
  std::size_t nameLength = std::uint8_t(record[3]) | std::uint8_t(record[4]) << 8;
  return record.substr(5 + nameLength);
}

bool sameItems(const Item& a, const Item& b) {
  if (std::string_view(a.valType()) != b.valType()) return false;
  switch (a.type()) {
    case Type::Nil: return true;
    case Type::Logical: return a.log() == b.log();
    case Type::Integer:
    case Type::Double: return a.num() == b.num();
    case Type::String: return a.sv() == b.sv();
    case Type::Date: return a.julian() == b.julian();
    case Type::Array:
      if (a.len() != b.len()) return false;
      for (std::size_t i = 1; i <= a.len(); ++i)
        if (!sameItems(a[i], b[i])) return false;
      return true;
    default: return a.sameAs(b);
  }
}

}  // namespace persist_test
