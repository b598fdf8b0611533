/*
 * Two inputs drive the button: the master-connected event makes it pressable, while a per-frame
 * poll of the session greys it and words the notice.
 */
#include "game/home/online/StartGameButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/services/online/OnlineNotices.h"
#include "game/services/online/OnlineSession.h"

void StartGameButtonUI::OnEnable() {
    EventManager::onMasterConnected.Add(this, &StartGameButtonUI::OnMasterConnected);
    // The event may have fired before this subscription, so a session that is already ready is
    // handled here.
    if (OnlineSession::Instance().Client().IsConnectedAndReady()) OnMasterConnected();
    // Reset together with the text, so a reason that still holds counts as new in the next Update
    // and is shown again.
    shownReason_.clear();
    if (unavailableText) unavailableText->text = "";
}
void StartGameButtonUI::OnDisable() { EventManager::onMasterConnected.Remove(this, &StartGameButtonUI::OnMasterConnected); }

void StartGameButtonUI::OnMasterConnected() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->interactable = true;
}

// The session keeps trying in the background; the card follows what it last found.
void StartGameButtonUI::Update() {
    OnlineSession& session = OnlineSession::Instance();
    const bool ready = session.Client().IsConnectedAndReady();
    const std::string reason = !ready && session.UnavailableReason() ? *session.UnavailableReason() : std::string();
    if (reason == shownReason_) return;
    shownReason_ = reason;
    // An empty reason only clears the text; pressability returns through OnMasterConnected.
    if (!reason.empty()) {
        if (auto* button = GetComponent<engine::ui::Button>()) button->interactable = false;
    }
    if (unavailableText) unavailableText->text = reason.empty() ? "" : OnlineNotices::UnavailableMessage(reason);
}
