// A class's error handler: the method that receives the messages the class
// has no method for.
#include <gtest/gtest.h>

#include "corvane/runtime.h"
#include "error_capture.h"

using namespace cz;
using cz::test::ErrorCapture;

CZ_DATA(TForwarder, HBObject, aSeen);
CZ_DATA(TSubForwarder, TForwarder);
CZ_DATA(TPlainThing, HBObject);

// Records each unknown message as {name, arguments..., PROCNAME(0)} and
// answers the number of arguments.
CZ_CLASS(TForwarder, HBObject) {
  // aSeen starts as an empty array in each object, so the calls made in one test don't add to the
  // count another test expects.
  c.init(TForwarderData::aSeen, Item::array());
  c.method("Known", [](const Item&) { return "known"; });
  // The handler answers the argument count, which lets a test tell its answer from an ordinary
  // result: Whatever(1, "two") gives 2.
  c.errorHandler([](const Item& self, Frame& f) {
    Item entry = Item::array({f.symbol()->name});
    for (const Item& p : f.params()) entry.push(p.deref());
    // PROCNAME(0) names the class that declared the handler together with the message received, so
    // a TSUBFORWARDER object still records "TFORWARDER:WHATEVER".
    entry.push(call("PROCNAME"_f, 0));
    self[TForwarderData::aSeen].push(entry);
    return f.pcount();
  });
}

CZ_CLASS(TSubForwarder, TForwarder) {}

CZ_CLASS(TPlainThing, HBObject) {}

namespace {

TEST(ClassErrorHandler, ReceivesUnknownMessagesWithTheirNameAndArguments) {
  ErrorCapture errors;
  for (const char* cls : {"TFORWARDER", "TSUBFORWARDER"}) {
    SCOPED_TRACE(cls);
    Item o = callByName(cls, {});
    EXPECT_EQ(o.send("Known"_m).str(), "known");
    EXPECT_EQ(o.send("Whatever"_m, 1, "two").i64(), 2);
    // An assignment message is handled like any other unknown one: the name keeps its underscore
    // and the new value is the single argument.
    EXPECT_EQ(sendByName(o, "_Colour", std::vector<Item>{Item(7)}).i64(), 1);
    Item seen = o[TForwarderData::aSeen];
    // Known has a method and bypasses the handler, so three sends leave two entries.
    ASSERT_EQ(seen.len(), 2u);
    EXPECT_EQ(seen[1][1].str(), "WHATEVER");
    EXPECT_EQ(seen[1][2].i64(), 1);
    EXPECT_EQ(seen[1][3].str(), "two");
    EXPECT_EQ(seen[1][4].str(), "TFORWARDER:WHATEVER");
    EXPECT_EQ(seen[2][1].str(), "_COLOUR");
    EXPECT_EQ(seen[2][2].i64(), 7);
  }
  EXPECT_EQ(errors.count(), 0u);
}

TEST(ClassErrorHandler, WithoutOneAnUnknownMessageRaisesTheNoMethodError) {
  ErrorCapture errors("substitute");
  Item o = callByName("TPLAINTHING", {});
  // The value given to ErrorCapture takes the place of the failed send's result.
  EXPECT_EQ(o.send("Whatever"_m).str(), "substitute");
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::GenCode].i64(), EG_NOMETHOD);
  EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "WHATEVER");
}

TEST(ClassErrorHandler, ASuperCallOfAnUnknownMessageReachesTheAncestorsHandler) {
  ErrorCapture errors;
  Item o = callByName("TSUBFORWARDER", {});
  // The lookup starts above TSubForwarder, finds no Missing there and falls back to TForwarder's
  // handler, which answers 3 for the arguments 1, 2, 3.
  EXPECT_EQ(sendSuper(TSubForwarderClass(), o, "Missing"_m, 1, 2, 3).i64(), 3);
  EXPECT_EQ(o[TForwarderData::aSeen][1][1].str(), "MISSING");
  EXPECT_EQ(errors.count(), 0u);
}

}  // namespace
