#include <SDL.h>

#include <cstdio>
#include <memory>
#include <random>

#include "CommandLine.h"
#include "DesktopWindow.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/WebPage.h"
#include "engine/storage/SettingsStore.h"

int main(int argc, char** argv) {
    CommandLine options;
    if (auto exitCode = options.Parse(argc, argv)) return *exitCode;

    if (!options.dataDir.empty()) engine::Paths::SetDataDirectory(options.dataDir);
    if (!options.configFile.empty() && !engine::Configuration::LoadFile(options.configFile)) return 2;
    engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());
    engine::SettingsStore::Install(
        std::make_unique<engine::SettingsStore>(engine::Paths::DataDirectory() / "settings.db"));

    std::unique_ptr<DesktopWindow> window;
    if (options.headless) {
        engine::WebPage::SetOpener([](const std::string& url) {
            engine::Log::Info("web page (not opened in headless mode): " + url);
            return true;
        });
    } else {
        window = std::make_unique<DesktopWindow>();
        std::string error;
        if (!window->Open("Pickleball", error)) {
            std::fprintf(stderr, "pickleball: %s\n", error.c_str());
            return 1;
        }
    }

    engine::Engine engine;
    engine.scenes().Register(0, "Home", [] { engine::GameObject::Create("Main Camera"); });
    engine.scenes().LoadScene(0);

    using Mode = engine::FrameClock::Mode;
    engine::FrameClock clock(options.headless ? (options.realtime ? Mode::FixedRealtime : Mode::Fixed) : Mode::Measured);
    for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (window && !window->PumpEvents()) break;
        engine.Frame(clock.NextFrame());
        if (window) window->Present();
    }
    return 0;
}
