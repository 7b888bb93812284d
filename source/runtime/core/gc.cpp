// Trial deletion over every live container: a container whose references all
// come from other containers that nothing outside refers to is garbage.
#include "corvane/gc.h"

#include <vector>

#include "corvane/frame.h"
#include "corvane/item.h"

namespace cz {

class Collector {
 public:
  static Collector& instance() {
    static Collector c;
    return c;
  }

  void link(GcObject* o) {
    o->gcNext_ = head_;
    if (head_) head_->gcPrev_ = o;
    head_ = o;
    ++count_;
  }

  void unlink(GcObject* o) {
    if (o->gcPrev_)
      o->gcPrev_->gcNext_ = o->gcNext_;
    else
      head_ = o->gcNext_;
    if (o->gcNext_) o->gcNext_->gcPrev_ = o->gcPrev_;
    --count_;
  }

  std::size_t count() const { return count_; }

  std::size_t collect() {
    for (GcObject* o = head_; o; o = o->gcNext_) {
      o->gcRefs_ = std::int32_t(o->refs_);
      o->gcMarked_ = false;
    }
    // Take away the references that containers hold on each other.
    struct Subtract : GcObject::Visitor {
      void operator()(const Item& i) override {
        if (GcObject* c = containerOf(i)) --c->gcRefs_;
      }
    } subtract;
    for (GcObject* o = head_; o; o = o->gcNext_) o->visit(subtract);

    // What is still referenced from outside, and all it reaches, lives.
    std::vector<GcObject*> stack;
    for (GcObject* o = head_; o; o = o->gcNext_)
      if (o->gcRefs_ > 0 && !o->gcMarked_) {
        o->gcMarked_ = true;
        stack.push_back(o);
      }
    struct Mark : GcObject::Visitor {
      std::vector<GcObject*>* stack;
      void operator()(const Item& i) override {
        if (GcObject* c = containerOf(i); c && !c->gcMarked_) {
          c->gcMarked_ = true;
          stack->push_back(c);
        }
      }
    } mark;
    mark.stack = &stack;
    while (!stack.empty()) {
      GcObject* o = stack.back();
      stack.pop_back();
      o->visit(mark);
    }

    std::vector<GcObject*> garbage;
    for (GcObject* o = head_; o; o = o->gcNext_)
      if (!o->gcMarked_) garbage.push_back(o);
    // Hold each one while the cycles are broken, then let them go.
    for (GcObject* o : garbage) o->retain();
    for (GcObject* o : garbage) o->clear();
    for (GcObject* o : garbage) o->release();
    return garbage.size();
  }

 private:
  static GcObject* containerOf(const Item& i) { return i.container(); }

  GcObject* head_ = nullptr;
  std::size_t count_ = 0;
};

GcObject::GcObject() { Collector::instance().link(this); }
GcObject::~GcObject() { Collector::instance().unlink(this); }

std::size_t collectGarbage() { return Collector::instance().collect(); }
std::size_t liveContainers() { return Collector::instance().count(); }

CZ_FUNCTION(HB_GCALL) {
  collectGarbage();
  return Item();
}

}  // namespace cz
