/*
 * Joins the configured web host and the fixed path, trimming the host's trailing slashes so the
 * path's leading slash is the only one between them.
 */
#include "game/base/vocabulary/ConstantKeys.h"

#include "engine/core/Configuration.h"

std::string ConstantKeys::ACCOUNT_DELETION_URL() {
    std::string host = engine::Configuration::Get("backend.web_host", "http://127.0.0.1:8080");
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + ACCOUNT_DELETION_PATH;
}
