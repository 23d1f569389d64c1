// The SDL host. Window, renderer and streaming texture for the picture;
// keyboard, text and mouse events handed to the PC's input sink; a callback
// that writes the speaker's square wave.
#include "platform/sdl_host.h"

#include <SDL.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/letterbox.h"
#include "platform/video.h"

namespace host {
namespace {

// The picture is WIDTH x HEIGHT colour indices, one byte a pixel, at the adapter's own resolution;
// the window scales it.
constexpr int WIDTH = VideoAdapter::WIDTH_PX;
constexpr int HEIGHT = VideoAdapter::HEIGHT_PX;

// At the sample rate the device grants, a bell lasts rate * 150 / 1000 samples: 7200 at 48000 Hz.
constexpr int BELL_FREQUENCY_HZ = 800;
constexpr int BELL_DURATION_MS = 150;
// A quarter of full scale: a square wave is loud.
constexpr Sint16 TONE_AMPLITUDE = 8000;
// Used when the desktop mode reports no refresh rate; 1000 / 60 gives 16 ms in integer arithmetic.
constexpr int DEFAULT_REFRESH_HZ = 60;
// The program sees buttons only by polling them, so a press is held at least
// this long even when the release follows at once (a touchpad tap, a click
// sent by a tool): otherwise both could land between two reads and the click
// be lost.
constexpr Uint64 MIN_PRESS_MS = 40;

// File system magic numbers of CD and DVD file systems (statfs f_type).
constexpr long ISO9660_MAGIC = 0x9660;
constexpr long UDF_MAGIC = 0x15013346;

// Symbols are checked first, so Return and keypad Enter both give Enter whatever Num Lock says. On
// nullopt the key down is dropped; printable keys reach the program through SDL_TEXTINPUT instead.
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

// Hands each code point of UTF-8 text to the sink; malformed bytes are
// skipped.
void typeUtf8(const char* text, InputSink& input)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes != 0) {
        const unsigned char lead = *bytes++;
        int following = 0;
        char32_t codePoint = 0;
        // Example: é arrives as C3 A9; the lead C3 keeps 0x03 and expects one more byte, giving
        // (0x03 << 6) | 0x29 = 0xE9.
        if (lead < 0x80) {
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            codePoint = lead & 0x1Fu;
            following = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            codePoint = lead & 0x0Fu;
            following = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            codePoint = lead & 0x07u;
            following = 3;
        } else {
            // A stray continuation byte or an invalid lead is dropped alone, and the next byte is
            // tried as a lead.
            continue;
        }
        bool valid = true;
        for (int i = 0; i < following; ++i) {
            // A byte that is not a continuation ends the sequence unconsumed and is decoded next;
            // the terminating zero also fails this test, so reading never passes the string's end.
            if ((*bytes & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            codePoint = (codePoint << 6) | (*bytes++ & 0x3Fu);
        }
        if (valid) {
            input.textTyped(codePoint);
        }
    }
}

// Left is 1 and right 2, matching pressedAtMs[bit - 1]; any other button gives 0 and is ignored by
// handle.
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
    bool videoStarted = false;
    bool audioStarted = false;
    Uint64 startTicks = 0;

    // Presentation.
    bool shown = false;
    bool fullscreen = false;
    bool needsPresent = true;  // the window's content was lost (shown, resized, exposed)
    Uint64 lastPresentMs = 0;
    // Minimum gap between presents, set from the desktop refresh rate when one is reported.
    Uint64 refreshMs = 1000 / DEFAULT_REFRESH_HZ;
    // The cursor as last drawn; poll presents again whenever the current one differs.
    CursorOverlay presentedCursor;
    // The frame copied with the cursor drawn on, so composing the cursor never alters the
    // adapter's own frame.
    std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(static_cast<std::size_t>(WIDTH) * HEIGHT);
    unsigned heldButtons = 0;      // as the device has them
    unsigned reportedButtons = 0;  // as the program was told
    Uint64 pressedAtMs[2] = {0, 0};

    // Sound; the callback's state is changed only under SDL_LockAudioDevice.
    SDL_AudioDeviceID audio = 0;
    // Set from the obtained spec; stays 0 when no device opened, in which case changeSound does
    // nothing.
    int sampleRateHz = 0;
    int toneHz = 0;
    int bellSamplesLeft = 0;
    // Position in the current square-wave cycle, kept in [0, 1) so the wave stays continuous
    // across callbacks and frequency changes.
    double phase = 0.0;

    Impl() = default;

    // Separate from the constructor so that the destructor releases whatever
    // was acquired when a later step fails.
    void open()
    {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw std::runtime_error(std::string("cannot open the display: ") + SDL_GetError());
        }
        // Each started flag and handle is set only once acquired, so the destructor undoes exactly
        // what succeeded.
        videoStarted = true;
        // Without a display SDL falls back to drivers that draw nowhere; a
        // window nobody can see is no window, unless asked for by name.
        const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
            SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
            throw std::runtime_error("cannot open the display: no display found (is DISPLAY set?)");
        }
        startTicks = SDL_GetTicks64();

