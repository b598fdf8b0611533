/*
 * Owns the SDL window and its GL context and translates SDL events for the rest of the engine.
 * Open must succeed before events are pumped; it sets up video, window and context in that order,
 * and the destructor undoes whichever of them were reached. PumpEvents then hands each event to
 * the presence tracking, the fullscreen key and SdlInput. Each size change ends in
 * RefreshScreenSize, which keeps Screen in drawable pixels.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/SdlInput.h"

namespace engine {

// Released in reverse order of creation: the context before its window, and the subsystems last.
// Each step is checked, so this also cleans up after an Open that failed halfway.
Window::~Window() {
    SdlInput::CloseControllers();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool Window::Open(const Options& options, std::string& error) {
    // Touches arrive as touches; mice as mice. Neither imitates the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display is available (") + SDL_GetError() + "); run with --headless";
        return false;
    }
    // Set as soon as the subsystems are running, so the destructor shuts them down even if a later
    // step fails.
    videoStarted_ = true;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.openGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an ") + (options.openGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                " context: " + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // The system may grant another size than requested, and on high-density displays the drawable
    // has more pixels than the window has points, so the real size is read back.
    RefreshScreenSize();
    // A device with a touch screen (a phone) is played by touch until a key says otherwise.
    if (SDL_GetNumTouchDevices() > 0) Input::SetTouchInUse(true);
    return true;
}

// Gives (0, 0) while there is no window.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::RefreshScreenSize() {
    glm::ivec2 size = drawableSize();
    Screen::SetSize(size.x, size.y);
}

bool Window::PumpEvents() {
    int pointsW = 1, pointsH = 1;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    glm::ivec2 pixels = drawableSize();
    // Mouse events come in window points while Screen counts pixels. A window 1280 points wide
    // with a 2560 pixel drawable gives a factor of 2; the clamp guards against a zero size.
    glm::vec2 pixelsPerPoint(static_cast<float>(pixels.x) / static_cast<float>(std::max(1, pointsW)),
                             static_cast<float>(pixels.y) / static_cast<float>(std::max(1, pointsH)));
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        // Quitting only sets the flag; the rest of the queue is still handled.
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshScreenSize();
        // Key releases go to another window once focus is lost, so keys held at that moment would
        // otherwise stay down.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ReleaseKeysAndButtons();
        HandlePresence(event);
        // Holding F11 sends repeated key-down events; without the repeat check the window would
        // flip back and forth.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) SetFullscreen(!fullscreen_);
        SdlInput::Handle(event, pixelsPerPoint);
    }
    return open;
}

// Phones report going to the background as application events, desktops as window events; both end
// in the same minimised flag. The window field is read only for SDL_WINDOWEVENT, since SDL_Event
// is a union.
void Window::HandlePresence(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND: presence_.SetMinimised(true); return;
        case SDL_APP_DIDENTERFOREGROUND: presence_.SetMinimised(false); return;
        case SDL_WINDOWEVENT: break;
        default: return;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: presence_.SetFocused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: presence_.SetFocused(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: presence_.SetMinimised(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        // Maximising a minimised window also brings it back, so it counts like a restore.
        case SDL_WINDOWEVENT_MAXIMIZED: presence_.SetMinimised(false); break;
        default: break;
    }
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::Resize(int width, int height) {
    if (window_) SDL_SetWindowSize(window_, width, height);
}

void Window::SetFullscreen(bool fullscreen) {
    // Returning early when nothing changes avoids a needless mode switch.
    if (!window_ || fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    // The desktop variant keeps the display's current resolution, so the drawable size changes and
    // Screen is refreshed at once.
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshScreenSize();
}

}  // namespace engine
