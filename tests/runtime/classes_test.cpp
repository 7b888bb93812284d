/*
 * Declares a small family of classes and checks how objects are built and how messages find their
 * code. An object keeps its data in numbered slots, reached directly by index or through accessor
 * messages, while class data belong to the class that declares them. Descendants add their slots
 * after the inherited ones and may override methods, accessors and initial values. Classes and
 * their class data outlive a test, so tests that count objects either work from a difference or
 * set the count first.
 */
#include <gtest/gtest.h>

#include "corvane/runtime.h"
#include "error_capture.h"

using namespace cz;
using cz::test::ErrorCapture;

// The order of the names fixes the slot numbers, starting at 1. TAnimal takes 1 to 6, so cBreed,
// the first of TDog, is 7.
CZ_DATA(TAnimal, HBObject, cName, nLegs, lTame, aTags, cSound, cTitleText);
CZ_DATA(TDog, TAnimal, cBreed);
CZ_DATA(TPuppy, TDog);
CZ_DATA(TLazyThing, HBObject, nValue);
CZ_DATA(TMyError, Error, cExtra);

CZ_CLASS(TAnimal, HBObject) {
  using A = TAnimalData;
  // Data declared numeric start at 0 and logical ones at false; without such a declaration or an
  // initial value, as with cName, they start as NIL.
  c.numeric({A::nLegs});
  c.logical({A::lTame});
  c.init(A::aTags, Item::array());
  c.init(A::cSound, "...");
  c.classData("nCount", 0);
  c.classData("lRegistered", false);
  c.method("New", [](const Item& self, const Item& name) {
    self[A::cName] = name;
    // The count goes through messages, so a TDog object raises the same nCount as a TAnimal one.
    // Returning self afterwards lets newAnimal chain New to the creation.
    self.send("_nCount"_m, self.send("nCount"_m) + 1);
    return self;
  });
  c.method("Speak", [](const Item& self) { return self[A::cSound]; });
  c.method("Describe",
           [](const Item& self) { return self.send("cName"_m) + " says " + self.send("Speak"_m); });
  // A virtual method answers NIL whatever arguments it gets, and raises no error.
  c.virtual_("Noise");
  // One method under two names: a getter, and the setter with an argument.
  c.method({"cTitle", "_cTitle"}, [](const Item& self, Frame& f) {
    // The argument count, not the message name, decides whether to store. Both paths answer the
    // stored value, so an assignment yields what was assigned.
    if (f.pcount() > 0) self[A::cTitleText] = f[1];
    return self[A::cTitleText];
  });
  c.op("+",
       [](const Item& self, const Item& other) { return self[A::nLegs] + other.send("nLegs"_m); });
  c.op("==", [](const Item& self, const Item& other) {
    // isObject comes first because a value that is no object would raise an error on receiving
    // cName. Two animals are equal here when their names are.
    return other.isObject() && same(self[A::cName], other.send("cName"_m));
  });
}

CZ_CLASS(TDog, TAnimal) {
  c.init(TDogData::cSound, "Woof");
  c.init(TDogData::nLegs, 4);
  c.classData("lRegistered", false);  // its own, not TAnimal's
  // TDogClass() states where the lookup starts from, so it does not depend on the class of self.
  // TAnimal's Speak answers cSound, "Woof", and the result is "Woof!".
  c.method("Speak", [](const Item& self) { return sendSuper(TDogClass(), self, "Speak"_m) + "!"; });
  // Overrides the inherited accessor and still reads the stored value.
  c.method("cName", [](const Item& self) { return Item("Dog ") + self[TAnimalData::cName]; });
}

CZ_CLASS(TPuppy, TDog) {
  c.method("Speak",
           [](const Item& self) { return sendAncestor(TAnimalClass(), self, "Speak"_m) + "?"; });
}

CZ_CLASS(TLazyThing, HBObject) { c.init(TLazyThingData::nValue, 7); }

// A library class deriving from a class of the run time.
CZ_CLASS(TMyError, Error) { c.init(TMyErrorData::cExtra, "more"); }

