// The library's error block (ERRORSYS) for the life of a test scope.
#pragma once

#include "corvane/runtime.h"

namespace cz::test {

class LibraryErrorSystem {
 public:
  LibraryErrorSystem() : previous_(errorBlock()) { call("ERRORSYS"_f); }
  ~LibraryErrorSystem() { setErrorBlock(previous_); }
  LibraryErrorSystem(const LibraryErrorSystem&) = delete;
  LibraryErrorSystem& operator=(const LibraryErrorSystem&) = delete;

 private:
  Item previous_;
};

}  // namespace cz::test
