/*
 * Holds the focus state and tells registered handlers when it changes. It starts as focused, so a
 * first report of true reaches nobody.
 */
#include "engine/input/FocusEvents.h"

#include <algorithm>

namespace engine {

FocusEvents::State& FocusEvents::state() {
    static State s;
    return s;
}

int FocusEvents::Add(Handler handler) {
    State& s = state();
    int id = s.nextId++;
    s.handlers.emplace_back(id, std::move(handler));
    return id;
}

void FocusEvents::Remove(int id) {
    std::erase_if(state().handlers, [id](const auto& entry) { return entry.first == id; });
}

void FocusEvents::Notify(bool focused) {
    State& s = state();
    if (s.focused == focused) return;
    // Set before the handlers run, so that focused() agrees with their argument.
    s.focused = focused;
    // A handler may add or remove handlers: run the ones registered now that are still there.
    std::vector<int> ids;
    for (const auto& entry : s.handlers) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = std::find_if(s.handlers.begin(), s.handlers.end(), [id](const auto& entry) { return entry.first == id; });
        if (it == s.handlers.end()) continue;
        // Copied because the handler may remove itself or add others, which would destroy or move
        // the stored one while it runs.
        Handler handler = it->second;
        handler(focused);
    }
}

bool FocusEvents::focused() { return state().focused; }

}  // namespace engine
