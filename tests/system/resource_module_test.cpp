// The resource module and the library registry against sysres.dll, a
// resource-only DLL, and copies of it under other names.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "winapi/resource_module.h"

using namespace cz;

namespace {

// Checks which module resources are read from and how DLLs are registered by name. SETRESOURCES
// chooses the module and remembers a DLL given by name, GETRESOURCES answers the current one, and
// FREERESOURCES unloads what was registered and goes back to the program. The tests compare these
// answers with what Windows itself reports for module handles and global atoms. Since both are
// state of the whole process, the fixture clears the registry before and after each test.
constexpr const char* resDll = "sysres.dll";

// Puts a handle in the integer form in which the called functions take and answer it.
std::int64_t number(HMODULE h) { return std::int64_t(reinterpret_cast<std::uintptr_t>(h)); }
std::int64_t program() { return number(GetModuleHandleA(nullptr)); }

// Every test leaves the registry empty and the program as resource module.
class ResourceModule : public ::testing::Test {
 protected:
  void SetUp() override { call("FREERESOURCES"_f); }
  void TearDown() override {
    // Must come before the deletion, because Windows will not delete a DLL file while it is
    // loaded.
    call("FREERESOURCES"_f);
    for (const std::string& copy : copies_) DeleteFileA(copy.c_str());
  }
  // A copy of sysres.dll under another name.
  std::string copyOfDll(const std::string& name) {
    // FALSE lets the copy replace a file left by an earlier run. ASSERT cannot be used here, since
    // it needs a function that returns void.
    EXPECT_TRUE(CopyFileA(resDll, name.c_str(), FALSE)) << name;
    copies_.push_back(name);
    return name;
  }

 private:
  std::vector<std::string> copies_;
};

TEST_F(ResourceModule, ADllNamedAgainIsLoadedOnceUnderOneAtom) {
  // If the atom were already there, the checks for it below would prove nothing.
  ASSERT_EQ(GlobalFindAtomA(resDll), 0);
  Item first = call("SETRESOURCES"_f, resDll);
  ASSERT_GT(first.i64(), 32);
  EXPECT_EQ(first.i64(), number(GetModuleHandleA(resDll)));
  // The name is matched without regard to case, so these answer the first handle and take no
  // second reference.
  for (const char* again : {"sysres.dll", "SYSRES.DLL", "SysRes.Dll"})
    EXPECT_TRUE(same(call("SETRESOURCES"_f, again), first)) << again;
  EXPECT_TRUE(same(call("GETRESOURCES"_f), first));
  EXPECT_EQ(number(GetResourceModule()), first.i64());
  EXPECT_NE(GlobalFindAtomA(resDll), 0);

  // One FreeLibrary unloads it and one GlobalDeleteAtom removes the name: each
  // was taken exactly once.
  EXPECT_TRUE(call("FREERESOURCES"_f).isNil());
  EXPECT_EQ(GetModuleHandleA(resDll), nullptr);
  EXPECT_EQ(GlobalFindAtomA(resDll), 0);
  EXPECT_EQ(call("GETRESOURCES"_f).i64(), program());
}

TEST_F(ResourceModule, AMissingDllIsRememberedUntilTheRegistryIsFreed) {
  const std::string late = "corvane_late_res.dll";
  DeleteFileA(late.c_str());
  EXPECT_TRUE(same(call("SETRESOURCES"_f, late), 0));
  // A failed load answers 0 and leaves the program as the resource module.
  EXPECT_EQ(call("GETRESOURCES"_f).i64(), program());

  // Present now, but the name is registered with no module: not tried again.
  copyOfDll(late);
  EXPECT_TRUE(same(call("SETRESOURCES"_f, late), 0));
  EXPECT_EQ(GetModuleHandleA(late.c_str()), nullptr);

  // Freeing also drops the entry of the failed load, so the next call with the name tries the file
  // again.
  call("FREERESOURCES"_f);
  Item loaded = call("SETRESOURCES"_f, late);
  EXPECT_GT(loaded.i64(), 32);
  EXPECT_EQ(loaded.i64(), number(GetModuleHandleA(late.c_str())));
}

TEST_F(ResourceModule, TheCellAndTheModuleAnswered) {
  // Without an argument: the cell as it is, 0 for the program.
  EXPECT_TRUE(same(call("SETRESOURCES"_f), 0));
  EXPECT_EQ(call("GETRESOURCES"_f).i64(), program());

  Item chosen = call("SETRESOURCES"_f, resDll);
  EXPECT_TRUE(same(call("SETRESOURCES"_f), chosen));
  EXPECT_TRUE(same(call("SETRESOURCES"_f, Item::array()), chosen));  // other types: unchanged
  EXPECT_TRUE(same(call("SETRESOURCES"_f, 0), 0));                   // back to the program
  EXPECT_EQ(call("GETRESOURCES"_f).i64(), program());
  EXPECT_NE(GetModuleHandleA(resDll), nullptr);  // still in the registry
}

TEST_F(ResourceModule, AModuleGivenByHandleSurvivesFreeResources) {
  // The test holds this reference itself. The registry keeps only what it loaded by name, so
  // FREERESOURCES resets the choice but must not unload this DLL.
  HMODULE own = LoadLibraryA(resDll);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(call("SETRESOURCES"_f, number(own)).i64(), number(own));
  EXPECT_EQ(call("GETRESOURCES"_f).i64(), number(own));
  call("FREERESOURCES"_f);
  EXPECT_EQ(GetModuleHandleA(resDll), own);
  EXPECT_TRUE(same(call("SETRESOURCES"_f), 0));
  // One call is enough to unload it, which shows that choosing it by handle took no further
  // reference.
  FreeLibrary(own);
  EXPECT_EQ(GetModuleHandleA(resDll), nullptr);
}

TEST_F(ResourceModule, SeventeenNamesGrowTheRegistryAndAreFoundAgain) {
  std::vector<std::string> names;
  std::vector<std::int64_t> handles;
  for (int i = 1; i <= 17; ++i) {
    // Copies under different names, sysres101.dll to sysres117.dll, are separate modules to
    // Windows and fill separate entries.
    names.push_back(copyOfDll("sysres" + std::to_string(100 + i) + ".dll"));
    handles.push_back(call("SETRESOURCES"_f, names.back()).i64());
    ASSERT_GT(handles.back(), 32) << names.back();
  }
  // Asks again only after the last name was added, so entries made before the registry grew must
  // have kept their handles.
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(call("SETRESOURCES"_f, names[i]).i64(), handles[i]) << names[i];
    EXPECT_EQ(number(GetModuleHandleA(names[i].c_str())), handles[i]);
  }
  // Must reach the entries added before and after the growth; one that was lost would leave its
  // DLL loaded or its atom behind.
  call("FREERESOURCES"_f);
  for (const std::string& name : names) {
    EXPECT_EQ(GetModuleHandleA(name.c_str()), nullptr) << name;
    EXPECT_EQ(GlobalFindAtomA(name.c_str()), 0) << name;
  }
}

