// Installs an error block for the life of a test scope: it records every
// Error object it receives and answers what the test chose.
#pragma once

#include <vector>

#include "corvane/runtime.h"

namespace cz::test {

class ErrorCapture {
 public:
  explicit ErrorCapture(Item answer = Item()) {
    state() = Item::array({Item::array(), answer});
    previous_ = setErrorBlock(block([](const Item& e) -> Item {
      state()[1].push(e);
      return state()[2];
    }));
  }
  ~ErrorCapture() {
    setErrorBlock(previous_);
    state() = Item();
  }

  std::size_t count() const { return state()[1].len(); }
  Item error(std::size_t n = 1) const { return state()[1][n]; }
  void answer(Item v) { state()[2] = v; }

 private:
  static Item& state() {
    static Item s;
    return s;
  }
  Item previous_;
};

}  // namespace cz::test
