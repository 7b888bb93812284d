/*
 * Hands every caller the same Settings object, built on the first call.
 */
#include "corvane/settings.h"

namespace cz {

Settings& settings() {
  static Settings s;
  return s;
}

}  // namespace cz
