#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// A list of listeners called in the order they were added (a button's click, a slider's change).
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Listeners added or removed by a listener take effect from the next call.
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& [id, listener] : snapshot) {
            if (listener) listener(args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine::ui
