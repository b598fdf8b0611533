/*
 * Tells the player that the data folder is held by another copy, as one line of text or as a popup
 * in a window. The popup runs in a small engine and frame loop of its own, which ends when the
 * player closes the popup or the window, or when the frame limit is reached.
 */
#include "DataFolderInUse.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiFactory.h"
#include "game/screenkit/AlertPopUp.h"

std::string DataFolderInUse::Explanation(const engine::DataFolderLock& lock) {
    // The process number is left out when the lock does not know its holder; with holder 4321 the
    // text reads "another copy of the game (process 4321) is already using...".
    std::string holder = lock.holder() ? " (process " + std::to_string(*lock.holder()) + ")" : "";
    return "another copy of the game" + holder + " is already using the data folder " +
           lock.file().parent_path().string() +
           "; two copies would write their progress over each other, so this one stops. Close the other copy, "
           "or start this one with another --data-dir";
}

int DataFolderInUse::ShowAndWait(engine::Window& window, engine::Renderer& renderer, const CommandLine& options) {
    engine::Engine engine;
    engine.AddPhaseHandler(engine::FramePhase::Render, [&renderer] { renderer.RenderFrame(); });
    auto* canvas = engine::ui::UiFactory::MakeCanvas("DataFolderInUseCanvas");
    AlertPopUp* popup = AlertPopUp::Create(canvas->transform());
    popup->SetTitle("Already Running")
        .SetMessage("Another copy of the game is using this data folder. Close it first, or start this copy with "
                    "another data folder.")
        .SetCloseButtonText("Quit")
        .ShowPopup();

    engine::FrameClock clock(engine::FrameClock::Mode::Measured);
    int exitCode = kExitCode;
    for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (!window.PumpEvents()) break;
        engine.Frame(clock.NextFrame());
        // Without --frames there is no last frame, and so no screenshot; with --frames 60 it is
        // frame 59.
        bool last = options.frames && frame + 1 == *options.frames;
        if (last && !options.screenshot.empty()) {
            // Captured after the frame is drawn but before the swap, which may leave the back
            // buffer undefined. A failed write turns the exit code from 3 into 1.
            auto picture = renderer.Capture();
            if (!picture || !engine::ImageCodec::WritePng(*picture, options.screenshot)) {
                std::fprintf(stderr, "pickleball: cannot write the screenshot %s\n", options.screenshot.c_str());
                exitCode = 1;
            }
        }
        window.SwapBuffers();
        if (!popup->gameObject().activeSelf()) break;
    }
    return exitCode;
}
