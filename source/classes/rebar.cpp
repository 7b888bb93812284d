// TReBar: the common controls' rebar docked at the top of its parent, whose
// bands hold other controls, such as a tool bar.
#include "corvane/bars.h"
#include "corvane/messages.h"
#include "object_helpers.h"

#include <commctrl.h>

using namespace cz;
using W = TWindowData;
using C = TControlData;

namespace cz {

Item TReBar_New(Frame& f);

CZ_CLASS(TReBar, TControl) {
  c.method("New", TReBar_New);
  // A tool bar's commands are left to the rebar's own procedure, which hands
  // them to the rebar's parent.
  c.method("Command", [](const Item& self, const Item& nWParam, const Item& nLParam) {
    if (hasHandle(nLParam) && call("GETCLASSNAME"_f, nLParam).str() == TOOLBARCLASSNAMEA)
      return Item();
    return sendSuper(TReBarClass(), self, "Command"_m, nWParam, nLParam);
  });
  c.method("InsertBand", [](const Item& self, const Item& oControl, const Item& cText) {
    return call("RBINSERTBAND"_f, self[W::hWnd], oControl[W::hWnd], cText);
  });
  c.virtual_("MouseMove");
}

Item TReBar::New(const Item& oWnd, const Class& cls) { return cls.instance().send("New"_m, oWnd); }

// New(oWnd)
Item TReBar_New(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[1]) ? f[1] : call("GETWNDDEFAULT"_f);
  self[W::oWnd] = oWnd;
  self[W::nId] = self.send("GetNewId"_m);
  self[W::nStyle] =
      std::int64_t(WS_CHILD | WS_VISIBLE | RBS_VARHEIGHT | RBS_BANDBORDERS | RBS_VERTICALGRIPPER |
                   WS_CLIPCHILDREN | CCS_NOPARENTALIGN | CCS_NOMOVEY);
  self[C::lDrag] = false;
  if (oWnd.isObject()) oWnd[W::oTop] = self;
  call("INITCOMMONCONTROLSEX"_f, ICC_COOL_CLASSES);
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m, REBARCLASSNAMEA);
    call("SETREBARINFO"_f, self[W::hWnd]);
    oWnd.send("AddControl"_m, self);
    self.send("_nWidth"_m, oWnd.send("nWidth"_m));
  } else if (oWnd.isObject()) {
    oWnd.send("DefControl"_m, self);
  }
  return self;
}

}  // namespace cz
