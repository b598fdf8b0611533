/*
 * Each handler calls its provider's callback if one is set, since calling an empty std::function
 * would throw, and otherwise logs a warning.
 */
#include "game/ui/ProviderSignIn.h"

#include "engine/core/Log.h"

void ProviderSignIn::Facebook() {
    if (facebookLogin) facebookLogin();
    else engine::Log::Warning("Facebook sign-in is not available in this build");
}

void ProviderSignIn::Apple() {
    if (appleLogin) appleLogin();
    else engine::Log::Warning("Sign in with Apple is not available in this build");
}

void ProviderSignIn::LinkFacebook() {
    if (facebookLinkAccount) facebookLinkAccount();
    else engine::Log::Warning("Facebook sign-in is not available in this build");
}
