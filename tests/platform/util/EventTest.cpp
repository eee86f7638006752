/*
 * Exercises Event with handlers that append to a local vector or bump a counter, then compares
 * what ran, and in what order, with a fixed expectation. Handlers join as a lambda, as an object
 * with a member function pointer, or through a scoped guard, and leave by the returned Connection
 * or by the same object and member pair. The later tests clear, destroy, copy or move an event, in
 * part from inside a handler while Invoke is still running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/util/Event.h"

using namespace deckstar;

namespace {

// Each call records who ran and with what: Tag * 100 + v, negated by the const method, so Tag 1
// raised with 5 gives 105 or -105. Calls must point to a live vector before a raise reaches the
// listener.
struct Listener {
    std::vector<int>* Calls = nullptr;
    int Tag = 0;
    void OnValue(int v) { Calls->push_back(Tag * 100 + v); }
    void OnValueConst(int v) const { Calls->push_back(-(Tag * 100 + v)); }
};

}  // namespace

TEST(Event, CallsInInsertionOrderAndRemovesByIdentity) {
    Event<int> event;
    std::vector<int> calls;
    Listener a{&calls, 1}, b{&calls, 2};
    Connection first = event.Add([&](int v) { calls.push_back(v); });
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValueConst);
    event.Invoke(5);
    EXPECT_EQ(calls, (std::vector<int>{5, 105, 205, -105}));

    // Removing a's non-const binding leaves b's binding and a's const binding alone.
    EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
    EXPECT_TRUE(event.Remove(first));
    calls.clear();
    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<int>{207, -107}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, RemovingAbsentHandlersAndRaisingEmptyDoNothing) {
    Event<const std::string&> event;
    event.Invoke("nobody listens");
    Listener stranger;
    Event<int> other;
    EXPECT_FALSE(other.Remove(&stranger, &Listener::OnValue));
    EXPECT_FALSE(other.Remove(Connection{}));

    Connection c = event.Add([](const std::string&) {});
    EXPECT_TRUE(event.Remove(c));
    EXPECT_FALSE(event.Remove(c));
    c.Disconnect();
    // A connection from another event never removes this event's handlers.
    Connection mine = other.Add([](int) {});
    EXPECT_FALSE(event.Remove(mine));
    EXPECT_TRUE(other.Contains(mine));
}

// Many listeners (every missile on one enemy, say) leave and join in any order: the rest keep
// their order and each connection knows whether it is still in.
TEST(Event, ManyListenersLeavingInAnyOrderKeepTheRestInOrder) {
    Event<> event;
    std::vector<int> calls;
    std::vector<Connection> connections;
    for (int i = 0; i < 300; ++i) connections.push_back(event.Add([&calls, i] { calls.push_back(i); }));
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) {
        // A third leaves through the event, a third through its own connection, and the 100 with i
        // % 3 == 2 stay.
        if (i % 3 == 0) {
            EXPECT_TRUE(event.Remove(connections[static_cast<size_t>(i)]));
        } else if (i % 3 == 1) {
            connections[static_cast<size_t>(i)].Disconnect();
        } else {
            expected.push_back(i);
        }
    }
    // Joining after 200 departures still means going last; 1000 lies outside 0 to 299, so it can't
    // be mistaken for an earlier handler.
    connections.push_back(event.Add([&calls] { calls.push_back(1000); }));
    expected.push_back(1000);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(event.Contains(connections[static_cast<size_t>(i)]), i % 3 == 2) << i;
    EXPECT_TRUE(event.Contains(connections.back()));
    event.Invoke();
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(event.Count(), expected.size());
}

TEST(Event, ChangesDuringARaise) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the handlers, which capture them by reference and read them only during
    // the raise, once both are assigned.
    Connection second, third;
    event.Add([&] {
        calls.push_back("first");
        event.Remove(second);  // not called yet: skipped in this raise
        event.Add([&] { calls.push_back("added"); });  // waits for the next raise
    });
    second = event.Add([&] { calls.push_back("second"); });
    third = event.Add([&] {
        calls.push_back("third");
        event.Remove(third);  // removing itself while running is fine
    });
    event.Add([&] { calls.push_back("fourth"); });

    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "fourth"}));
    calls.clear();
    event.Invoke();
    // "first" adds another handler on this raise too, but only the one from the previous raise
    // runs, so "added" appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "fourth", "added"}));
}

TEST(Event, ClearDuringARaiseStopsTheRest) {
    Event<> event;
    int calls = 0;
    event.Add([&] { ++calls; event.Clear(); });
    event.Add([&] { ++calls; });
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, OwnerDestroyedDuringARaise) {
    auto owner = std::make_unique<Event<>>();
    int calls = 0;
    // The handler destroys the event that holds it while Invoke is still on the stack, so Invoke
    // has to finish without its Event.
    owner->Add([&] { owner.reset(); });
    owner->Add([&] { ++calls; });
    owner->Invoke();
    EXPECT_EQ(calls, 0);  // the destroyed event's remaining handlers are dropped
}

TEST(Event, ScopedConnectionDisconnectsOnceAndOutlivesTheEvent) {
    std::vector<int> calls;
    Event<int> event;
    {
        ScopedConnection guard = event.AddScoped([&](int v) { calls.push_back(v); });
        event.Invoke(1);
        // The move hands over the duty to disconnect: the handler leaves when moved goes out of
        // scope, so Invoke(2) records nothing.
        ScopedConnection moved = std::move(guard);
        EXPECT_FALSE(guard.Connected());
        EXPECT_TRUE(moved.Connected());
    }
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(event.Count(), 0u);

    // Declared outside the block so that it is still there after its event is gone.
    ScopedConnection late;
    {
        Event<int> shortLived;
        late = shortLived.AddScoped([](int) {});
    }
    EXPECT_FALSE(late.Connected());  // and its destructor is harmless
}

TEST(Event, CopyStartsWithoutListenersMoveKeepsThem) {
    Event<int> event;
    int calls = 0;
    Connection c = event.Add([&](int) { ++calls; });
    Event<int> copy = event;
    copy.Invoke(0);
    EXPECT_EQ(calls, 0);
    Event<int> moved = std::move(event);
    moved.Invoke(0);
    EXPECT_EQ(calls, 1);
    // The connection was made by event, yet it follows its handler into moved.
    EXPECT_TRUE(moved.Remove(c));
}
