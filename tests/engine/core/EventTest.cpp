/*
 * Checks the order and lifetime rules of events by letting handlers write to a list or counter and
 * comparing it afterwards. The delicate cases are handlers that change or raise the event while it
 * is being raised, and subscriptions that end with their scope.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Event;
using Engine::EventToken;

TEST(Event, RaisesInOrderOfAddingAndEmptyRaiseDoesNothing) {
    Event<int> event;
    event.Raise(1);  // no handlers: nothing happens
    std::vector<std::string> calls;
    event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    EventToken b = event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.Raise(1);
    event.Remove(b);
    event.Remove(b);  // removing twice is harmless
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(Event, RaiseUsesTheHandlersPresentWhenItBegan) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference; it gets its value
    // before the first raise.
    EventToken second;
    event.Add([&] {
        calls.push_back("first");
        event.Remove(second);                         // still called in this raise
        event.Add([&] { calls.push_back("late"); });  // not called in this raise
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // This raise also adds another "late" handler, which again has to wait, so "late" appears
    // once.
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(Event, RaisesMayNest) {
    Event<int> event;
    std::vector<int> seen;
    event.Add([&](int depth) {
        seen.push_back(depth);
        // The depth is noted before the nested raise, hence 1, 2, 3; the check on depth ends the
        // recursion.
        if (depth < 3) event.Raise(depth + 1);
    });
    event.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Event, SubscriptionRemovesItsHandlerWhenGoneAndCopiesStartEmpty) {
    Event<> event;
    int calls = 0;
    {
        Engine::EventSubscription subscription(event, [&] { ++calls; });
        event.Raise();
        // The copy has no handlers although the original has one at this moment.
        Event<> copy = event;
        EXPECT_EQ(copy.Count(), 0u);
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
}
