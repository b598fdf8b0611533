#pragma once
#include <string>

#include "engine/storage/StoreNotice.h"

// What the player reads about a notice of the settings store: a popup's title and message.
struct StoreNoticeText {
    std::string title;
    std::string message;

    static StoreNoticeText For(const engine::StoreNotice& notice);
};
