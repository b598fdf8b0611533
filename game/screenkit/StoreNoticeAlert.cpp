#include "game/screenkit/StoreNoticeAlert.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Tween.h"
#include "game/screenkit/AlertPopUp.h"

namespace {
// Above the scenes' popups (10), so that nothing hides the notice.
constexpr int kSortingOrder = 20;
}  // namespace

StoreNoticeAlert* StoreNoticeAlert::CreateDefault() {
    if (Instance) return Instance;
    auto* object = engine::GameObject::Create("StoreNoticeCanvas");
    object->AddComponent<engine::ui::Canvas>()->sortingOrder = kSortingOrder;
    auto* alert = object->AddComponent<StoreNoticeAlert>();
    alert->popup = AlertPopUp::Create(object->transform());
    return alert;
}

void StoreNoticeAlert::Awake() {
    if (!engine::KeepFirstInstance(this, Instance)) return;
    listening_ = true;
    // Notices arrive inside whatever wrote to the store; they wait for the next frame to be shown.
    engine::SettingsStore::Default().SetNoticeHandler(
        [this](const engine::StoreNotice& notice) { waiting_.push_back(StoreNoticeText::For(notice)); });
}

void StoreNoticeAlert::Update() {
    if (!popup) return;
    if (popup->gameObject().activeSelf()) {
        // Screens stop every running animation when they change, which can leave the panel above the
        // screen behind its dimmed backdrop; a drop cut short starts again.
        engine::GameObject* panel = popup->animatingContainer;
        if (panel && !engine::ui::Tween::IsTweening(*panel) && panel->transform().localPosition().y != 0.0f) popup->LeanMove();
        return;
    }
    if (waiting_.empty()) return;
    StoreNoticeText next = std::move(waiting_.front());
    waiting_.pop_front();
    popup->SetTitle(next.title).SetMessage(next.message).ShowPopup();
}

void StoreNoticeAlert::OnDestroy() {
    if (listening_ && engine::SettingsStore::HasDefault()) engine::SettingsStore::Default().SetNoticeHandler({});
    engine::ReleaseInstance(this, Instance);
}