        SDL_Rect usable{0, 0, WIDTH, HEIGHT};
        SDL_GetDisplayUsableBounds(0, &usable);
        const int scale = wholeScaleFor(usable.w, usable.h);
        // Created hidden; poll shows it only when the program enters graphics mode.
        window = SDL_CreateWindow("Tagsmith", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH * scale,
                                  HEIGHT * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (window == nullptr) {
            throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        }
        SDL_SetWindowMinimumSize(window, WIDTH / 4, HEIGHT / 4);
        // No vsync: a present must never block the program's polling; frames
        // are paced by the refresh interval below instead.
        renderer = SDL_CreateRenderer(window, -1, 0);
        // Falls back to the software renderer when no other can be made.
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
        // Integer division: 60 Hz gives 16 ms, 144 Hz gives 6 ms.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
            refreshMs = static_cast<Uint64>(1000 / mode.refresh_rate);
        }
        // The mouse driver draws its own cursor.
        SDL_ShowCursor(SDL_DISABLE);
        // Text input must be on for SDL_TEXTINPUT events, which carry typed characters to
        // typeUtf8.
        SDL_StartTextInput();
        openAudio();
    }

    // Releases in reverse order of acquisition: the audio device closes first, so the callback
    // stops before this object's state goes away.
    ~Impl()
    {
        if (audio != 0) {
            SDL_CloseAudioDevice(audio);
        }
        if (audioStarted) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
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

    void openAudio()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return;  // silent, as a PC without a speaker would be
        }
        audioStarted = true;
        // 48 kHz mono signed 16-bit in 512-sample buffers; only the frequency may differ from this
        // request, so samples stay the mono Sint16 that fillAudio writes.
        SDL_AudioSpec wanted{};
        wanted.freq = 48000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        wanted.callback = &Impl::fillAudio;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (audio == 0) {
            return;
        }
        sampleRateHz = obtained.freq;
        // Unpaused only after sampleRateHz is set, so the callback never divides by a zero rate.
        SDL_PauseAudioDevice(audio, 0);
    }

    // Runs on SDL's audio thread; computes each sample from toneHz, bellSamplesLeft and phase,
    // which are only changed under the device lock.
    static void SDLCALL fillAudio(void* userdata, Uint8* stream, int lengthBytes)
    {
        auto& impl = *static_cast<Impl*>(userdata);
        auto* samples = reinterpret_cast<Sint16*>(stream);
        const int count = lengthBytes / static_cast<int>(sizeof(Sint16));
        for (int i = 0; i < count; ++i) {
            int frequencyHz = impl.toneHz;
            // The bell takes over sample by sample and counts down; when it runs out the
            // continuous tone, if any, resumes.
            if (impl.bellSamplesLeft > 0) {
                frequencyHz = BELL_FREQUENCY_HZ;
                --impl.bellSamplesLeft;
            }
            if (frequencyHz <= 0) {
                samples[i] = 0;
                continue;
            }
            // Example: 800 Hz at 48000 Hz adds 1/60 per sample, so each cycle is 30 samples high
            // then 30 low.
            impl.phase += static_cast<double>(frequencyHz) / impl.sampleRateHz;
            impl.phase -= std::floor(impl.phase);
            samples[i] = impl.phase < 0.5 ? TONE_AMPLITUDE : static_cast<Sint16>(-TONE_AMPLITUDE);
        }
    }

    template <typename Change>
    void changeSound(Change change)
    {
        if (audio == 0) {
            return;
        }
        SDL_LockAudioDevice(audio);
        change();
        SDL_UnlockAudioDevice(audio);
    }

    // --- Picture

    Viewport windowViewport() const
    {
        // Uses the window size in window units, the units of mouse events and warping, unlike
        // present, which fits to the renderer's output in pixels.
        int widthPx = WIDTH;
        int heightPx = HEIGHT;
        SDL_GetWindowSize(window, &widthPx, &heightPx);
        return fitPicture(widthPx, heightPx);
    }

    void present(const VideoAdapter& video, const CursorOverlay& cursor)
    {
        std::copy(video.frame(), video.frame() + picture.size(), picture.begin());
        composeCursor(picture.data(), cursor);

        void* pixels = nullptr;
        int pitchBytes = 0;
        // If the texture cannot be locked, the previous texture contents are presented instead.
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitchBytes) == 0) {
            for (int y = 0; y < HEIGHT; ++y) {
                // Rows are pitchBytes apart, which may exceed WIDTH * 4, so each row is addressed
                // separately.
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * pitchBytes);
                const std::uint8_t* source = picture.data() + static_cast<std::size_t>(y) * WIDTH;
                for (int x = 0; x < WIDTH; ++x) {
                    // Only the low four bits of a colour index are used; alpha is forced opaque.
                    row[x] = 0xFF000000u | VGA_PALETTE[source[x] & 0x0F];
                }
            }
            SDL_UnlockTexture(texture);
        }

        int outputWidthPx = WIDTH;
        int outputHeightPx = HEIGHT;
        // Output size in pixels can differ from the window size on high-density displays; the
        // picture is fitted to the pixels.
        SDL_GetRendererOutputSize(renderer, &outputWidthPx, &outputHeightPx);
        const Viewport viewport = fitPicture(outputWidthPx, outputHeightPx);
        const SDL_Rect target{viewport.x, viewport.y, viewport.widthPx, viewport.heightPx};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_RenderPresent(renderer);
    }

    // --- Input

    void pointerAt(int windowX, int windowY, InputSink& input) const
    {
        const ScreenPoint point = screenFromWindow(windowViewport(), windowX, windowY);
        input.pointerMoved(point.x, point.y);
    }

    void handle(const SDL_Event& event, InputSink& input)
    {
        switch (event.type) {
        case SDL_QUIT: input.quitRequested(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: input.quitRequested(); break;
            // Losing focus can swallow the button release, so held buttons are cleared;
            // reportReleases then reports them released once the minimum press time has passed.
            case SDL_WINDOWEVENT_FOCUS_LOST: heldButtons = 0; break;
            // Any other window event may have lost the content, so the next poll presents again.
            default: needsPresent = true; break;
            }
            break;
        case SDL_KEYDOWN:
            // Alt+Enter toggles full screen and never reaches the program; key repeat is ignored
            // so holding it does not flip back and forth.
            if ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                (event.key.keysym.mod & KMOD_ALT) != 0) {
                if (event.key.repeat == 0) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    needsPresent = true;
                }
            } else if (const auto key = namedKey(event.key.keysym)) {
                input.keyPressed(*key);
            }
            break;
        case SDL_TEXTINPUT: typeUtf8(event.text.text, input); break;
        case SDL_MOUSEMOTION: pointerAt(event.motion.x, event.motion.y, input); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const unsigned bit = buttonBit(event.button.button);
            if (bit == 0) {
                break;
            }
            // The position is reported before the button change so the program sees the click
            // where it happened.
            pointerAt(event.button.x, event.button.y, input);
            // A press is reported at once unless already reported; a release only clears
            // heldButtons and is reported later by reportReleases.
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                heldButtons |= bit;
                pressedAtMs[bit - 1] = SDL_GetTicks64();
                if ((reportedButtons & bit) == 0) {
                    reportedButtons |= bit;
                    input.buttonsChanged(reportedButtons);
                }
            } else {
                heldButtons &= ~bit;
            }
            break;
        }
        default: break;
        }
    }

    // Reports the releases whose presses have been held long enough.
    void reportReleases(InputSink& input)
    {
        // Example: press at 1000 ms, release at 1005; a poll at 1010 keeps the button down, one at
        // 1040 or later reports it up.
        unsigned buttons = reportedButtons;
        for (const unsigned bit : {1u, 2u}) {
            if ((buttons & bit) != 0 && (heldButtons & bit) == 0 &&
                SDL_GetTicks64() - pressedAtMs[bit - 1] >= MIN_PRESS_MS) {
                buttons &= ~bit;
            }
        }
        if (buttons != reportedButtons) {
            reportedButtons = buttons;
            input.buttonsChanged(buttons);
        }
    }
};

