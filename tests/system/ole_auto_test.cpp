// OLE automation against a real server: Scripting.Dictionary.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include "error_capture.h"
#include "call_cases.h"
#include "classes/ole_auto.h"
#include "corvane/dates.h"

using namespace cz;
using cz::test::ErrorCapture;

namespace {

// Drives a real COM server through TOleAuto and through the OLE functions, and checks what comes
// back. Messages sent to the item become calls on the dictionary whose interface pointer is kept
// in hObj, and values are converted on the way in and out. Failures go to an ErrorCapture, whose
// count is also used to show that the successful calls raised nothing. The tests release their
// dictionaries explicitly with releaseOleObject, after the last message to them.
Item dictionary() { return TOleAuto::New({.xObject = "Scripting.Dictionary"}); }

// The automation object's reference count, read without changing it.
ULONG references(const Item& ole) {
  auto* d = static_cast<IDispatch*>(ole[TOleAutoData::hObj].ptr());
  // Release answers the count that is left, which after the paired AddRef is the count before
  // both. hObj must not be null here.
  d->AddRef();
  return d->Release();
}

TEST(OleAuto, MethodsAndPropertiesOfADictionary) {
  ErrorCapture errors;
  Item d = dictionary();
  ASSERT_NE(d[TOleAutoData::hObj].ptr(), nullptr);
  EXPECT_EQ(call("CVALTOCHAR"_f, d).str(), "Scripting.Dictionary");
  d.send("Add"_m, "one", 1);
  d.send("Add"_m, "two", "second");
  EXPECT_EQ(d.send("Count"_m).i64(), 2);
  EXPECT_TRUE(d.send("Exists"_m, "one").log());
  EXPECT_FALSE(d.send("Exists"_m, "three").log());
  EXPECT_EQ(d.send("Item"_m, "two").str(), "second");
  // A "_" message puts the property, here with the key as its index.
  EXPECT_EQ(sendByName(d, "_Item", std::vector<Item>{"one", 11}).i64(), 11);
  EXPECT_EQ(d.send("Item"_m, "one").i64(), 11);
  Item keys = d.send("Keys"_m);
  ASSERT_TRUE(keys.isArray());
  // The keys arrive as a 1-based array, in the order they were added.
  ASSERT_EQ(keys.len(), 2u);
  EXPECT_EQ(keys[1].str(), "one");
  EXPECT_EQ(keys[2].str(), "two");
  d.send("Remove"_m, "one");
  EXPECT_EQ(d.send("Count"_m).i64(), 1);
  EXPECT_EQ(errors.count(), 0u);
  releaseOleObject(d);
}

TEST(OleAuto, ValuesCrossBothWays) {
  ErrorCapture errors;
  Item d = dictionary();
  Item inner = dictionary();
  inner.send("Add"_m, "k", "inner value");
  const Item day = Item::date(julianFromYMD(2024, 2, 29));
  // The cases cover characters above 127, which must survive the trip through COM's wide strings,
  // a leap day, NIL, and a number too large for 32 bits.
  struct Case {
    const char* key;
    Item value;
  } cases[] = {
      {"text", "h\xE9llo, w\xF6rld"},
      {"integer", 123456},
      {"negative", -7},
      {"double", 2.75},
      {"true", true},
      {"false", false},
      {"date", day},
      {"nil", Item()},
      {"big", 10000000000LL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    d.send("Add"_m, c.key, c.value);
    Item back = d.send("Item"_m, c.key);
    // The type is compared apart from the value, so a VARIANT mapped back to another type shows up
    // as such.
    EXPECT_STREQ(back.valType(), c.value.valType());
    EXPECT_TRUE(same(back, c.value)) << cz::test::shown(back);
  }
  // An array inside an array checks that elements are converted at both depths, with their types
  // kept.
  d.send("Add"_m, "array", Item::array({1, "two", Item::array({3.5, true})}));
  Item array = d.send("Item"_m, "array");
  ASSERT_EQ(array.len(), 3u);
  EXPECT_EQ(array[1].i64(), 1);
  EXPECT_EQ(array[2].str(), "two");
  ASSERT_EQ(array[3].len(), 2u);
  EXPECT_EQ(array[3][1].num(), 3.5);
  EXPECT_TRUE(array[3][2].log());

  d.send("Add"_m, "object", inner);
  Item object = d.send("Item"_m, "object");
  ASSERT_TRUE(object.isObject());
  EXPECT_EQ(object.send("Item"_m, "k").str(), "inner value");
  EXPECT_EQ(errors.count(), 0u);
  // The item read back reaches inner's dictionary and is released as well as inner.
  releaseOleObject(object);
  releaseOleObject(inner);
  releaseOleObject(d);
}

TEST(OleAuto, FailuresRaiseErrors) {
  ErrorCapture errors("substitute");
  Item d = dictionary();
  EXPECT_EQ(d.send("NoSuchMethod"_m, 1).str(), "substitute");
  ASSERT_EQ(errors.count(), 1u);
  // An unknown name is told apart by its general code, and the operation is the message name in
  // capitals.
  EXPECT_EQ(errors.error()[ErrorData::GenCode].i64(), EG_NOMETHOD);
  EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "NOSUCHMETHOD");
  EXPECT_EQ(errors.error()[ErrorData::SubSystem].str(), "TOLEAUTO");

  d.send("Add"_m, "k", 1);
  EXPECT_EQ(d.send("Add"_m, "k", 2).str(), "substitute");  // the key exists: the server refuses
  ASSERT_EQ(errors.count(), 2u);
  // Errors are numbered from 1, so this is the second one. Its OsCode carries the failure the
  // server reported.
  EXPECT_EQ(errors.error(2)[ErrorData::Operation].str(), "ADD");
  EXPECT_NE(errors.error(2)[ErrorData::OsCode].i64(), 0);
  releaseOleObject(d);

  // A ProgID that cannot be created still answers an object, but with a null hObj. The operation
  // keeps the ProgID's own case.
  Item bad = TOleAuto::New({.xObject = "No.Such.ProgId"});
  ASSERT_EQ(errors.count(), 3u);
  EXPECT_EQ(errors.error(3)[ErrorData::Operation].str(), "No.Such.ProgId");
  EXPECT_EQ(bad[TOleAutoData::hObj].ptr(), nullptr);
}

TEST(OleAuto, TheOleFunctionsMakeAndReleaseAnObjectForEachCall) {
  ErrorCapture errors;
  Item d = dictionary();
  // Taken before the calls so that the same count afterwards proves each reference they took was
  // given back, also by the call that the server refused.
  const ULONG held = references(d);
  call("OLEINVOKE"_f, d, "Add", "k", 5);
  EXPECT_EQ(call("OLEGETPROPERTY"_f, d, "Count").i64(), 1);
  EXPECT_EQ(call("OLEINVOKE"_f, d, "Item", "k").i64(), 5);
  // The server refuses a new comparison mode once the dictionary has keys.
  EXPECT_TRUE(call("OLESETPROPERTY"_f, d, "CompareMode", 1).isNil());
  EXPECT_EQ(errors.count(), 1u);
  EXPECT_EQ(references(d), held);

  Item empty = dictionary();
  // The mode must be set while the dictionary is empty. After that "KEY" finds the entry added as
  // "Key".
  call("OLESETPROPERTY"_f, empty, "CompareMode", 1);  // text comparison
  call("OLEINVOKE"_f, empty, "Add", "Key", 1);
  EXPECT_TRUE(call("OLEINVOKE"_f, empty, "Exists", "KEY").log());
  EXPECT_EQ(call("OLEGETPROPERTY"_f, empty, "CompareMode").i64(), 1);
  // From a ProgID each call works on a new object.
  EXPECT_EQ(call("OLEGETPROPERTY"_f, "Scripting.Dictionary", "Count").i64(), 0);
  EXPECT_EQ(errors.count(), 1u);
  releaseOleObject(empty);
  releaseOleObject(d);
}

}  // namespace
