#include "platform/runtime/NativeLayer.hpp"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "platform/base/GlobalState.hpp"
#include "platform/core/TextInput.hpp"
#include "platform/runtime/NativeCanvas.hpp"
#include "platform/runtime/NativeTextField.hpp"
#include "platform/textures/TextureBase.hpp"

namespace platform {

namespace {

std::unique_ptr<NativeLayer>& slot() {
    static std::unique_ptr<NativeLayer> layer;
    return layer;
}

Uint8 byteOf(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

class SdlCanvas : public NativeCanvas {
  public:
    explicit SdlCanvas(SDL_Renderer* renderer) : mRenderer(renderer) {
        SDL_RenderGetClipRect(renderer, &mSavedClip);
        mHadClip = SDL_RenderIsClipEnabled(renderer);
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    ~SdlCanvas() override { SDL_RenderSetClipRect(mRenderer, mHadClip ? &mSavedClip : nullptr); }

    void fillRect(const Rectangle& p, std::uint32_t rgb, double alpha) override {
        if (alpha <= 0 || clippedAway()) return;
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(mRenderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, byteOf(alpha));
        SDL_FRect r{float(p.x), float(p.y), float(p.width), float(p.height)};
        SDL_RenderFillRectF(mRenderer, &r);
    }

    void drawTexture(const Texture& texture, const Rectangle& p, double alpha, bool smoothing) override {
        if (alpha <= 0 || clippedAway() || !texture.base()) return;
        SDL_Texture* sdl = texture.base()->sdlTexture(mRenderer);
        if (!sdl) return;
        const Rectangle& region = texture.region();
        double sx = texture.width() > 0 ? p.width / texture.width() : 1;
        double sy = texture.height() > 0 ? p.height / texture.height() : 1;
        SDL_Rect src{int(region.x), int(region.y), int(region.width), int(region.height)};
        SDL_FRect dst{float(p.x + texture.trimOffsetX() * sx), float(p.y + texture.trimOffsetY() * sy),
                      float(region.width * sx), float(region.height * sy)};
        SDL_SetTextureScaleMode(sdl, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(sdl, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdl, byteOf(alpha));
        SDL_RenderCopyF(mRenderer, sdl, &src, &dst);
    }

    void pushClip(const Rectangle& p) override {
        Rectangle next = mClips.empty() ? p : mClips.back().intersection(p);
        mClips.push_back(next);
        apply();
    }

    void popClip() override {
        if (!mClips.empty()) mClips.pop_back();
        apply();
    }

  private:
    bool clippedAway() const { return !mClips.empty() && mClips.back().isEmpty(); }
    void apply() {
        if (mClips.empty()) {
            SDL_RenderSetClipRect(mRenderer, nullptr);
            return;
        }
        const Rectangle& c = mClips.back();
        int x0 = int(std::lround(c.left())), y0 = int(std::lround(c.top()));
        SDL_Rect r{x0, y0, std::max(0, int(std::lround(c.right())) - x0),
                   std::max(0, int(std::lround(c.bottom())) - y0)};
        SDL_RenderSetClipRect(mRenderer, &r);
    }

    SDL_Renderer* mRenderer;
    SDL_Rect mSavedClip{};
    bool mHadClip = false;
    std::vector<Rectangle> mClips;
};

}  // namespace

NativeLayer& NativeLayer::instance() {
    if (!slot()) slot() = std::make_unique<NativeLayer>();
    return *slot();
}

void NativeLayer::resetForTests() {
    slot() = std::make_unique<NativeLayer>();
}

void NativeLayer::render(NativeCanvas& canvas) {
    mRoot->render(canvas, 0, 0, 1, 1, 1);
}

void NativeLayer::render(SDL_Renderer* renderer) {
    if (!renderer || mRoot->children().empty()) return;
    SdlCanvas canvas(renderer);
    render(canvas);
}

bool NativeLayer::pointerUp(double x, double y) {
    NativeNode* hit = mRoot->hitTest(x, y);
    if (!hit || hit == mRoot.get()) {
        // A touch anywhere else on the screen ends the typing, as on the phones.
        clearFocus();
        return false;
    }
    if (auto* field = dynamic_cast<NativeTextField*>(hit))
        setFocus(std::static_pointer_cast<NativeTextField>(field->shared_from_this()));
    else
        clearFocus();
    hit->dispatchTouchEnd();
    return true;
}

NativeTextField* NativeLayer::focusedField() const {
    auto field = mFocus.lock();
    if (!field || !mRoot->contains(field.get())) return nullptr;
    return field.get();
}

void NativeLayer::setFocus(const std::shared_ptr<NativeTextField>& field) {
    if (!field || !mRoot->contains(field.get())) return;
    if (focusedField() == field.get()) return;
    clearFocus();
    mFocus = field;
    // Fields stand directly on the layer's root, in output pixels.
    TextInput::setWanted(
        true, {field->x, field->y, field->width() * field->scaleX, field->height() * field->scaleY});
}

void NativeLayer::clearFocus() {
    NativeTextField* field = focusedField();
    auto held = mFocus.lock();
    mFocus.reset();
    TextInput::setWanted(false);
    if (field) field->focusLost();
}

bool NativeLayer::textInput(const InputEvent& event) {
    NativeTextField* field = focusedField();
    if (!field) {
        // The field went away with the focus on it.
        if (TextInput::wanted()) clearFocus();
        return false;
    }
    switch (event.kind) {
        case InputEvent::Kind::TextInput:
            field->insertText(event.text);
            return true;
        case InputEvent::Kind::TextEditing:
            field->setComposition(event.text);
            return true;
        case InputEvent::Kind::KeyDown:
            if (event.keyCode == NativeTextField::KEY_BACKSPACE) {
                field->deleteBackward();
                return true;
            }
            if (event.keyCode == NativeTextField::KEY_ENTER) {
                clearFocus();
                return true;
            }
            return false;
        default:
            return false;
    }
}

namespace {
// An empty native layer.
const GlobalState::Registration NATIVE_LAYER_STATE{"NativeLayer", GlobalState::Layer::SERVICES,
                                                   [] { NativeLayer::resetForTests(); }};
}  // namespace

}  // namespace platform
