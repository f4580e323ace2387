#include "engine/core/Cast.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct Base {
    virtual ~Base() = default;
    int base = 1;
};
struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 2;
};
struct Sized {
    virtual ~Sized() = default;
    int size = 3;
};
// The interfaces sit at different places in each type, so a remembered place must be the type's own.
struct Button : Base, Clickable {};
struct Panel : Base, Sized, Clickable {};
struct Label : Base {};
struct Shared : virtual Base {};
struct Diamond : Shared, Clickable, virtual Base {};

TEST(CachedCast, FindsTheInterfaceWhereEachTypeHoldsIt) {
    Button button;
    Panel panel;
    Label label;
    Diamond diamond;
    const std::vector<Base*> objects{&button, &panel, &label, static_cast<Shared*>(&diamond)};
    // Twice round, so that the second answers come from what the first remembered.
    for (int round = 0; round < 2; ++round) {
        for (Base* object : objects) {
            EXPECT_EQ(CachedCast<Clickable>(object), dynamic_cast<Clickable*>(object));
            EXPECT_EQ(CachedCast<const Sized>(static_cast<const Base*>(object)), dynamic_cast<const Sized*>(object));
        }
    }
    EXPECT_EQ(CachedCast<Clickable>(static_cast<Base*>(&panel))->clicks, 2);
    EXPECT_EQ(CachedCast<Clickable>(static_cast<Base*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace Engine
