#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>

#include "CommandLine.h"
#include "DataFolderInUse.h"
#include "StartupSignIn.h"
#include "TrainingSession.h"
#include "UiDump.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/WebPage.h"
#include "engine/net/http/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Window.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/BotDifficulty.h"
#include "game/match/behaviours/PlayerStateBehaviours.h"
#include "game/match/eventlog/EventLogFile.h"
#include "game/match/eventlog/TournamentEventLog.h"
#include "game/scenes/home/HomeScene.h"
#include "game/scenes/play/PlayScene.h"

namespace {
// The window's sides in pixels that the settings may ask for.
constexpr int MinWindowSide = 64;
constexpr int MaxWindowSide = 16384;

// --max-score, --rooms, --backend and --identity become the configuration the match and the services' clients read.
void ApplyServiceOptions(const CommandLine& options) {
    if (options.maxScore > 0) engine::Configuration::Set("match.max_score", std::to_string(options.maxScore));
    if (options.autoplaySkill) engine::Configuration::Set("autoplay.skill", std::to_string(*options.autoplaySkill));
    if (!options.bot.empty()) engine::Configuration::Set(BotDifficultyChoice::ConfigurationKey, options.bot);
    if (!options.rooms.empty()) engine::Configuration::Set("rooms.address", options.rooms);
    if (!options.backend.empty()) {
        std::string base = options.backend;
        while (!base.empty() && base.back() == '/') base.pop_back();
        engine::Configuration::Set("backend.dev_url", base + "/velbrook/api/");
        engine::Configuration::Set("backend.live_url", base + "/api/user/");
        engine::Configuration::Set("backend.web_host", base);
        engine::Configuration::Set("providers.url", base + "/providers");
        engine::Configuration::Set("apple.revoke_url", base + "/providers/apple/auth/revoke");
    }
    if (!options.identity.empty()) {
        engine::Configuration::Set("facebook.identity", options.identity);
        engine::Configuration::Set("apple.identity", options.identity);
    }
}
// A session that is over still lets the requests it started be answered (at most the REST
// time-out): a result whose answer is cut off is kept and sent at the next start, but the
// backend is up to date sooner this way.
void AwaitRequests(engine::Engine& engine, engine::FrameClock& clock) {
    const double limit = engine::Configuration::GetNumber("rest.timeout_seconds", 10.0, 0.1, 600.0) + 1.0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (engine::net::HttpClient::Shared().inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        engine.Frame(clock.NextFrame());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    if (auto exitCode = options.Parse(argc, argv)) return *exitCode;

    if (!options.dataDir.empty()) engine::Paths::SetDataDirectory(options.dataDir);
    if (!options.configFile.empty() && !engine::Configuration::LoadFile(options.configFile)) return 2;
    engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());
    // One copy of the game per data folder, held until the process ends: two would write their
    // progress over each other.
    engine::DataFolderLock folderLock(engine::Paths::DataDirectory());
    if (folderLock.heldElsewhere()) {
        std::fprintf(stderr, "pickleball: %s\n", DataFolderInUse::Explanation(folderLock).c_str());
        if (options.headless) return DataFolderInUse::kExitCode;
    } else if (!folderLock.held()) {
        engine::Log::Warning("the data folder " + engine::Paths::DataDirectory().string() + " cannot be locked (" +
                             folderLock.failure() + "); another copy of the game could use it at the same time");
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    if (options.headless) {
        engine::WebPage::SetOpener([](const std::string& url) {
            engine::Log::Info("web page (not opened in headless mode): " + url);
            return true;
        });
        engine::AudioDevice::OpenSilent();
        renderer = std::make_unique<engine::NullRenderer>();
    } else {
        window = std::make_unique<engine::Window>();
        engine::Window::Options windowOptions;
        windowOptions.vsync = options.screenshot.empty();
        // The window's size in pixels, e.g. a phone's screen for a screenshot.
        windowOptions.width = engine::Configuration::GetInteger("window.width", windowOptions.width, MinWindowSide, MaxWindowSide);
        windowOptions.height =
            engine::Configuration::GetInteger("window.height", windowOptions.height, MinWindowSide, MaxWindowSide);
        std::string error;
        if (!window->Open(windowOptions, error)) {
            std::fprintf(stderr, "pickleball: %s\n", error.c_str());
            return 1;
        }
        auto gl = std::make_unique<engine::GlRenderer>();
        if (!gl->ok()) {
            std::fprintf(stderr, "pickleball: %s\n", gl->failure().c_str());
            return 1;
        }
        renderer = std::move(gl);
        if (folderLock.heldElsewhere()) return DataFolderInUse::ShowAndWait(*window, *renderer, options);
        if (!engine::AudioDevice::OpenSdl(error)) engine::Log::Warning(error + "; playing without sound");
    }
    engine::SettingsStore::Install(
        std::make_unique<engine::SettingsStore>(engine::Paths::DataDirectory() / "settings.db"));

    ApplyServiceOptions(options);
    engine::Engine engine;
    // Headless runs show nothing, so they skip gathering what would be drawn.
    if (!options.headless) engine.AddPhaseHandler(engine::FramePhase::Render, [&renderer] { renderer->RenderFrame(); });
    // The characters' animation states look their behaviours up by name, in both scenes.
    PlayerStateBehaviours::Register();
    HomeScene::Register(engine.scenes());
    PlayScene::Register(engine.scenes());
    engine.scenes().LoadScene(HomeScene::kIndex);

    if (!options.eventLog.empty()) {
        std::string error;
        if (!EventLogFile::Open(options.eventLog, error)) {
            std::fprintf(stderr, "pickleball: %s\n", error.c_str());
            return 2;
        }
        engine::GameObject::Create("TournamentEventLog")->AddComponent<TournamentEventLog>();
    }
    TrainingSession* session = nullptr;
    if (!options.mode.empty()) {
        session = engine::GameObject::Create("TrainingSession")->AddComponent<TrainingSession>();
        session->autoplay = options.autoplay;
        session->mode = options.mode;
        session->matchesWanted = options.matches.value_or(0);
        PlayScene::autoplay = options.autoplay;
        if (options.login.empty() || options.login == "guest") {
            TrainingSession::SignInAsGuest();
            session->StartFirstMatch();
        } else {
            StartupSignIn::Begin(options.login, [session] { session->StartFirstMatch(); });
        }
    } else if (!options.login.empty()) {
        StartupSignIn::Begin(options.login, nullptr);
    }

    using Mode = engine::FrameClock::Mode;
    // An online match runs against other clients and the service in real time.
    const bool realtime = options.realtime || (!options.mode.empty() && options.mode != "training");
    // Tests of whole tournaments run every client faster alike (headless.speed, 1 to 4).
    const double speed = engine::Configuration::GetNumber("headless.speed", 1.0, 1.0, 4.0);
    engine::FrameClock clock(options.headless ? (realtime ? Mode::FixedRealtime : Mode::Fixed) : Mode::Measured,
                             1.0 / 60.0, speed);
    int exitCode = 0;
    for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (window && !window->PumpEvents()) break;
        engine.Frame(clock.NextFrame());
        // After the second frame: the home scene has been built and has started.
        if (frame == 1 && !options.screen.empty()) HomeScene::OpenScreen(*ParseScreensEnum(options.screen));
        bool last = options.frames && frame + 1 == *options.frames;
        if (last && !options.screenshot.empty()) {
            auto picture = renderer->Capture();
            if (!picture || !engine::ImageCodec::WritePng(*picture, options.screenshot)) {
                std::fprintf(stderr, "pickleball: cannot write the screenshot %s\n", options.screenshot.c_str());
                exitCode = 1;
            }
        }
        if (last && !options.uiDump.empty() && !UiDump::Write(options.uiDump)) {
            std::fprintf(stderr, "pickleball: cannot write the UI dump %s\n", options.uiDump.c_str());
            exitCode = 1;
        }
        if (window) window->SwapBuffers();
        if (session && session->finished()) {
            AwaitRequests(engine, clock);
            break;
        }
        if (session && session->failed()) {
            exitCode = 1;
            break;
        }
        if (StartupSignIn::failed) {
            exitCode = 1;
            break;
        }
        // A run that asks for an event log is run for that log; once lines are lost it stops.
        if (!EventLogFile::failure().empty()) break;
    }
    EventLogFile::Close();
    if (!EventLogFile::failure().empty()) {
        std::fprintf(stderr, "pickleball: %s\n", EventLogFile::failure().c_str());
        exitCode = 1;
    }
    engine::AudioDevice::Close();
    return exitCode;
}