TEST_F(ResourceModule, ResourcesComeFromTheChosenModule) {
  Item module = call("SETRESOURCES"_f, resDll);
  ASSERT_GT(module.i64(), 32);
  // The blob holds two zero bytes, so its length of 6 is given and the answer must not stop at the
  // first zero. Names and types match in either case, and numbers work as identifiers. Both parts
  // must match: CORVANEBLOB exists as type 10 but not as CORVANETYPE, which gives an empty text.
  struct Case {
    Item name, type;
    std::string bytes;
  } cases[] = {
      {"CORVANEBLOB", 10, std::string("ab\0\0cd", 6)},
      {7, 10, "seven"},
      {"corvanenote", "CorvaneType", "typed"},
      {"CORVANEBLOB", "CORVANETYPE", ""},
      {"NOSUCHDATA", 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(call("RESOURCEDATA"_f, c.name, c.type).str(), c.bytes);
  }
  EXPECT_TRUE(call("HASICONRES"_f, "CORVANEICON").log());
  EXPECT_FALSE(call("HASICONRES"_f, "NOSUCHICON").log());

  Item info = call("FINDRESOURCE"_f, module, "CORVANEBLOB", 10);
  ASSERT_NE(info.i64(), 0);
  EXPECT_TRUE(same(call("FINDRESOURCE"_f, module, "NOSUCHDATA", 10), 0));
  Item data = call("LOADRESOURCE"_f, module, info);
  ASSERT_NE(data.i64(), 0);
  // LockResource gives the address of the bytes inside the loaded module, so they must be read
  // before FREERESOURCES unloads it.
  EXPECT_EQ(std::string(static_cast<const char*>(
                            LockResource(reinterpret_cast<HGLOBAL>(std::uintptr_t(data.i64())))),
                        6),
            std::string("ab\0\0cd", 6));
  EXPECT_TRUE(call("FREERESOURCE"_f, data).isNil());

  // Back on the program, which has none of them.
  call("FREERESOURCES"_f);
  EXPECT_EQ(call("RESOURCEDATA"_f, "CORVANEBLOB", 10).str(), "");
  EXPECT_FALSE(call("HASICONRES"_f, "CORVANEICON").log());
}

}  // namespace
