#pragma once

// Makes the serve, celebration and disappointment behaviours known to the animators by the
// names the character's controller data uses. Call once before characters are built.
class PlayerStateBehaviours {
public:
    static void Register();
};
