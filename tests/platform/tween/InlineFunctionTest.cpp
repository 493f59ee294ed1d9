#include "platform/tween/InlineFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace {

using tween::InlineFunction;

// A callable of about `Padding` bytes more than a shared owner, so that the owner's count
// shows when the callable's copies are made and destroyed.
template <std::size_t Padding>
struct Counted {
    std::shared_ptr<int> owner;
    std::array<char, Padding> padding{};
    int operator()(int x) const { return x + *owner + static_cast<int>(padding.size()); }
};

template <std::size_t Padding>
void ExpectCallsMovesAndReleases() {
    auto owner = std::make_shared<int>(1);
    {
        InlineFunction<int(int)> f = Counted<Padding>{owner};
        EXPECT_EQ(owner.use_count(), 2);
        EXPECT_EQ(f(2), 3 + static_cast<int>(Padding));
        InlineFunction<int(int)> moved = std::move(f);
        EXPECT_FALSE(f);
        EXPECT_EQ(owner.use_count(), 2);
        EXPECT_EQ(moved(2), 3 + static_cast<int>(Padding));
        InlineFunction<int(int)> assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned(0), 1 + static_cast<int>(Padding));
        assigned = nullptr;
        EXPECT_EQ(owner.use_count(), 1);
        assigned = Counted<Padding>{owner};
        EXPECT_EQ(owner.use_count(), 2);
    }
    EXPECT_EQ(owner.use_count(), 1);
}

TEST(InlineFunction, CallsMovesAndReleasesCallablesKeptInsideOrOnTheHeap) {
    ExpectCallsMovesAndReleases<0>();   // well inside
    ExpectCallsMovesAndReleases<32>();  // exactly the 48 bytes kept inside
    ExpectCallsMovesAndReleases<33>();  // one step too large: on the heap
    ExpectCallsMovesAndReleases<200>();
}

TEST(InlineFunction, EmptyStdFunctionOrNullPointerMakesAnEmptyFunction) {
    InlineFunction<void()> fromEmpty = std::function<void()>{};
    void (*none)() = nullptr;
    InlineFunction<void()> fromNull = none;
    EXPECT_FALSE(fromEmpty);
    EXPECT_FALSE(fromNull);
    int calls = 0;
    InlineFunction<void()> fromFunction = std::function<void()>([&] { ++calls; });
    ASSERT_TRUE(fromFunction);
    fromFunction();
    EXPECT_EQ(calls, 1);
}

}  // namespace
