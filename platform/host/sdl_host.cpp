// The SDL host. Window, renderer and streaming texture for the picture;
// keyboard, text and mouse events handed to the PC's input sink; a callback
// that writes the speaker's square wave.
#include "platform/host/sdl_host.h"

#include <SDL.h>
#include <dlfcn.h>
#include <glob.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/codepage437.h"
#include "platform/host/letterbox.h"
#include "platform/host/speaker_stream.h"
#include "platform/base/video.h"

namespace host {
namespace {

constexpr int WIDTH = VideoAdapter::WIDTH_PX;
constexpr int HEIGHT = VideoAdapter::HEIGHT_PX;

constexpr int BELL_FREQUENCY_HZ = 800;
constexpr int BELL_DURATION_MS = 150;
// 10 ms of sound a callback at 48 kHz: a whole number of milliseconds, which
// SDL's disk driver (used to record the sound in tests) needs to keep time,
// and few enough wake-ups (100 a second) that a silent program costs almost
// no CPU. The speaker's changes are played AUDIO_LEAD_MS behind real time:
// a buffer and 8 ms for a late program or callback, and a key's beep comes
// out under 30 ms after the key (the lead and the buffer the device plays).
constexpr Uint16 AUDIO_BUFFER_SAMPLES = 480;
constexpr int AUDIO_LEAD_MS = 18;
constexpr int DEFAULT_REFRESH_HZ = 60;

// File system magic numbers of CD and DVD file systems (statfs f_type).
constexpr long ISO9660_MAGIC = 0x9660;
constexpr long UDF_MAGIC = 0x15013346;

std::optional<Key> namedKey(const SDL_Keysym& keysym)
{
    switch (keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    case SDLK_F5: return Key::F5;
    case SDLK_F6: return Key::F6;
    case SDLK_F7: return Key::F7;
    case SDLK_F8: return Key::F8;
    case SDLK_F9: return Key::F9;
    case SDLK_F10: return Key::F10;
    default: break;
    }
    // With Num Lock off the keypad is the cursor block, as on the PC; with it
    // on, its digits arrive as text.
    if ((keysym.mod & KMOD_NUM) == 0) {
        switch (keysym.scancode) {
        case SDL_SCANCODE_KP_7: return Key::Home;
        case SDL_SCANCODE_KP_1: return Key::End;
        case SDL_SCANCODE_KP_4: return Key::Left;
        case SDL_SCANCODE_KP_6: return Key::Right;
        case SDL_SCANCODE_KP_8: return Key::Up;
        case SDL_SCANCODE_KP_2: return Key::Down;
        case SDL_SCANCODE_KP_9: return Key::PageUp;
        case SDL_SCANCODE_KP_3: return Key::PageDown;
        case SDL_SCANCODE_KP_0: return Key::Insert;
        case SDL_SCANCODE_KP_PERIOD: return Key::Delete;
        default: break;
        }
    }
    return std::nullopt;
}

// The shift keys held. Alt is the left Alt key only: on many layouts the
// right one is AltGr, which types characters.
Modifiers modifiersOf(const SDL_Keysym& keysym)
{
    return {.shift = (keysym.mod & KMOD_SHIFT) != 0,
            .ctrl = (keysym.mod & KMOD_CTRL) != 0,
            .alt = (keysym.mod & KMOD_LALT) != 0};
}

// A letter or a top-row digit, by the letter the layout puts on the key; on a
// layout without Latin letters, by the key's place.
std::optional<Key> letterOrDigitKey(const SDL_Keysym& keysym)
{
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (keysym.sym - SDLK_a));
    }
    if (keysym.sym >= SDLK_0 && keysym.sym <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (keysym.sym - SDLK_0));
    }
    if (keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (keysym.scancode - SDL_SCANCODE_A));
    }
    return std::nullopt;
}

// Hands each code point of UTF-8 text to the sink; malformed bytes are
// skipped.
void typeUtf8(const char* text, InputSink& input)
{
    const std::string_view bytes(text);
    for (std::size_t at = 0; at < bytes.size();) {
        if (const std::optional<char32_t> codePoint = pc::nextUtf8CodePoint(bytes, at)) {
            input.textTyped(*codePoint);
        }
    }
}