namespace {

Item newAnimal(const char* cls, const char* name) {
  return callByName(cls, {}).send("New"_m, name);
}

TEST(Classes, DataStartAtTheirInitialValuesInOrder) {
  // Without New the name stays NIL and nCount is not raised, so only the declared initial values
  // are visible.
  Item a = TAnimalClass().instance();  // no constructor runs
  EXPECT_EQ(TAnimalClass().dataCount(), 6u);
  EXPECT_TRUE(a[TAnimalData::cName].isNil());
  EXPECT_TRUE(a[TAnimalData::nLegs].isNumeric());
  EXPECT_EQ(a[TAnimalData::nLegs].i64(), 0);
  EXPECT_TRUE(a[TAnimalData::lTame].isLogical());
  EXPECT_FALSE(a[TAnimalData::lTame].log());
  EXPECT_EQ(a[TAnimalData::cSound].str(), "...");
  EXPECT_EQ(TAnimalClass().dataName(TAnimalData::cSound), "cSound");

  Item b = TAnimalClass().instance();
  a[TAnimalData::aTags].push(1);
  EXPECT_EQ(b[TAnimalData::aTags].len(), 0u);  // each has its own array

  Item d = TDogClass().instance();  // inherited DATA come first
  EXPECT_EQ(TDogData::cBreed, 7);
  EXPECT_EQ(d[TAnimalData::nLegs].i64(), 4);
  EXPECT_EQ(d.len(), 7u);
}

TEST(Classes, DataByNameAndByIndex) {
  Item a = newAnimal("TANIMAL", "Rex");
  EXPECT_EQ(a.send("cSound"_m).str(), "...");
  a.send("_cSound"_m, "Grr");
  EXPECT_EQ(a[TAnimalData::cSound].str(), "Grr");
  a[TAnimalData::nLegs] = 3;
  EXPECT_EQ(a.send("NLEGS"_m).i64(), 3);  // message names ignore case
  EXPECT_EQ(TAnimalClass().dataIndex("csound"), TAnimalData::cSound);
}

TEST(Classes, ClassDataSharedOrPerDeclaringClass) {
  // Objects made by other tests are already in the count, so only the growth since this point is
  // checked. instance() itself does not add to it.
  Item counter0 = TAnimalClass().instance().send("nCount"_m);
  newAnimal("TANIMAL", "a");
  newAnimal("TANIMAL", "b");
  Item dog = newAnimal("TDOG", "c");
  // Declared once: the descendant shares it.
  EXPECT_EQ((TAnimalClass().instance().send("nCount"_m) - counter0).i64(), 3);
  EXPECT_EQ((dog.send("nCount"_m) - counter0).i64(), 3);
  // Declared again by TDog: each has its own.
  dog.send("_lRegistered"_m, true);
  EXPECT_TRUE(TDogClass().instance().send("lRegistered"_m).log());
  // TPuppy does not declare lRegistered again, so it shares the value of TDog, its nearest
  // declaring class.
  EXPECT_TRUE(TPuppyClass().instance().send("lRegistered"_m).log());
  EXPECT_FALSE(TAnimalClass().instance().send("lRegistered"_m).log());
}

TEST(Classes, MethodsVirtualAndTwoNames) {
  Item a = newAnimal("TANIMAL", "Tom");
  EXPECT_EQ(a.send("Describe"_m).str(), "Tom says ...");
  EXPECT_TRUE(a.send("Noise"_m, 1, 2).isNil());
  EXPECT_TRUE(a.send("cTitle"_m).isNil());
  EXPECT_EQ(a.send("_cTitle"_m, "Sir").str(), "Sir");
  EXPECT_EQ(a.send("cTitle"_m).str(), "Sir");
}

TEST(Classes, OperationsInSlotOrder) {
  std::vector<std::string> names;
  // Only the operations TDog itself adds or overrides are listed: accessor pairs for its data,
  // then its class data, then its methods. The cName override comes last although the slot it
  // covers is inherited.
  for (const Symbol* s : TDogClass().operations()) names.push_back(s->name);
  std::vector<std::string> expected = {"CBREED",       "_CBREED", "LREGISTERED",
                                       "_LREGISTERED", "SPEAK",   "CNAME"};
  EXPECT_EQ(names, expected);
}

TEST(Classes, SuperNamedAncestorAndAccessorOverride) {
  Item dog = newAnimal("TDOG", "Rex");
  EXPECT_EQ(dog.send("Speak"_m).str(), "Woof!");
  EXPECT_EQ(dog.send("cName"_m).str(), "Dog Rex");
  EXPECT_EQ(dog[TAnimalData::cName].str(), "Rex");
  EXPECT_EQ(dog.send("Describe"_m).str(), "Dog Rex says Woof!");  // late bound
  Item puppy = newAnimal("TPUPPY", "Bit");
  EXPECT_EQ(puppy.send("Speak"_m).str(), "Woof?");  // TAnimal's, skipping TDog's
}

// One call site sending one message to receivers whose class changes from
// send to send, a class without the method among them: each finds its own.
TEST(Classes, OneMessageToReceiversOfChangingClasses) {
  Item animal = newAnimal("TANIMAL", "a"), dog = newAnimal("TDOG", "d");
  Item puppy = newAnimal("TPUPPY", "p"), error = errorNew();
  struct Case {
    const Item& receiver;
    const char* answer;  // null: no such method
  } cases[] = {
      {animal, "..."},  {dog, "Woof!"},   {dog, "Woof!"}, {error, nullptr}, {animal, "..."},
      {error, nullptr}, {puppy, "Woof?"}, {dog, "Woof!"}, {puppy, "Woof?"},
  };
  // The second round sends to classes that this call site has already met, so an answer remembered
  // for the wrong class would show. The cases also mix repeated and alternating receivers.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.receiver.className());
      ErrorCapture errors("none");
      EXPECT_EQ(c.receiver.send("Speak"_m).str(), c.answer ? c.answer : "none");
      EXPECT_EQ(errors.count(), c.answer ? 0u : 1u);
    }
  }
}

