#pragma once
// A multicast callback list: handlers are called synchronously in the order they were added.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// Names one handler of one event; pass it to Event::Remove.
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Handlers belong to the instance they were added to: a copy starts empty.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    EventToken Add(Handler handler) {
        auto next = std::make_shared<List>(*_handlers);
        EventToken token{++_lastId};
        next->push_back({token.id, std::make_shared<const Handler>(std::move(handler))});
        _handlers = std::move(next);
        return token;
    }

    /// Removing an unknown or already removed token does nothing.
    void Remove(EventToken token) {
        auto next = std::make_shared<List>();
        next->reserve(_handlers->size());
        for (const auto& entry : *_handlers)
            if (entry.id != token.id) next->push_back(entry);
        _handlers = std::move(next);
    }

    void Clear() { _handlers = std::make_shared<List>(); }
    std::size_t Count() const { return _handlers->size(); }

    /// Calls the handlers present when the raise began, even one removed during the raise.
    void Raise(Args... args) const {
        if (_handlers->empty()) return;
        std::shared_ptr<const List> snapshot = _handlers;
        for (const auto& entry : *snapshot)
            (*entry.handler)(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<const Handler> handler;
    };
    using List = std::vector<Entry>;

    // Copy-on-write: a raise holds its snapshot while handlers are added or removed.
    std::shared_ptr<const List> _handlers = std::make_shared<List>();
    std::uint64_t _lastId = 0;
};

/// Removes its handler when it goes out of scope (for handlers a component owns for its life).
/// The event must outlive the subscription.
class EventSubscription {
public:
    EventSubscription() = default;
    template <typename... Args>
    EventSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : _remove([&event, token = event.Add(std::move(handler))] { event.Remove(token); }) {}
    EventSubscription(EventSubscription&& other) noexcept
        : _remove(std::exchange(other._remove, {})) {}
    EventSubscription& operator=(EventSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _remove = std::exchange(other._remove, {});
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { Reset(); }

    void Reset() {
        if (_remove) std::exchange(_remove, {})();
    }
    explicit operator bool() const { return static_cast<bool>(_remove); }

private:
    std::function<void()> _remove;
};

}  // namespace Engine
