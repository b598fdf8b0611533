#pragma once
#include <functional>
#include <string>

namespace engine {

// Opens a web page in the device's browser. Only http and https addresses are opened,
// and never through a shell.
class WebPage {
public:
    static bool IsOpenable(const std::string& url);
    // Returns false (and logs) when the address is refused or nothing could open it.
    static bool Open(const std::string& url);
    // Replaces the browser (headless runs and tests record the address instead).
    static void SetOpener(std::function<bool(const std::string&)> opener);
    static const std::string& LastOpened();
};

}  // namespace engine
