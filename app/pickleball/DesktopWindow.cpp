/*
 * Wraps an SDL window and its renderer: Open creates both, PumpEvents drains the event queue, and
 * Present fills the window with one colour.
 */
#include "DesktopWindow.h"

#include <SDL.h>

DesktopWindow::~DesktopWindow() {
    // The renderer belongs to the window, so it goes first, and the video subsystem is shut down
    // last.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopWindow::Open(const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display is available (") + SDL_GetError() + "); run with --headless";
        return false;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // A missing renderer does not fail Open; Present then does nothing. With vsync on, Present may
    // wait for the display's refresh.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    return true;
}

bool DesktopWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
            fullscreen_ = !fullscreen_;
            // The desktop kind of fullscreen keeps the display's resolution; 0 goes back to a
            // window.
            SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
    }
    return true;
}

void DesktopWindow::Present() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 28, 92, 64, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}
