#pragma once
#include <functional>

// A query hook of the event hub: one registered function that answers a question.
// Registering replaces the previous function; removing clears it only when the same
// object registered it. Asking with nothing registered gives the empty answer R{}.
template <class R>
class HubQuery {
public:
    HubQuery() = default;
    HubQuery(const HubQuery&) = delete;
    HubQuery& operator=(const HubQuery&) = delete;

    template <class C>
    void Add(C* target, R (C::*method)()) {
        owner_ = target;
        query_ = [target, method]() { return (target->*method)(); };
    }

    template <class C>
    void Remove(C* target, R (C::*)()) {
        if (owner_ != target) return;
        owner_ = nullptr;
        query_ = nullptr;
    }

    bool registered() const { return static_cast<bool>(query_); }
    R Ask() const { return query_ ? query_() : R{}; }

private:
    const void* owner_ = nullptr;
    std::function<R()> query_;
};
