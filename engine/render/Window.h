#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/render/WindowPresence.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// The game's SDL window with an OpenGL 3.3 core (or OpenGL ES 3.0) context. Resizable; F11 toggles fullscreen.
// Its events feed Input, keep Screen at the drawable size and pause or resume the application
// as the window loses or regains the player (focus, minimising, a phone's background).
class Window {
public:
    struct Options {
        std::string title = "Pickleball";
        int width = 1280;
        int height = 720;
        bool vsync = true;
        // An OpenGL ES 3.0 context instead of desktop GL 3.3 core, as phones have.
        bool openGlEs = false;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with a message when no display or no GL context can be had.
    bool Open(const Options& options, std::string& error);
    // Handles pending events; false once the player closed the window.
    bool PumpEvents();
    void SwapBuffers();
    void SetFullscreen(bool fullscreen);
    // Asks for a new size in window coordinates; Screen follows once the system has resized it.
    void Resize(int width, int height);
    bool fullscreen() const { return fullscreen_; }
    glm::ivec2 drawableSize() const;

private:
    void RefreshScreenSize();
    void HandlePresence(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool videoStarted_ = false;
    WindowPresence presence_;
};

}  // namespace engine
