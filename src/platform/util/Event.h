#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/util/Connection.h"
#include "platform/util/ScopedConnection.h"

namespace deckstar {

// A list of handlers called synchronously in the order they were added. Handlers are added
// as functions (removed through the returned Connection) or as member bindings (removed by
// the same object and method). A raise walks a snapshot: a handler removed during the raise
// is skipped if it was not called yet, a handler added during the raise waits for the next
// one. Removing an absent handler and raising without handlers do nothing.
//
// Copying an event gives an empty one: listeners subscribe to an instance, not to its value.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) : Event() {}
    Event& operator=(const Event& other) {
        if (this != &other) Clear();
        return *this;
    }
    Event(Event&& other) noexcept : state_(std::exchange(other.state_, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            state_ = std::exchange(other.state_, std::make_shared<State>());
        }
        return *this;
    }
    ~Event() { Clear(); }

    Connection Add(Handler handler) { return Insert(std::move(handler), {}); }

    template <class T, class R>
    Connection Add(T* object, R (T::*method)(Args...)) {
        return Insert([object, method](Args... args) { (object->*method)(args...); },
                      MakeKey(object, method));
    }
    template <class T, class R>
    Connection Add(const T* object, R (T::*method)(Args...) const) {
        return Insert([object, method](Args... args) { (object->*method)(args...); },
                      MakeKey(object, method));
    }

    // Adds a handler that is removed when the returned guard is destroyed.
    [[nodiscard]] ScopedConnection AddScoped(Handler handler) { return ScopedConnection(Add(std::move(handler))); }

    bool Remove(const Connection& connection) { return state_->Remove(connection.Id); }

    // Removes the most recently added binding of this object and method.
    template <class T, class M>
    bool Remove(const T* object, M method) {
        Key key = MakeKey(object, method);
        auto& slots = state_->Slots;
        for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
            if (!(*it)->Removed && (*it)->HasKey && (*it)->BindKey == key) return state_->Remove((*it)->Id);
        }
        return false;
    }

    bool Contains(const Connection& connection) const { return state_->Contains(connection.Id); }
    std::size_t Count() const { return state_->Live(); }
    void Clear() { state_->Clear(); }

    void Invoke(Args... args) const {
        // Hold the state: a handler may destroy the object owning this event.
        std::shared_ptr<State> state = state_;
        if (state->Slots.empty()) return;
        std::vector<std::shared_ptr<Slot>> snapshot = state->Slots;
        for (const auto& slot : snapshot) {
            if (!slot->Removed && slot->Fn) slot->Fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Key {
        const void* Object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> Method{};
        bool operator==(const Key&) const = default;
    };
    struct Slot {
        std::uint64_t Id = 0;
        Handler Fn;
        Key BindKey;
        bool HasKey = false;
        bool Removed = false;
    };
    struct State : EventRegistry {
        std::vector<std::shared_ptr<Slot>> Slots;
        // The slots' ids, in the same order. Ids only grow and slots are appended, so both are
        // ordered by id: a connection is found by a binary search over this list, without
        // reading the slots. A removed slot stays (marked) until removed ones make up half of
        // the list, so an event many listeners joined (every missile chasing one enemy, say)
        // is not closed up at each removal.
        std::vector<std::uint64_t> Ids;
        std::size_t Holes = 0;
        static constexpr std::uint64_t Gone = std::uint64_t{1} << 63;

        std::size_t Live() const { return Slots.size() - Holes; }
        std::ptrdiff_t Find(std::uint64_t id) const {
            auto it = std::lower_bound(Ids.begin(), Ids.end(), id,
                                       [](std::uint64_t a, std::uint64_t b) { return (a & ~Gone) < b; });
            return it != Ids.end() && *it == id ? it - Ids.begin() : -1;  // a removed one has Gone set
        }
        bool Remove(std::uint64_t id) override {
            const std::ptrdiff_t at = Find(id);
            if (at < 0) return false;
            Slots[static_cast<std::size_t>(at)]->Removed = true;
            Ids[static_cast<std::size_t>(at)] |= Gone;
            if (++Holes * 2 > Slots.size()) {
                std::erase_if(Slots, [](const auto& slot) { return slot->Removed; });
                std::erase_if(Ids, [](std::uint64_t i) { return (i & Gone) != 0; });
                Holes = 0;
            }
            return true;
        }
        bool Contains(std::uint64_t id) const override { return id != 0 && Find(id) >= 0; }
        void Clear() {
            for (auto& slot : Slots) slot->Removed = true;
            Slots.clear();
            Ids.clear();
            Holes = 0;
        }
    };

    template <class T, class M>
    static Key MakeKey(const T* object, M method) {
        static_assert(sizeof(M) <= sizeof(Key::Method), "member pointer too large for a binding key");
        Key key;
        key.Object = object;
        std::memcpy(key.Method.data(), &method, sizeof(M));
        return key;
    }

    Connection Insert(Handler handler, std::optional<Key> key);

    std::shared_ptr<State> state_;
};

template <class... Args>
Connection Event<Args...>::Insert(Handler handler, std::optional<Key> key) {
    auto slot = std::make_shared<Slot>();
    slot->Id = EventRegistry::NextId();
    slot->Fn = std::move(handler);
    if (key) {
        slot->BindKey = *key;
        slot->HasKey = true;
    }
    state_->Slots.push_back(slot);
    state_->Ids.push_back(slot->Id);
    return Connection{slot->Id, state_};
}

}  // namespace deckstar
