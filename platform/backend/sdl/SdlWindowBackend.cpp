/*
 * Opens an SDL window with a renderer and painter, and turns SDL's events into the platform's
 * input events. The constructor starts SDL's video and event subsystems, then makes window,
 * renderer and painter in turn; the destructor undoes this in reverse. Pointer positions leave
 * `pollInput` in output pixels, the unit of `outputWidth` and `outputHeight`, whatever unit SDL
 * gave them in.
 */
#include "platform/backend/sdl/SdlWindowBackend.hpp"

#include <SDL.h>

#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/base/Log.hpp"
#include "platform/core/TextInput.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/render/sdl/SdlPainter.hpp"

namespace platform {

SdlWindowBackend::SdlWindowBackend(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    // Without a display SDL falls back to a driver that shows nothing, and the game would run
    // unseen. That is only wanted when asked for by name (the tests ask for "dummy").
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const std::string name = driver ? driver : "";
    // A variable set to the empty string counts as not asked. With SDL_VIDEODRIVER=dummy the test
    // is false and the window is made on that driver.
    if ((!asked || !*asked) && (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev")) {
        // A destructor does not run for an object whose constructor throws, so the subsystems are
        // stopped here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no display: use --headless");
    }
    // Keeps SDL from making mouse events out of touches, which would report one tap both as a
    // finger and as the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    mWindow = native(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!sdl(mWindow)) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    mRenderer =
        native(SDL_CreateRenderer(sdl(mWindow), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!sdl(mRenderer)) {
        Log::info("no hardware renderer, drawing in software");
        mRenderer = native(SDL_CreateRenderer(sdl(mWindow), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!sdl(mRenderer)) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    // Drawing in software, the renderer draws into the window's surface: so can the painter.
    SDL_RendererInfo info{};
    const bool software =
        SDL_GetRendererInfo(sdl(mRenderer), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    std::function<NativeSurface()> drawnSurface;
    // The surface is fetched at each call instead of being kept, because SDL replaces a window's
    // surface when the window changes size. With a hardware renderer the function stays empty.
    if (software) drawnSurface = [window = mWindow] { return native(SDL_GetWindowSurface(sdl(window))); };
    mPainter = std::make_unique<SdlPainter>(mRenderer, std::move(drawnSurface));
}

SdlWindowBackend::~SdlWindowBackend() {
    mPainter.reset();
    if (sdl(mRenderer)) SDL_DestroyRenderer(sdl(mRenderer));
    if (sdl(mWindow)) SDL_DestroyWindow(sdl(mWindow));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindowBackend::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl(mRenderer), &w, &h);
    return w;
}

int SdlWindowBackend::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl(mRenderer), &w, &h);
    return h;
}

void SdlWindowBackend::setKeepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlWindowBackend::pollInput(std::vector<InputEvent>& out) {
    // Mouse coordinates are in window units; the renderer may have more pixels (high DPI).
    int winW = 1, winH = 1;
    SDL_GetWindowSize(sdl(mWindow), &winW, &winH);
    // Pixels per window unit: a window 800 units wide with 1600 pixels of output gives px = 2, so
    // a click at x = 100 is reported at 200. The `max` avoids dividing by a zero window size.
    double px = double(outputWidth()) / std::max(1, winW), py = double(outputHeight()) / std::max(1, winH);
    // The desktop's keyboard layouts and input methods work only while a text field wants them.
    if (TextInput::wanted() != mTextInput) {
        mTextInput = TextInput::wanted();
        if (mTextInput) {
            // The input method's candidate list opens by the field, in window units.
            const Rectangle& a = TextInput::area();
            // Dividing takes the field's area from output pixels back to window units: with px =
            // 2, a field at x = 300 is given to SDL as 150. The area is read only when text input
            // starts.
            SDL_Rect near{int(a.x / px), int(a.y / py), int(a.width / px), int(a.height / py)};
            SDL_SetTextInputRect(&near);
            SDL_StartTextInput();
        } else
            SDL_StopTextInput();
    }
    SDL_Event e;
    // Empties SDL's queue. Inside the switch a `continue` drops the event, so only kinds the
    // platform knows reach the push at the end.
    while (SDL_PollEvent(&e)) {
        InputEvent ie;
        switch (e.type) {
            case SDL_QUIT:
                ie.kind = InputEvent::Kind::Quit;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
                ie.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                        : InputEvent::Kind::PointerUp;
                ie.x = e.button.x * px;
                ie.y = e.button.y * py;
                break;
            case SDL_MOUSEMOTION:
                // Moves count only while the left button is held, so plain hovering sends nothing.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) continue;
                ie.kind = InputEvent::Kind::PointerMove;
                ie.x = e.motion.x * px;
                ie.y = e.motion.y * py;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                ie.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                          : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                   : InputEvent::Kind::PointerMove;
                // Finger ids are large; keep them apart from the mouse's id 0.
                ie.id = 1 + int(e.tfinger.fingerId & 0x3FFFFFFF);
                // SDL gives finger positions as fractions of the window, so they scale by the
                // output size and not by px: 0.25 across 1600 pixels is 400.
                ie.x = e.tfinger.x * outputWidth();
                ie.y = e.tfinger.y * outputHeight();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key's automatic repeats are dropped, leaving one KeyDown and one KeyUp
                // for each press.
                if (e.key.repeat) continue;
                ie.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    ie.keyCode = KeyboardEvent::BACK;
                else
                    ie.keyCode = int(e.key.keysym.sym);
                break;
            case SDL_TEXTINPUT:
                ie.kind = InputEvent::Kind::TextInput;
                ie.text = e.text.text;
                break;
            case SDL_TEXTEDITING:
                // Text an input method is still composing; the committed text comes as TextInput.
                ie.kind = InputEvent::Kind::TextEditing;
                ie.text = e.edit.text;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Minimising can also take the focus away, so two Deactivate events may arrive
                    // with no Activate between them.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        ie.kind = InputEvent::Kind::Deactivate;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        ie.kind = InputEvent::Kind::Activate;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The event carries no size; the new one is read through `outputWidth` and
                        // `outputHeight`.
                        ie.kind = InputEvent::Kind::Resize;
                        break;
                    default:
                        continue;
                }
                break;
            default:
                continue;
        }
        out.push_back(ie);
    }
}

void SdlWindowBackend::present() {
    // With vsync this call can wait for the screen's next refresh.
    SDL_RenderPresent(sdl(mRenderer));
}

bool SdlWindowBackend::writePng(const std::filesystem::path& path) {
    int w = outputWidth(), h = outputHeight();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    // SDL leaves the back buffer undefined after a present, so the frame must be drawn again
    // before this reads it; `Framework::snapshot` does that for windows. The PNG is written only
    // if the read succeeded, and the copy is freed either way.
    bool ok = SDL_RenderReadPixels(sdl(mRenderer), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.string().c_str()) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

bool SdlWindowBackend::openUrl(const std::string& url) {
    // Success means the request was handed to the system, not that a page has opened.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::warn(std::string("cannot open the browser: ") + SDL_GetError());
    return false;
}

}  // namespace platform
