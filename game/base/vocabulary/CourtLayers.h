#pragma once

// The physics layers of a match and which of them meet. The players' volumes only care
// about one thing each (the feet about the kitchens, the shot window about the ball), so
// they are kept out of every other pair: those pairs would be tested every physics step.
class CourtLayers {
public:
    CourtLayers() = delete;

    static constexpr int DEFAULT = 0;  // the court, the players' bodies
    static constexpr int KITCHEN = 8;
    static constexpr int FEET = 9;
    static constexpr int SHOT_WINDOW = 10;
    static constexpr int BALL = 11;
    // An online player's body: the ball passes through it. Each client has the players
    // where it last heard of them, so a bounce off a body would fly the ball differently
    // on every client.
    static constexpr int ONLINE_BODY = 12;

    // Sets which layers meet; safe to call again.
    static void Apply();
};
