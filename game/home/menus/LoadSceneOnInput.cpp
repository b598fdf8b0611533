/*
 * Polls the Submit axis every frame and loads PlayScene while it reads exactly 1.
 */
#include "game/home/menus/LoadSceneOnInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

void LoadSceneOnInput::Update() {
    if (engine::Input::GetAxisRaw("Submit") == 1.0f) engine::Engine::Current().scenes().LoadScene("PlayScene");
}
