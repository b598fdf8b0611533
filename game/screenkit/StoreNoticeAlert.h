#pragma once
#include <deque>

#include "engine/core/Component.h"
#include "game/screenkit/StoreNoticeText.h"

class AlertPopUp;

// Tells the player what the settings store reports: that progress is not being saved, or that the
// file found at start had to be set aside. It lives across scenes on its own canvas above every
// other popup, and shows one notice at a time, the next when the player has closed the last.
class StoreNoticeAlert : public engine::Component {
public:
    static inline StoreNoticeAlert* Instance = nullptr;

    ::AlertPopUp* popup = nullptr;

    // The alert with its canvas and popup, listening to the installed settings store once it wakes;
    // the existing one when there is one. Each scene asks for it, as a run may start in either.
    static StoreNoticeAlert* CreateDefault();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::deque<StoreNoticeText> waiting_;
    bool listening_ = false;
};
