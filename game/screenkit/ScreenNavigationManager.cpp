/*
 * Moves between the screens in allScreens, using previousScreens as a stack: going forward pushes
 * the screen being left, going back pops it. The old screen is hidden before the new one is shown.
 * Both directions end in UpdateHeader, which reads the login type and the current screen.
 */
#include "game/screenkit/ScreenNavigationManager.h"

#include "engine/core/Log.h"
#include "game/base/profile/PlayerProfile.h"

void ScreenNavigationManager::Awake() { Instance = this; }

void ScreenNavigationManager::OnDestroy() {
    // A newer instance may have taken the slot in its own Awake, so only the present holder clears
    // it.
    if (Instance == this) Instance = nullptr;
}

CustomScreenNavigation::Screen* ScreenNavigationManager::GetScreen(ScreensEnum screen) const {
    for (auto* candidate : allScreens) {
        if (candidate && candidate->thisScreen == screen) return candidate;
    }
    return nullptr;
}

void ScreenNavigationManager::NextScreen(ScreensEnum screen) {
    // Asking for the screen already shown leaves the stack alone and only refreshes the header.
    if (!CurrentScreen || CurrentScreen->thisScreen != screen) {
        CustomScreenNavigation::Screen* next = GetScreen(screen);
        if (!next) {
            engine::Log::Error("no screen " + ScreensEnumName(screen) + " in this scene");
        } else {
            if (CurrentScreen) {
                previousScreens.push_back(CurrentScreen);
                CurrentScreen->Hide();
            }
            CurrentScreen = next;
            CurrentScreen->Show();
        }
    }
    UpdateHeader();
}

void ScreenNavigationManager::GoBackToPreviousScreen() {
    // The back button is hidden wherever the stack is empty; a stray call keeps the screen.
    if (previousScreens.empty()) {
        engine::Log::Warning("back pressed with nothing to go back to");
        UpdateHeader();
        return;
    }
    if (CurrentScreen) CurrentScreen->Hide();
    // The screen being left is not pushed. After Home, Shop, Settings the stack is Home, Shop;
    // going back shows Shop and leaves Home.
    CurrentScreen = previousScreens.back();
    previousScreens.pop_back();
    CurrentScreen->Show();
    UpdateHeader();
}

void ScreenNavigationManager::UpdateHeader() {
    if (!headerUI) return;
    LoginType login = PlayerProfile::Instance()->GetLoginType();
    if (login == LoginType::GuestLogin || login == LoginType::SocialLogin) {
        headerUI->Show();
        if (CurrentScreen && CurrentScreen->thisScreen == ScreensEnum::HomeScreen) headerUI->HideBackButton();
        else headerUI->ShowBackButton();
    } else {
        headerUI->Hide();
    }
}
