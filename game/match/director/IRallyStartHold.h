#pragma once

// Something the next rally waits for once a rally has ended, before its outcome is applied
// and the ball goes to the server (an online match waits for a member who lost its
// connection). The director asks every frame while it waits.
class IRallyStartHold {
public:
    virtual ~IRallyStartHold() = default;
    virtual bool HoldRallyStart() const = 0;
};
