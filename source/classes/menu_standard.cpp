// TMenu's ready-made pull-downs, added to the level that the builder has
// open: the MDI window menu, the help, edit and file menus.  Their items act
// on the window of the menu they were added through, read when they run.
#include "corvane/clipboard.h"
#include "corvane/menu.h"
#include "object_helpers.h"

namespace cz {
namespace {

using M = TMenuData;

enum : int { kCtrl = 8, kAlt = 16, kBitmapResource = 2 };

// One row of a standard menu; a row without a prompt is a separator.
struct StandardItem {
  const char* prompt = nullptr;
  const char* message = "";
  Item action;                     // NIL: the item does nothing
  const char* resource = nullptr;  // the bitmap shown when the resource module has it
  Item when;                       // NIL: always enabled
  int vkState = 0, vKey = 0;
};

const StandardItem kSeparator{};

// A block sending the message (with the argument when it is set) to the
// menu's window.
Item windowAction(const Item& menu, const char* message, Item argument = Item()) {
  return block(with(menu, message, argument), [](Item& menu, Item& message, Item& argument) {
    Site msg(intern(message.sv()));
    const Item& wnd = menu[M::oWnd];
    return isSet(argument) ? wnd.send(msg, argument) : wnd.send(msg);
  });
}

// The number of children of the MDI frame that shows the menu; 0 while the
// menu has no window or the window no client.
std::size_t mdiChildren(const Item& menu) {
  const Item& wnd = menu[M::oWnd];
  if (!wnd.isObject()) return 0;
  Item client = wnd.send("oWndClient"_m);
  if (!client.isObject()) return 0;
  Item children = client.send("aWnd"_m);
  return children.isArray() ? children.len() : 0;
}

Item whileChildren(const Item& menu, int atLeast) {
  return block(with(menu, atLeast), [](Item& menu, Item& atLeast) {
    return Item(std::int64_t(mdiChildren(menu)) >= atLeast.i64());
  });
}

Item resourceIfFound(const char* name) {
  if (!name) return Item();
  return hasHandle(call("FINDRESOURCE"_f, call("GETRESOURCES"_f), name, kBitmapResource))
             ? Item(name)
             : Item();
}

void addItem(const StandardItem& row) {
  if (!row.prompt) {
    call("MENUADDITEM"_f);
    return;
  }
  Item vkState = row.vKey ? Item(row.vkState) : Item(), vKey = row.vKey ? Item(row.vKey) : Item();
  call("MENUADDITEM"_f, row.prompt, row.message, Item(), Item(), row.action, Item(),
       resourceIfFound(row.resource), Item(), Item(), vkState, vKey, Item(), Item(), row.when);
}

// The title item at the open level, then its sub-level with the rows.  With
// no level open the builder raises its error for the title, and nothing more
// is built.
void addStandardMenu(const char* title, std::initializer_list<StandardItem> rows) {
  if (!call("MENUADDITEM"_f, title).isObject()) return;
  call("MENUBEGIN"_f, false);
  for (const StandardItem& row : rows) addItem(row);
  call("MENUEND"_f);
}

}  // namespace

Item TMenu_AddMdi(Frame& f) {
  const Item& self = f.self();
  Item some = whileChildren(self, 1);
  Item closeActive = block(
      with(self), [](Item& menu) { return menu[M::oWnd].send("oWndActive"_m).send("End"_m); });
  addStandardMenu(
      "&Window",
      {{"&Tile Vertical", "Vertical arranges the windows as nonoverlapping tiles",
        windowAction(self, "Tile"), nullptr, some},
       {"&Tile Horizontal", "Horizontal arranges the windows as nonoverlapping tiles",
        windowAction(self, "Tile", true), nullptr, some},
       {"&Cascade", "Arranges the windows so they overlap", windowAction(self, "Cascade"), nullptr,
        some},
       {"&Next Window\tCtrl+F6", "Selects the next window", windowAction(self, "NextWindow"),
        nullptr, whileChildren(self, 2)},
       kSeparator,
       {"&Arrange Icons", "Arrange icons at the bottom of the window",
        windowAction(self, "ArrangeIcons"), nullptr, some},
       {"&Iconize All", "Iconize all open windows", windowAction(self, "IconizeAll"), nullptr,
        some},
       {"C&lose All", "Close all open windows", windowAction(self, "CloseAll"), nullptr, some},
       {"Cl&ose", "Close current window", closeActive, nullptr, some}});
  return Item();
}

// AddHelp(cAbout | bAbout, cAuthor)
Item TMenu_AddHelp(Frame& f) {
  Item about = f[1].isBlock() ? block(with(f[1]), [](Item& bAbout) { return bAbout.eval(); })
                              : block(with(f[1], f[2]), [](Item& cAbout, Item& cAuthor) {
                                  return call("MSGABOUT"_f, cAbout, cAuthor);
                                });
  addStandardMenu(
      "&Help",
      {{"&Contents", "Show the help contents", block([] { return call("HELPINDEX"_f); }),
        "Contents"},
       {"&Search for Help on...\tF1", "Search the help for a specific item",
        block([] { return call("HELPSEARCH"_f); }), "SearchHelp"},
       {"Using &help", "Show the help index", block([] { return call("HELPINDEX"_f); }), nullptr},
       kSeparator,
       {"&About...", "Displays program information and copyright", about, "About"}});
  return Item();
}

Item TMenu_AddEdit(Frame& f) {
  const Item& self = f.self();
  Item whileClipboardHolds = block([] { return !TClipBoard::New().send("IsEmpty"_m).log(); });
  addStandardMenu(
      "&Edit",
      {{"&Undo\tCtrl+Z", "Undoes the last action", windowAction(self, "UnDo"), "UnDo"},
       {"&Redo\tCtrl+A", "Redoes the previously undone action", windowAction(self, "ReDo"), "ReDo"},
       kSeparator,
       {"Cu&t\tCtrl+X", "Removes the selection and puts it on the Clipboard",
        windowAction(self, "Cut"), "Cut"},
       {"&Copy\tCtrl+C", "Copies the selection and puts it on the Clipboard",
        windowAction(self, "Copy"), "Copy"},
       {"&Paste\tCtrl+V", "Insert Clipboard contents at the insertion point",
        windowAction(self, "Paste"), "Paste", whileClipboardHolds},
       {"&Delete\tDel", "Erases the selection", windowAction(self, "Delete"), "Delete"},
       {"&Select All", "Selects the entire document", windowAction(self, "SelectAll"), nullptr},
       kSeparator,
       {"&Find...\tCtrl+F", "Finds the specified text", windowAction(self, "Find"), "Find", Item(),
        kCtrl, 'F'},
       {"Find &Next\tF3", "Repeats the last find", windowAction(self, "FindNext"), nullptr},
       {"R&eplace...\tCtrl+H", "Replace specific text with different text",
        windowAction(self, "Replace"), nullptr},
       kSeparator,
       {"Pr&operties\tAlt+Enter", "Edits properties of the current selection",
        windowAction(self, "Properties"), "Properties"}});
  return Item();
}

Item TMenu_AddFile(Frame& f) {
  const Item& self = f.self();
  addStandardMenu(
      "&File",
      {{"&New...\tCtrl+N", "Creates a new file", Item(), nullptr, Item(), kCtrl, 'N'},
       {"&Open...\tCtrl+O", "Open an existing file", windowAction(self, "Open"), nullptr, Item(),
        kCtrl, 'O'},
       {"&Save\tCtrl+S", "Saves the active file", Item(), nullptr, Item(), kCtrl, 'S'},
       {"Save &as...\tAlt+A", "Saves the active file under a new name", Item(), nullptr, Item(),
        kAlt, 'A'},
       {"Save al&l", "Saves all open files", Item(), nullptr},
       kSeparator,
       {"&Print...\tCtrl+P", "Prints the active file", windowAction(self, "Print"), nullptr, Item(),
        kCtrl, 'P'},
       {"P&rinter Setup...\tAlt+P", "Select and setup the printer",
        block([] { return call("PRINTERSETUP"_f); }), nullptr, Item(), kAlt, 'P'},
       kSeparator,
       {"&Exit...\tAlt+F4", "Quits this application", windowAction(self, "End"), nullptr}});
  return Item();
}

}  // namespace cz
