/*
 * Checks a web address and passes it to the replaceable opener or, without one, to SDL. Open runs
 * IsOpenable before either, so a replacement sees only addresses that passed.
 */
#include "engine/core/WebPage.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
std::string& Last() {
    static std::string last;
    return last;
}
// Only text is lowered, so prefix must already be in lower case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool WebPage::IsOpenable(const std::string& url) {
    std::string rest;
    if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Through unsigned char, bytes from 0x80 up are not mistaken for negative values below
        // 0x20, so UTF-8 text passes.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`';
    });
}

bool WebPage::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Error("refusing to open a web page that is not an http or https address: " + url);
        return false;
    }
    // Recorded before the attempt, so LastOpened also names an address that failed to open, but
    // not a refused one.
    Last() = url;
    if (Opener()) return Opener()(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error(std::string("could not open ") + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

// An empty function brings SDL back.
void WebPage::SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }
const std::string& WebPage::LastOpened() { return Last(); }

}  // namespace engine
