#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components one step of the frame visits, kept in the order the engine's objects and
// their components were created, so a step over the schedule meets them in the same order
// as a walk over every object would, without touching the objects that take no part.
class ComponentSchedule {
public:
    // Joins at once, in its place: a visit under way still reaches it if it comes later.
    void Insert(Component& component);
    // Leaves at once; safe during a visit. The component must still exist.
    void Remove(const Component& component);

    // Calls visit(component) in order; a false result takes the component off the schedule.
    template <class Visit> void VisitAll(Visit&& visit);

    bool Contains(const Component& component) const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        uint64_t objectId;
        uint64_t componentId;
        Component* component;  // null once it left
        bool operator<(const Entry& other) const {
            return objectId != other.objectId ? objectId < other.objectId : componentId < other.componentId;
        }
    };
    static Entry EntryOf(const Component& component);
    void Settle();

    std::vector<Entry> entries_;  // sorted; entries of components that left are null until settled
    size_t cursor_ = 0;
    bool visiting_ = false;
    bool holes_ = false;
};

template <class Visit> void ComponentSchedule::VisitAll(Visit&& visit) {
    Settle();
    visiting_ = true;
    for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
        Component* component = entries_[cursor_].component;
        if (component && !visit(*component)) {
            entries_[cursor_].component = nullptr;
            holes_ = true;
        }
    }
    visiting_ = false;
}

}  // namespace engine
