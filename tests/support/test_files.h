// Files of the tests: a scratch directory and a file's bytes.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace cz::test {

// A file's bytes; "" when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A directory of its own for one test, under the working directory, removed
// afterwards; paths in it are written with backslashes as the library writes
// them.
class Scratch {
 public:
  explicit Scratch(const std::string& name) : dir_(std::filesystem::current_path() / name) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string path(const std::string& rel = "") const {
    std::string p = (dir_ / rel).string();
    std::replace(p.begin(), p.end(), '/', '\\');
    if (!p.empty() && p.back() == '\\') p.pop_back();
    return p;
  }
  void write(const std::string& rel, std::size_t bytes = 1) const {
    std::filesystem::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel, std::ios::binary) << std::string(bytes, 'x');
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace cz::test
