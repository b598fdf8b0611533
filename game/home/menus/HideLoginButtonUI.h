#pragma once
#include "engine/core/Component.h"
#include "game/services/rest/APILinks.h"

// Keeps a sign-in button only on the platform it belongs to.
class HideLoginButtonUI : public engine::Component {
public:
    APILinks::SocialLoginPlatform supportedPlatform = APILinks::SocialLoginPlatform::androd;

protected:
    void Start() override {
        gameObject().SetActive(false);
        if (supportedPlatform == APILinks::SocialLoginPlatform::androd) gameObject().SetActive(true);
    }
};
