#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

// A multicast callback of the event hub. Handlers run synchronously, in the order they
// were added, inside Raise. Adding a handler twice means it is called twice; removing it
// takes away its latest subscription. A member handler is identified by its object and
// method, any other handler by the id Add returned.
template <class... Args>
class HubEvent {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = uint64_t;

    explicit HubEvent(const char* name) : name_(name) {}
    HubEvent(const HubEvent&) = delete;
    HubEvent& operator=(const HubEvent&) = delete;

    const char* name() const { return name_; }

    template <class C, class Method>
    void Add(C* target, Method method) {
        entries_.push_back({Identity::Of(target, method), [target, method](Args... args) { (target->*method)(args...); }});
    }

    template <class C, class Method>
    void Remove(C* target, Method method) {
        RemoveLast(Identity::Of(target, method));
    }

    HandlerId Add(Handler handler) {
        HandlerId id = nextId_++;
        entries_.push_back({Identity::OfId(id), std::move(handler)});
        return id;
    }

    void Remove(HandlerId id) { RemoveLast(Identity::OfId(id)); }

    // Handlers added or removed by a handler take effect from the next raise on.
    void Raise(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) entry.handler(args...);
    }

    size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    struct Identity {
        const void* target = nullptr;
        std::type_index method = typeid(void);
        std::array<unsigned char, 4 * sizeof(void*)> bytes{};
        HandlerId id = 0;

        template <class C, class Method>
        static Identity Of(C* target, Method method) {
            static_assert(sizeof(Method) <= 4 * sizeof(void*), "unsupported handler type");
            Identity identity;
            identity.target = target;
            identity.method = typeid(Method);
            std::memcpy(identity.bytes.data(), &method, sizeof(Method));
            return identity;
        }
        static Identity OfId(HandlerId id) {
            Identity identity;
            identity.id = id;
            return identity;
        }
        bool operator==(const Identity& other) const {
            return target == other.target && method == other.method && bytes == other.bytes && id == other.id;
        }
    };
    struct Entry {
        Identity identity;
        Handler handler;
    };

    void RemoveLast(const Identity& identity) {
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i].identity == identity) {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    const char* name_;
    std::vector<Entry> entries_;
    HandlerId nextId_ = 1;
};