// alsa-lib's error handler, as snd_lib_error_set_handler takes it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// A GPU shows as a DRM render node; a virtual display or a machine without
// graphics hardware has none.
bool hasGpu()
{
    glob_t nodes{};
    const bool found = glob("/dev/dri/renderD*", 0, nullptr, &nodes) == 0 && nodes.gl_pathc > 0;
    globfree(&nodes);
    return found;
}

unsigned buttonBit(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    default: return 0;
    }
}

}  // namespace

struct SdlHost::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The filling mode's picture at a whole factor, before it is smoothed to
    // the window; made when first needed and again when the factor changes.
    SDL_Texture* sharpTexture = nullptr;
    int sharpTextureFactor = 0;
    bool videoStarted = false;
    bool audioStarted = false;
    Uint64 startTicks = 0;

    // Presentation.
    bool shown = false;
    bool fullscreen = false;
    Scaling scaling = Scaling::Whole;
    bool needsPresent = true;  // the window's content was lost (shown, resized, exposed)
    Uint64 lastPresentMs = 0;
    Uint64 refreshMs = 1000 / DEFAULT_REFRESH_HZ;
    CursorOverlay presentedCursor;
    bool systemPointerShown = false;
    std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(static_cast<std::size_t>(WIDTH) * HEIGHT);
    unsigned heldButtons = 0;
    // A key taken as Ctrl or Alt with a letter or digit: the text SDL sends
    // right after it for the same key is not typed.
    bool dropNextText = false;

    // Sound; the callback's state is changed only under SDL_LockAudioDevice.
    void* alsaLibrary = nullptr;  // held open so that its quiet error handler stays
    SDL_AudioDeviceID audio = 0;
    std::optional<SpeakerStream> speaker;
    bool speakerMuted = false;  // the window was closed: silent to the end

    Impl() = default;

    // Separate from the constructor so that the destructor releases whatever
    // was acquired when a later step fails.
    void open(const WindowOptions& options)
    {
        scaling = options.scaling;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        startVideo();
        startTicks = SDL_GetTicks64();

        SDL_Rect usable{0, 0, WIDTH, HEIGHT};
        SDL_GetDisplayUsableBounds(0, &usable);
        const int scale = wholeScaleFor(usable.w, usable.h);
        window = SDL_CreateWindow("Tagsmith", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH * scale,
                                  HEIGHT * scale,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window == nullptr) {
            throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        }
        setIcon(options);
        SDL_SetWindowMinimumSize(window, WIDTH / 4, HEIGHT / 4);
        // No vsync: a present must never block the program's polling; frames
        // are paced by the refresh interval below instead.
        if (!hasGpu()) {
            // Without a GPU, SDL's first choice is OpenGL emulated on the CPU,
            // which takes a compiler library, two threads and 100 MB to start;
            // scaling one 640 x 480 picture into the window's own framebuffer
            // is quicker to start and as quick to draw. A renderer named in
            // SDL_RENDER_DRIVER still wins.
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer == nullptr) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer == nullptr) {
            throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
        }
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT);
        if (texture == nullptr) {
            throw std::runtime_error(std::string("cannot make the picture texture: ") + SDL_GetError());
        }
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
            refreshMs = static_cast<Uint64>(1000 / mode.refresh_rate);
        }
        // The mouse driver draws its own cursor.
        SDL_ShowCursor(SDL_DISABLE);
        SDL_StartTextInput();
        openAudio();
    }

    // A window without its icon still works: a failure here goes unsaid.
    void setIcon(const WindowOptions& options)
    {
        const int size = options.iconSizePx;
        if (size <= 0 || options.iconArgb.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) {
            return;
        }
        // SDL copies the pixels; the surface only borrows them meanwhile.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(options.iconArgb.data()),
                                                               size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
        if (icon != nullptr) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }

    // Tries SDL's video drivers in its own order, leaving out those with
    // nothing to talk to (X11 without DISPLAY; Wayland without
    // WAYLAND_DISPLAY, or with a relative one and no XDG_RUNTIME_DIR, when its
    // library would complain on stderr) and those that draw nowhere (a window
    // nobody can see is no window). A driver named in SDL_VIDEODRIVER is used
    // as SDL would use it. Fails with one line that says what was missing.
    void startVideo()
    {
        if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                throw std::runtime_error(std::string("cannot open the display: ") + SDL_GetError());
            }
            videoStarted = true;
            return;
        }
        const char* x11Display = SDL_getenv("DISPLAY");
        const char* waylandDisplay = SDL_getenv("WAYLAND_DISPLAY");
        const bool waylandReachable =
            waylandDisplay != nullptr && (waylandDisplay[0] == '/' || SDL_getenv("XDG_RUNTIME_DIR") != nullptr);
        std::string failure;  // the first, which names the display server when there is one
        if (x11Display == nullptr && waylandDisplay == nullptr) {
            failure = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        } else if (x11Display == nullptr && !waylandReachable) {
            failure =
                std::string("cannot open the Wayland display ") + waylandDisplay + " (XDG_RUNTIME_DIR is not set)";
        }
        for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
            const std::string driver = SDL_GetVideoDriver(index);
            const bool usable = driver == "x11"       ? x11Display != nullptr
                                : driver == "wayland" ? waylandReachable
                                                      : driver != "offscreen" && driver != "dummy" && driver != "evdev";
            if (!usable) {
                continue;
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                videoStarted = true;
                return;
            }
            if (failure.empty()) {
                failure = driver == "x11"       ? std::string("cannot open the X display ") + x11Display
                          : driver == "wayland" ? std::string("cannot open the Wayland display ") + waylandDisplay
                                                : "cannot open the display: " + driver + ": " + SDL_GetError();
            }
        }
        throw std::runtime_error(failure);
    }

    ~Impl()
    {
        if (audio != 0) {
            SDL_CloseAudioDevice(audio);
        }
        if (audioStarted) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        if (alsaLibrary != nullptr) {
            dlclose(alsaLibrary);
        }
        if (sharpTexture != nullptr) {
            SDL_DestroyTexture(sharpTexture);
        }
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        SDL_Quit();
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // --- Sound

    // Without a sound device, alsa-lib (which SDL's ALSA driver uses) writes
    // its failure to stderr line by line. The program is silent then, as a PC
    // without a speaker would be, so alsa-lib's error handler is replaced by
    // one that says nothing. The library is looked up at run time, so that
    // building the program needs no ALSA headers; SDL's own load of it finds
    // the same copy.
    void quietenAlsa()
    {
        alsaLibrary = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsaLibrary == nullptr) {
            return;
        }
        using SetHandler = int (*)(AlsaErrorHandler);
        auto* setHandler = reinterpret_cast<SetHandler>(dlsym(alsaLibrary, "snd_lib_error_set_handler"));
        if (setHandler != nullptr) {
            setHandler(&ignoreAlsaError);
        }
    }

    void openAudio()
    {
        quietenAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return;  // silent, as a PC without a speaker would be
        }
        audioStarted = true;
        SDL_AudioSpec wanted{};
        wanted.freq = 48000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = AUDIO_BUFFER_SAMPLES;
        wanted.callback = &Impl::fillAudio;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (audio == 0) {
            return;
        }
        const int bufferMs = obtained.samples * 1000 / obtained.freq;
        speaker.emplace(obtained.freq, std::max(AUDIO_LEAD_MS, bufferMs + 8));
        SDL_PauseAudioDevice(audio, 0);
    }

    static void SDLCALL fillAudio(void* userdata, Uint8* stream, int lengthBytes)
    {
        auto& impl = *static_cast<Impl*>(userdata);
        impl.speaker->render(reinterpret_cast<Sint16*>(stream), lengthBytes / static_cast<int>(sizeof(Sint16)),
                             SDL_GetTicks64() - impl.startTicks);
    }

    template <typename Change>
    void changeSound(Change change)
    {
        if (audio == 0 || speakerMuted) {
            return;
        }
        SDL_LockAudioDevice(audio);
        change();
        SDL_UnlockAudioDevice(audio);
    }

    // --- Picture

    // The window's size in the renderer's pixels, which on a high-DPI
    // display are more than the window's own units (the units of its events).
    SDL_Point outputSize() const
    {
        SDL_Point size{WIDTH, HEIGHT};
        SDL_GetRendererOutputSize(renderer, &size.x, &size.y);
        return size;
    }

    SDL_Point windowSize() const
    {
        SDL_Point size{WIDTH, HEIGHT};
        SDL_GetWindowSize(window, &size.x, &size.y);
        return {std::max(size.x, 1), std::max(size.y, 1)};
    }

    // The picture's place, in the renderer's pixels.
    Viewport pictureViewport() const
    {
        const SDL_Point output = outputSize();
        return placePicture(scaling, output.x, output.y);
    }

    // A point in window units, in the renderer's pixels, and back.
    SDL_Point pixelsFromWindow(int x, int y) const
    {
        const SDL_Point output = outputSize();
        const SDL_Point size = windowSize();
        return {static_cast<int>(static_cast<long long>(x) * output.x / size.x),
                static_cast<int>(static_cast<long long>(y) * output.y / size.y)};
    }

    SDL_Point windowFromPixels(int x, int y) const
    {
        const SDL_Point output = outputSize();
        const SDL_Point size = windowSize();
        return {static_cast<int>(static_cast<long long>(x) * size.x / std::max(output.x, 1)),
                static_cast<int>(static_cast<long long>(y) * size.y / std::max(output.y, 1))};
    }

    // The filling mode's intermediate texture at factor; null when the
    // renderer cannot draw into textures (the picture is then smoothed
    // straight from 640 x 480).
    SDL_Texture* sharpTextureAt(int factor)
    {
        if (sharpTexture != nullptr && sharpTextureFactor == factor) {
            return sharpTexture;
        }
        if (sharpTexture != nullptr) {
            SDL_DestroyTexture(sharpTexture);
            sharpTexture = nullptr;
        }
        if (SDL_RenderTargetSupported(renderer) == SDL_FALSE) {
            return nullptr;
        }
        sharpTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         WIDTH * factor, HEIGHT * factor);
        if (sharpTexture != nullptr) {
            SDL_SetTextureScaleMode(sharpTexture, SDL_ScaleModeLinear);
            sharpTextureFactor = factor;
        }
        return sharpTexture;
    }

    // Copies the picture texture into the viewport: whole factors as they
    // are; a filling picture first at its whole factor, then smoothed.
    void drawPicture(const Viewport& viewport)
    {
        const SDL_Rect target{viewport.x, viewport.y, viewport.widthPx, viewport.heightPx};
        const int factor = sharpFactor(viewport);
        const bool wholeFactor = viewport.widthPx == WIDTH * factor && viewport.heightPx == HEIGHT * factor;
        if (wholeFactor) {
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            SDL_RenderCopy(renderer, texture, nullptr, &target);
            return;
        }
        SDL_Texture* sharp = sharpTextureAt(factor);
        if (sharp == nullptr || SDL_SetRenderTarget(renderer, sharp) != 0) {
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            SDL_RenderCopy(renderer, texture, nullptr, &target);
            return;
        }
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, sharp, nullptr, &target);
    }

    void present(const VideoAdapter& video, const CursorOverlay& cursor)
    {
        std::copy(video.frame(), video.frame() + picture.size(), picture.begin());
        composeCursor(picture.data(), cursor);

        void* pixels = nullptr;
        int pitchBytes = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitchBytes) == 0) {
            for (int y = 0; y < HEIGHT; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * pitchBytes);
                const std::uint8_t* source = picture.data() + static_cast<std::size_t>(y) * WIDTH;
                for (int x = 0; x < WIDTH; ++x) {
                    row[x] = 0xFF000000u | VGA_PALETTE[source[x] & 0x0F];
                }
            }
            SDL_UnlockTexture(texture);
        }

        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        drawPicture(pictureViewport());
        SDL_RenderPresent(renderer);
    }

    // --- Input

    void pointerAt(int windowX, int windowY, InputSink& input) const
    {
        const SDL_Point pixel = pixelsFromWindow(windowX, windowY);
        const ScreenPoint point = screenFromWindow(pictureViewport(), pixel.x, pixel.y);
        input.pointerMoved(point.x, point.y);
    }

    void toggleFullscreen()
    {
        fullscreen = !fullscreen;
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        needsPresent = true;
    }

    // The window's own keys, which the program never sees: F11 and Alt+Enter
    // full screen, F12 the scaling. Answers whether the key was one of them.
    bool windowKey(const SDL_KeyboardEvent& key)
    {
        const SDL_Keysym& keysym = key.keysym;
        const bool altEnter =
            (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT) != 0;
        if (!altEnter && keysym.sym != SDLK_F11 && keysym.sym != SDLK_F12) {
            return false;
        }
        if (key.repeat != 0) {
            return true;
        }
        if (keysym.sym == SDLK_F12) {
            scaling = scaling == Scaling::Whole ? Scaling::Fill : Scaling::Whole;
            needsPresent = true;
        } else {
            toggleFullscreen();
        }
        return true;
    }

    void handle(const SDL_Event& event, InputSink& input)
    {
        // SDL sends a key's text right after the key itself.
        const bool dropText = dropNextText;
        dropNextText = false;
        switch (event.type) {
        case SDL_QUIT: windowClosed(input); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: windowClosed(input); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The release may go to whoever took the focus.
                if (heldButtons != 0) {
                    heldButtons = 0;
                    input.buttonsChanged(0);
                }
                break;
            default: needsPresent = true; break;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& keysym = event.key.keysym;
            const Modifiers modifiers = modifiersOf(keysym);
            if (windowKey(event.key)) {
                break;
            }
            if (const auto key = namedKey(keysym)) {
                input.keyPressed(*key, modifiers);
            } else if (modifiers.ctrl || modifiers.alt) {
                if (const auto letterOrDigit = letterOrDigitKey(keysym)) {
                    input.keyPressed(*letterOrDigit, modifiers);
                    dropNextText = true;
                }
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (!dropText) {
                typeUtf8(event.text.text, input);
            }
            break;
        case SDL_MOUSEMOTION: pointerAt(event.motion.x, event.motion.y, input); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const unsigned bit = buttonBit(event.button.button);
            if (bit == 0) {
                break;
            }
            pointerAt(event.button.x, event.button.y, input);
            // A press released at once is not lost: the mouse driver keeps it
            // until the program has read it.
            heldButtons = event.type == SDL_MOUSEBUTTONDOWN ? heldButtons | bit : heldButtons & ~bit;
            input.buttonsChanged(heldButtons);
            break;
        }
        default: break;
        }
    }

    // The program winds down from here, and the speaker falls silent at once
    // rather than play out what it was sent.
    void windowClosed(InputSink& input)
    {
        changeSound([&] { speaker->silence(); });
        speakerMuted = true;
        input.quitRequested();
    }

    // Hands every pending event on; answers whether there was any.
    bool handlePendingEvents(InputSink& input)
    {
        bool any = false;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            handle(event, input);
            any = true;
        }
        return any;
    }

    // The window shows while the adapter is in graphics mode.
    void followVideoMode(const VideoAdapter& video)
    {
        const bool graphics = video.inGraphicsMode();
        if (graphics == shown) {
            return;
        }
        shown = graphics;
        if (graphics) {
            SDL_ShowWindow(window);
            SDL_RaiseWindow(window);
            needsPresent = true;
        } else {
            SDL_HideWindow(window);
        }
    }

    bool frameChanged(const VideoAdapter& video, const CursorOverlay& cursor) const
    {
        return shown && (video.dirty || needsPresent || !(cursor == presentedCursor));
    }

    // Presents a changed frame unless one was presented less than a display
    // refresh ago; answers whether it presented.
    bool presentIfDue(VideoAdapter& video, const CursorOverlay& cursor)
    {
        if (!frameChanged(video, cursor) || heldFrameDueInMs(video, cursor).value_or(0) > 0) {
            return false;
        }
        present(video, cursor);
        lastPresentMs = SDL_GetTicks64();
        presentedCursor = cursor;
        needsPresent = false;
        video.dirty = false;
        return true;
    }

    // For a changed frame, how long until the refresh interval lets it be
    // presented (0: now); nothing when the frame has not changed.
    std::optional<Uint64> heldFrameDueInMs(const VideoAdapter& video, const CursorOverlay& cursor) const
    {
        if (!frameChanged(video, cursor)) {
            return std::nullopt;
        }
        const Uint64 sinceMs = SDL_GetTicks64() - lastPresentMs;
        return sinceMs >= refreshMs ? 0 : refreshMs - sinceMs;
    }

    // The system pointer shows where the driver's cursor cannot follow the
    // real one: beyond its ranges and off the picture.
    void showSystemPointer(const CursorOverlay& cursor)
    {
        const bool wanted = !cursor.pointerInRange;
        if (wanted != systemPointerShown) {
            SDL_ShowCursor(wanted ? SDL_ENABLE : SDL_DISABLE);
            systemPointerShown = wanted;
        }
    }
};

