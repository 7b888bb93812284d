// TPen: a pen made once by CREATEPEN and deleted by End or Release.
#include "corvane/pen.h"

#include "object_helpers.h"

namespace cz {
namespace {

using P = TPenData;

// With a device, nWidth holds the width in the device's points (its
// vertical pixels per inch / 72 per unit); the pen keeps the width it was
// made with.
Item TPen_New(const Item& self, const Item& nStyle, const Item& nWidth, const Item& nColor,
              const Item& oDevice) {
  Item style = orDefault(nStyle, 0), width = orDefault(nWidth, 1), colour = orDefault(nColor, 0);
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

Item TPen_End(const Item& self) {
  call("DELETEOBJECT"_f, self[P::hPen]);
  self[P::hPen] = 0;
  return Item();
}

}  // namespace

CZ_CLASS(TPen, HBObject) {
  c.method("New", [](const Item& self, const Item& nStyle, const Item& nWidth, const Item& nColor,
                     const Item& oDevice) { return TPen_New(self, nStyle, nWidth, nColor, oDevice); });
  c.method("Release", [](const Item& self) { return TPen_End(self); });
  c.method("End", [](const Item& self) { return TPen_End(self); });
}

Item TPen::New(const TPenNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nStyle, a.nWidth, a.nColor, a.oDevice);
}

}  // namespace cz
