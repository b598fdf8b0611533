#pragma once
#include <string>

struct SDL_Window;
struct SDL_Renderer;

// The game's window on a desktop: resizable, F11 toggles fullscreen.
class DesktopWindow {
public:
    ~DesktopWindow();
    // False with a message when no display can be opened.
    bool Open(const std::string& title, std::string& error);
    // Handles window events; false once the player closed the window.
    bool PumpEvents();
    void Present();

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool fullscreen_ = false;
};