SdlHost::SdlHost(const WindowOptions& options) : impl_(std::make_unique<Impl>())
{
    impl_->open(options);
}
SdlHost::~SdlHost() = default;

std::unique_ptr<SdlHost> SdlHost::open(const WindowOptions& options, std::string* error)
{
    try {
        return std::make_unique<SdlHost>(options);
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return nullptr;
    }
}

void SdlHost::poll(InputSink& input, VideoAdapter& video, const CursorOverlay& cursor, int waitMs)
{
    Impl& impl = *impl_;
    const bool eventsHandled = impl.handlePendingEvents(input);
    impl.showSystemPointer(cursor);
    impl.followVideoMode(video);
    const bool framePresented = impl.presentIfDue(video, cursor);
    if (eventsHandled || framePresented || waitMs <= 0) {
        return;
    }

    // Nothing happened and the program has nothing to do until the next
    // event or waitMs: block until one of them, or until a frame held back by
    // the refresh interval is due.
    int timeoutMs = waitMs;
    if (const std::optional<Uint64> dueInMs = impl.heldFrameDueInMs(video, cursor)) {
        timeoutMs = static_cast<int>(std::min<Uint64>(*dueInMs, static_cast<Uint64>(timeoutMs)));
    }
    SDL_Event event;
    if (timeoutMs > 0 && SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
        impl.handle(event, input);
        impl.handlePendingEvents(input);
    }
    impl.presentIfDue(video, cursor);
}

