#include "engine/core/Cast.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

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

// More types than a call keeps at hand, each a Clickable at a place of its own or none, so that what one type
// remembered is taken over by another now and then.
template <int N>
struct Numbered : Base {
    char padding[N + 1] = {};
};
template <int N>
struct NumberedClickable : Numbered<N>, Clickable {};

template <int... N>
std::vector<std::unique_ptr<Base>> MakeNumbered(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<Base>> made;
    (made.push_back(std::make_unique<Numbered<N>>()), ...);
    (made.push_back(std::make_unique<NumberedClickable<N>>()), ...);
    return made;
}

TEST(CachedCast, KeepsEachTypesAnswerAmongManyTypes) {
    const std::vector<std::unique_ptr<Base>> objects = MakeNumbered(std::make_integer_sequence<int, 40>());
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < objects.size(); i += round + 1) {
            Base* object = objects[i].get();
            ASSERT_EQ(CachedCast<Clickable>(object), dynamic_cast<Clickable*>(object)) << i;
            ASSERT_EQ(CachedCast<const Base>(object), object) << i;
        }
    }
}

}  // namespace
}  // namespace Engine
