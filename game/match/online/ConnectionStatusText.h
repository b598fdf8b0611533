#pragma once
#include "engine/core/Component.h"
#include "game/screenkit/TextLabelView.h"

// The in-match line that tells of a lost connection in an online match: this client's own
// while it reconnects, or another member's while the match waits for it. Hidden otherwise.
class ConnectionStatusText : public engine::Component {
public:
    TextLabelView statusText;

protected:
    void Update() override;
};
