// Objects made through their base: shared ownership, deletion through the base, the base's weak self.
#include "kit/core/shared_through.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct Base : std::enable_shared_from_this<Base> {
  virtual ~Base() = default;
};

struct Counted final : Base {
  explicit Counted(int& alive, std::string name = "counted") : alive(alive), name(std::move(name)) {
    if (this->name.empty()) throw std::invalid_argument("no name");
    ++alive;
  }
  ~Counted() override { --alive; }
  int& alive;
  std::string name;
};

TEST(MakeSharedThrough, OwnsTheObjectThroughItsBaseUntilTheLastPointerGoes) {
  int alive = 0;
  std::shared_ptr<Counted> typed = kit::makeSharedThrough<Base, Counted>(alive, "pump");
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(typed->name, "pump");
  // The base's weak self is set: shared_from_this shares the one owner.
  std::shared_ptr<Base> self = typed->shared_from_this();
  EXPECT_EQ(self.get(), static_cast<Base*>(typed.get()));
  EXPECT_EQ(typed.use_count(), 2);
  typed.reset();
  EXPECT_EQ(alive, 1);
  self.reset();
  EXPECT_EQ(alive, 0);

  std::shared_ptr<const Counted> constant = kit::makeSharedThrough<const Base, const Counted>(alive);
  EXPECT_EQ(alive, 1);
  constant.reset();
  EXPECT_EQ(alive, 0);
}

TEST(MakeSharedThrough, AConstructorThatThrowsLeavesNothing) {
  int alive = 0;
  EXPECT_THROW((kit::makeSharedThrough<Base, Counted>(alive, "")), std::invalid_argument);
  EXPECT_EQ(alive, 0);
}

}  // namespace