TEST(Classes, OperatorMethods) {
  Item a = newAnimal("TANIMAL", "x");
  Item d = newAnimal("TDOG", "x");
  a[TAnimalData::nLegs] = 2;
  // The left operand's class supplies the operator: 2 legs set here plus the 4 that TDog starts
  // with give 6.
  EXPECT_EQ((a + d).i64(), 6);
  Item other = newAnimal("TANIMAL", "x");
  // isExactly goes through the "==" method, so two separate objects named "x" count as equal.
  EXPECT_TRUE(isExactly(a, other).log());
  EXPECT_FALSE(isExactly(a, newAnimal("TANIMAL", "y")).log());
}

TEST(Classes, NamesAndKinds) {
  Item dog = newAnimal("TDOG", "Rex");
  EXPECT_EQ(dog.send("ClassName"_m).str(), "TDOG");
  Item handle = dog.send("ClassH"_m);
  EXPECT_EQ(call("__CLASSNAME"_f, handle).str(), "TDOG");
  // The argument may be an object, a class name in either case or a class handle. An unknown name
  // answers false instead of raising an error.
  struct Case {
    Item of;
    bool derived;
  } cases[] = {
      {TAnimalClass().instance(), true},
      {"TANIMAL", true},
      {"tdog", true},
      {TDogClass().handle(), true},
      {"TPUPPY", false},
      {"HBOBJECT", true},
      {errorNew(), false},
      {"NOSUCHCLASS", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dog.send("IsDerivedFrom"_m, c.of).log(), c.derived) << c.of.className();
    EXPECT_EQ(dog.send("IsKindOf"_m, c.of).log(), c.derived);
  }
}