// If open throws, impl_ is already constructed and its destructor releases what was acquired.
SdlHost::SdlHost() : impl_(std::make_unique<Impl>())
{
    impl_->open();
}
SdlHost::~SdlHost() = default;

std::unique_ptr<SdlHost> SdlHost::open(std::string* error)
{
    try {
        return std::make_unique<SdlHost>();
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return nullptr;
    }
}

// Handles all pending events, then due releases, then window visibility, then drawing; it sleeps
// briefly only when none of these had anything to do.
void SdlHost::poll(InputSink& input, VideoAdapter& video, const CursorOverlay& cursor)
{
    Impl& impl = *impl_;
    bool somethingNew = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        impl.handle(event, input);
        somethingNew = true;
    }
    impl.reportReleases(input);

    // The window is shown only while the adapter is in graphics mode and hidden otherwise; showing
    // it again forces a full present.
    const bool graphics = video.inGraphicsMode();
    if (graphics != impl.shown) {
        impl.shown = graphics;
        if (graphics) {
            SDL_ShowWindow(impl.window);
            SDL_RaiseWindow(impl.window);
            impl.needsPresent = true;
        } else {
            SDL_HideWindow(impl.window);
        }
    }

    // A present is due when the frame changed, the window content was lost, or the cursor moved or
    // changed.
    if (impl.shown && (video.dirty || impl.needsPresent || !(cursor == impl.presentedCursor))) {
        somethingNew = true;
        // At most one frame a display refresh; a change inside the interval
        // waits for a later poll.
        const Uint64 nowTicks = SDL_GetTicks64();
        if (nowTicks - impl.lastPresentMs >= impl.refreshMs) {
            impl.present(video, cursor);
            impl.lastPresentMs = nowTicks;
            impl.presentedCursor = cursor;
            impl.needsPresent = false;
            // Flags are cleared only when a frame was actually drawn, so a change held back by the
            // interval stays pending.
            video.dirty = false;
        }
    }

    if (!somethingNew) {
        SDL_Delay(2);
    }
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

void SdlHost::startTone(int frequencyHz)
{
    impl_->changeSound([&] { impl_->toneHz = std::max(frequencyHz, 0); });
}

void SdlHost::stopTone()
{
    impl_->changeSound([&] { impl_->toneHz = 0; });
}

void SdlHost::bell()
{
    // Restarts the bell's countdown even if one is sounding: 7200 samples at 48000 Hz.
    impl_->changeSound([&] { impl_->bellSamplesLeft = impl_->sampleRateHz * BELL_DURATION_MS / 1000; });
}

void SdlHost::movePointer(int x, int y)
{
    // Warps only while the window is shown and has the mouse, so the desktop pointer is not moved
    // while the user is elsewhere.
    if (!impl_->shown || SDL_GetMouseFocus() != impl_->window) {
        return;
    }
    const ScreenPoint point = windowFromScreen(impl_->windowViewport(), x, y);
    SDL_WarpMouseInWindow(impl_->window, point.x, point.y);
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
