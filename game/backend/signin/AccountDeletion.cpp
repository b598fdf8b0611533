/*
 * Deletes the player's account by one of two routes. A guest exists only in the settings store, so
 * clearing it and signing out happens at once. A signed-in account is deleted by a backend
 * request, and the sign-out and login screen wait for a successful answer.
 */
#include "game/backend/signin/AccountDeletion.h"

#include "engine/core/Log.h"
#include "engine/core/WebPage.h"
#include "engine/storage/SettingsStore.h"
#include "game/backend/api/APIManager.h"
#include "game/backend/profile/PlayerProfile.h"
#include "game/backend/providers/AppleSignInManager.h"
#include "game/match/ConstantKeys.h"
#include "game/ui/HomeSceneManager.h"
#include "game/ui/HomeSceneUIManager.h"

namespace {
void ShowLogin() {
    if (HomeSceneManager::Instance && HomeSceneManager::Instance->HomeSceneUIManager_Instance) {
        HomeSceneManager::Instance->HomeSceneUIManager_Instance->ShowLoginScreen();
    }
}
}  // namespace

void AccountDeletion::DeleteAccount() {
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile->GetLoginType() == LoginType::GuestLogin) {
        // Empties the whole store, so other saved settings go along with the player record.
        engine::SettingsStore::Default().DeleteAll();
        // The deleted guest is signed out with its store, so nothing writes it back.
        profile->SetLoginType(LoginType::None);
        ShowLogin();
    } else if (APIManager::Instance) {
        APIManager::Instance->DeleteUserData_Call(0, [](const LeaderboardResponse& response) {
            // When the backend refuses, the player stays signed in and on the same screen.
            if (!response.status) return;
            // A deleted Apple account also gives up the app's Apple credentials.
            if (AppleSignInManager::Instance && AppleSignInManager::Instance->signedInWithApple && APIManager::Instance) {
                APIManager::Instance->RevokeToken_Call();
                AppleSignInManager::Instance->signedInWithApple = false;
            }
            PlayerProfile::Instance()->SetLoginType(LoginType::None);
            ShowLogin();
        });
    } else {
        engine::Log::Error("the account cannot be deleted: the REST client is not in the scene");
    }
    // Opened on every route, even when the REST client is absent, and placed outside the backend
    // callback.
    engine::WebPage::Open(ConstantKeys::ACCOUNT_DELETION_URL());
}