TEST(Classes, KindOfAClassOrOfANamedOne) {
  Item dog = newAnimal("TDOG", "Rex");
  struct Case {
    const char* name;
    bool kind;
  } cases[] = {
      {"TDOG", true},    {"tanimal", true},      {"HBOBJECT", true},
      {"TPUPPY", false}, {"NOSUCHCLASS", false}, {"ERROR", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isKindOf(dog, c.name), c.kind) << c.name;
  EXPECT_TRUE(isKindOf(dog, TAnimalClass()));
  EXPECT_FALSE(isKindOf(dog, TPuppyClass()));
  // Only an object has a kind: the string "TDOG" is not taken for the class it names, nor an array
  // for the dog inside it.
  for (const Item& notAnObject : {Item(), Item("TDOG"), Item::array({dog})}) {
    EXPECT_FALSE(isKindOf(notAnObject, TAnimalClass()));
    EXPECT_FALSE(isKindOf(notAnObject, "TANIMAL"));
  }
}

// A class data is one value for the class and the descendants that do not
// declare it again, whether it is reached by message or from C++.
TEST(Classes, ClassDataThroughTheClass) {
  Item animal = newAnimal("TANIMAL", "Tom"), dog = newAnimal("TDOG", "Rex");
  // classData answers a reference to the stored value, which is why assigning 41 below is seen by
  // the next message, and why creating one dog makes it 42.
  Item& count = TAnimalClass().classData("nCount");
  EXPECT_EQ(&count, &TDogClass().classData("NCOUNT"));
  EXPECT_TRUE(same(count, animal.send("nCount"_m)));
  count = 41;
  EXPECT_EQ(dog.send("nCount"_m).i64(), 41);
  newAnimal("TDOG", "Fido");
  EXPECT_EQ(TAnimalClass().classData("nCount").i64(), 42);

  TDogClass().classData("lRegistered") = true;
  EXPECT_TRUE(dog.send("lRegistered"_m).log());
  EXPECT_FALSE(animal.send("lRegistered"_m).log());
}

TEST(Classes, ClassesAreBuiltOnTheFirstCallOfTheirFunction) {
  // No earlier test may call TLAZYTHING, because the class would then exist already. The symbol
  // and its function are there before the class, and calling the function builds it.
  EXPECT_EQ(findClass("TLAZYTHING"), nullptr);
  Symbol* fn = findSymbol("TLAZYTHING");
  ASSERT_NE(fn, nullptr);
  ASSERT_NE(fn->fn, nullptr);
  Item o = call(*fn);
  ASSERT_NE(findClass("TLazyThing"), nullptr);
  EXPECT_EQ(o.send("nValue"_m).i64(), 7);
}

TEST(Classes, LibraryClassDerivedFromARunTimeClass) {
  Item e = callByName("TMYERROR", {});
  EXPECT_EQ(e.send("ClassName"_m).str(), "TMYERROR");
  EXPECT_TRUE(e.send("IsKindOf"_m, "ERROR").log());
  EXPECT_EQ(e.send("Severity"_m).ni(), ES_ERROR);
  EXPECT_EQ(e.send("Description"_m).str(), "");
  EXPECT_EQ(e.send("cExtra"_m).str(), "more");
}

TEST(Classes, SendingByNameHeldInAString) {
  Item dog = newAnimal("TDOG", "Rex");
  std::string msg = "speak";
  EXPECT_EQ(sendByName(dog, msg, {}).str(), "Woof!");
  EXPECT_EQ(call("__OBJSENDMSG"_f, dog, "_cBreed", "Collie").str(), "Collie");
  EXPECT_EQ(dog[TDogData::cBreed].str(), "Collie");
  EXPECT_TRUE(call("__OBJHASMSG"_f, dog, "Speak").log());
  EXPECT_FALSE(call("__OBJHASMSG"_f, dog, "Fly").log());
}

TEST(Classes, UnknownMessagesRaiseTheNoMethodError) {
  Item dog = newAnimal("TDOG", "Rex");
  // A name starting with an underscore is an assignment and has error codes of its own; its
  // operation is reported without the underscore, so "_Wings" gives "WINGS".
  struct Case {
    Item receiver;
    const char* msg;
    int genCode;
    int subCode;
    const char* operation;
  } cases[] = {
      {dog, "Fly", EG_NOMETHOD, 1004, "FLY"},
      {dog, "_Wings", EG_NOVARMETHOD, 1005, "WINGS"},
      {Item(), "End", EG_NOMETHOD, 1004, "END"},
      {Item(5), "Eval", EG_NOMETHOD, 1004, "EVAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    ErrorCapture errors("instead");
    Item r = sendByName(c.receiver, c.msg, std::vector<Item>{1});
    EXPECT_EQ(r.str(), "instead");
    ASSERT_EQ(errors.count(), 1u);
    Item e = errors.error();
    EXPECT_EQ(e[ErrorData::GenCode].ni(), c.genCode);
    EXPECT_EQ(e[ErrorData::SubCode].ni(), c.subCode);
    EXPECT_EQ(e[ErrorData::Operation].str(), c.operation);
    EXPECT_EQ(e[ErrorData::SubSystem].str(), "BASE");
    ASSERT_EQ(e[ErrorData::Args].len(), 2u);  // the receiver, then the arguments
    // Only object receivers are checked for identity; for NIL and 5 the length of the argument
    // list is what counts.
    EXPECT_TRUE(e[ErrorData::Args][1].sameAs(c.receiver) || !c.receiver.isObject());
  }
}

}  // namespace
