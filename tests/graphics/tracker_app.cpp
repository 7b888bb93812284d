// A program whose MAIN makes a brush itself and a font through a function of
// its own, lists the tracker, deletes both and lists it again; it writes the
// handles and MAIN's calling line to "tracker_app.log".
#include <cstdio>

#include "corvane/runtime.h"

using namespace cz;

namespace {
int lineInMain = 0;
}

CZ_FUNCTION(CZTEST_MAKEFONT) {
  return call("CREATEFONT"_f,
              Item::array({-15, 0, 0, 0, 400, false, false, false, 0, 0, 0, 0, 0, "Arial"}));
}

CZ_FUNCTION(MAIN) {
  std::remove("checkres.txt");
  Item brush = call("CREATESOLIDBRUSH"_f, 255);
  lineInMain = __LINE__ + 1;
  Item font = call("CZTEST_MAKEFONT"_f);
  call("CHECKRES"_f);
  call("DELETEOBJECT"_f, brush);
  call("DELETEOBJECT"_f, font);
  call("CHECKRES"_f);
  if (FILE* log = std::fopen("tracker_app.log", "w")) {
    std::fprintf(log, "%ld %ld %d\n", long(brush.nl()), long(font.nl()), lineInMain);
    std::fclose(log);
  }
  return Item();
}