std::uint64_t SdlHost::nowMs()
{
    return SDL_GetTicks64() - impl_->startTicks;
}

void SdlHost::sleepMs(int durationMs)
{
    if (durationMs > 0) {
        SDL_Delay(static_cast<Uint32>(durationMs));
    }
}

void SdlHost::startTone(int frequencyHz, std::uint64_t atMs)
{
    impl_->changeSound([&] { impl_->speaker->change(frequencyHz, atMs); });
}

void SdlHost::stopTone(std::uint64_t atMs)
{
    impl_->changeSound([&] { impl_->speaker->change(0, atMs); });
}

void SdlHost::bell()
{
    impl_->changeSound([&] { impl_->speaker->bell(BELL_FREQUENCY_HZ, BELL_DURATION_MS); });
}

bool SdlHost::movePointer(int x, int y)
{
    if (!impl_->shown || SDL_GetKeyboardFocus() != impl_->window || SDL_GetMouseFocus() != impl_->window) {
        return false;
    }
    const ScreenPoint pixel = windowFromScreen(impl_->pictureViewport(), x, y);
    const SDL_Point point = impl_->windowFromPixels(pixel.x, pixel.y);
    SDL_WarpMouseInWindow(impl_->window, point.x, point.y);
    return true;
}

bool SdlHost::currentDirectoryOnCdRom()
{
    struct statfs fileSystem {};
    if (statfs(".", &fileSystem) != 0) {
        return false;
    }
    const long type = static_cast<long>(fileSystem.f_type);
    return type == ISO9660_MAGIC || type == UDF_MAGIC;
}

}  // namespace host
