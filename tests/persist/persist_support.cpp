/*
 * Builds record bytes by hand, independently of the library's own writer, so tests can state exact
 * layouts and make broken records. The builders nest: value(), object() and array() give tagged
 * records, which entries() and array() take as contents. lastClick() carries the arguments of
 * TMyForm's MyClick back to the test.
 */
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

// Low byte first: 40000 is 0x9C40 and gives 40 9C. Bits above the sixteenth are dropped.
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

// Skips tag, length and class name: for TFONT the entries start at 5 + 5 = 10.
std::string entriesOf(const std::string& record) {
  std::size_t nameLength = std::uint8_t(record[3]) | std::uint8_t(record[4]) << 8;
  return record.substr(5 + nameLength);
}

std::string describe(const Item& v) {
  std::string type = v.valType();
  if (v.isArray()) {
    std::string text = "{";
    for (std::size_t i = 1; i <= v.len(); ++i) text += (i > 1 ? ", " : "") + describe(v[i]);
    return text + "}";
  }
  if (v.isDate()) return "D:" + std::to_string(v.julian());
  if (v.isNumeric()) return "N:" + std::to_string(v.num());
  if (v.isString()) return "C:" + v.str();
  if (v.isLogical()) return v.log() ? "L:T" : "L:F";
  return type;
}

}  // namespace persist_test
