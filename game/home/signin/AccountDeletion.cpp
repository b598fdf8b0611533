/*
 * Deletes the account by login type: a guest's is wiped from the local store at once, while others
 * are deleted by a server request whose reply decides what follows. Both successful paths set the
 * login type to None and then show the login screen.
 */
#include "game/home/signin/AccountDeletion.h"

#include "engine/core/Log.h"
#include "engine/core/WebPage.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/services/rest/APIManager.h"
#include "game/services/signin/AppleSignInManager.h"

namespace {
const char* const kDeletionFailed = "Account not deleted";

void ShowLogin() {
    if (HomeSceneManager::Instance && HomeSceneManager::Instance->HomeSceneUIManager_Instance) {
        HomeSceneManager::Instance->HomeSceneUIManager_Instance->ShowLoginScreen();
    }
}
}  // namespace

void AccountDeletion::DeleteAccount() {
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile->GetLoginType() == LoginType::GuestLogin) {
        // Empties the whole settings store, not just the profile's entries.
        engine::SettingsStore::Default().DeleteAll();
        // The deleted guest is signed out with its store, so nothing writes it back.
        profile->SetLoginType(LoginType::None);
        ShowLogin();
    } else if (APIManager::Instance) {
        APIManager::Instance->DeleteUserData_Call(0, [](const LeaderboardResponse& response) {
            // A reply can arrive and still refuse the deletion. The player is then alerted and
            // stays signed in.
            if (!response.status) {
                RequestFailure::Refusal(APILinks::DELETE_ACCOUNT, response.message).Alert(kDeletionFailed);
                return;
            }
            // A deleted Apple account also gives up the app's Apple credentials.
            if (AppleSignInManager::Instance && AppleSignInManager::Instance->signedInWithApple && APIManager::Instance) {
                APIManager::Instance->RevokeToken_Call();
                // Cleared so that a later deletion in the same run does not revoke again.
                AppleSignInManager::Instance->signedInWithApple = false;
            }
            PlayerProfile::Instance()->SetLoginType(LoginType::None);
            ShowLogin();
        }, RequestFailure::AlertTitled(kDeletionFailed));
    } else {
        engine::Log::Error("the account cannot be deleted: the REST client is not in the scene");
    }
    // Runs after all three branches and does not depend on the server's reply.
    engine::WebPage::Open(ConstantKeys::ACCOUNT_DELETION_URL());
}
