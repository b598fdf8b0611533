#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Whether the game has the player's attention: the window holds the input focus and, on a
// phone, the app is in the foreground. The window reports the changes; handlers hear each
// change once, on the main thread.
class FocusEvents {
public:
    using Handler = std::function<void(bool focused)>;

    static int Add(Handler handler);
    static void Remove(int id);
    // A report of the platform; handlers run only when the state changes.
    static void Notify(bool focused);
    static bool focused();

private:
    struct State {
        bool focused = true;
        int nextId = 1;
        std::vector<std::pair<int, Handler>> handlers;
    };
    static State& state();
};

}  // namespace engine
