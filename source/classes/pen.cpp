// TPen: a pen made once by CREATEPEN and deleted by End or Release.
#include "corvane/pen.h"

#include "object_helpers.h"

namespace cz {
namespace {

using P = TPenData;

// With a device, nWidth holds the width in the device's points (its
// vertical pixels per inch / 72 per unit); the pen keeps the width it was
// made with.
Item TPen_New(Frame& f) {
  const Item& self = f.self();
  const Item& oDevice = f[4];
  Item style = orDefault(f[1], 0), width = orDefault(f[2], 1), colour = orDefault(f[3], 0);
  self[P::hPen] = call("CREATEPEN"_f, style, width, colour);
  self[P::nStyle] = style;
  self[P::nWidth] = width;
  self[P::nColor] = colour;
  if (isSet(oDevice)) {
    self[P::nWidth] = oDevice.send("nLogPixelY"_m) / 72 * width;
    self[P::oDevice] = oDevice;
  }
  return self;
}

Item TPen_End(Frame& f) {
  const Item& self = f.self();
  call("DELETEOBJECT"_f, self[P::hPen]);
  self[P::hPen] = 0;
  return Item();
}

}  // namespace

CZ_CLASS(TPen, HBObject) {
  c.method("New", TPen_New);
  c.method("Release", TPen_End);
  c.method("End", TPen_End);
}

Item TPen::New(const TPenNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nStyle, a.nWidth, a.nColor, a.oDevice);
}

}  // namespace cz
