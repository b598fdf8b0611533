/*
 * Checks that a room button starts unpressable and is unlocked by the connection event, provided
 * the button is active when the event is raised.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/home/online/StartGameButtonUI.h"

namespace {

TEST(StartGameButtonUITest, TheButtonBecomesPressableWhenTheServiceIsReachedWhileItIsShown) {
    engine::Engine engine;
    auto* object = engine::GameObject::Create("SinglesRoomButton");
    auto* button = object->AddComponent<engine::ui::Button>();
    button->interactable = false;
    object->AddComponent<StartGameButtonUI>();
    engine.Frame(0.016);
    EXPECT_FALSE(button->interactable) << "not connected yet";

    object->SetActive(false);
    EventManager::onMasterConnected.Raise();
    EXPECT_FALSE(button->interactable) << "a hidden button does not listen";

    // Showing the button again is followed by a second raise, since the first one went unheard
    // while it was hidden.
    object->SetActive(true);
    EventManager::onMasterConnected.Raise();
    EXPECT_TRUE(button->interactable);
}

}  // namespace
