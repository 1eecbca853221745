/*
 * Shows a whole number as a row of picture clips, one per decimal place. The constructor looks up
 * the style's art, builds the clips and draws 0; after that `setNum` stores a value and `draw`
 * turns it into visibility, positions and frames. The stored value may lie outside what the places
 * hold, as the limit is applied only when drawing. `dispose` empties the clip list and sets a flag
 * that `draw` checks, so a late `setNum` does no harm to it.
 */
#include "objects/NumObj.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "Assets.hpp"
#include "platform/animation/DisplayTweenProperties.hpp"
#include "platform/base/Log.hpp"

namespace {

struct DigitStyle {
    int id;
    Assets::AtlasId atlas;
    const char* prefix;
    int overlap;
};

// Digit art of every supported style: the atlas, the frame prefix (ten frames, digit 0 to 9)
// and how far neighbouring digits overlap by their transparent margins.
constexpr DigitStyle STYLES[] = {
    {NumObj::GYM, Assets::POPUP_GAME1, "numObjGYM", 4},
    {NumObj::GBM, Assets::POPUP_GAME1, "numObjGBM", 4},
    {NumObj::GPM, Assets::POPUP_GAME1, "numObjGPM", 4},
    {NumObj::GRM, Assets::POPUP_GAME1, "numObjGRM", 4},
    {NumObj::GWS, Assets::GAME2, "numObjGWS", 15},
    {NumObj::GWM, Assets::GAME1, "numObjGWM", 2},
    {NumObj::SBM, Assets::SHOP1, "numObjSBM", 4},
    {NumObj::STM, Assets::SHOP1, "numObjSTM", 4},
    {NumObj::SGM, Assets::SHOP1, "numObjSGM", 1},
    {NumObj::GBB, Assets::POPUP_COMMON1, "numObjGBB", 12},
    {NumObj::GBBB, Assets::POPUP_COMMON1, "numObjGBBB", 14},
    {NumObj::BBSS, Assets::ARENA1, "numObjBBSS", 9},
    {NumObj::GBS, Assets::GAME2, "numObjGBS", 8},
    {NumObj::BRBB, Assets::ARENA1, "numObjBRBB", 46},
    {NumObj::CBS, Assets::POPUP_GAME1, "numObjCBS", 3},
    {NumObj::CWM, Assets::POPUP_GAME1, "numObjCWM", 2},
    {NumObj::CWB, Assets::POPUP_GAME1, "numObjCWB", 8},
    {NumObj::CYS, Assets::POPUP_COMMON1, "numObjCYS", 15},
    {NumObj::RWB, Assets::POPUP_COMMON1, "numObjRWB", 16},
    {NumObj::RYB, Assets::POPUP_COMMON1, "numObjRYB", 16},
    {NumObj::AYM, Assets::ARENA1, "numObjBYM", 7},
    {NumObj::ARM, Assets::ARENA1, "numObjBRM", 7},
    {NumObj::ARB, Assets::ARENA1, "numObjBRB", 7},
};

constexpr int MAX_DIGITS = 18;  // 10^18 - 1 still fits a long long

// Searches by id because the ids have gaps (11 is followed by 25) and cannot index the table. Null
// means the style has no art, which `digitFrames` and the constructor both handle.
const DigitStyle* findStyle(int id) {
    for (const auto& style : STYLES)
        if (style.id == id) return &style;
    return nullptr;
}

// Gives 1 for k = 0. It does not check for overflow and relies on `MAX_DIGITS` to keep k at 18 or
// below.
long long powerOfTen(int k) {
    long long p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

// The ten digit frames; a prefix that also begins a longer one ("numObjGBB" and "numObjGBBB")
// sorts its own frames first.
std::vector<platform::TexturePtr> digitFrames(const DigitStyle* style, int id) {
    if (!style) {
        platform::Log::warnOnce(
            "numobj.style." + std::to_string(id),
            "NumObj: style " + std::to_string(id) + " has no digit art; drawing placeholders");
        return std::vector<platform::TexturePtr>(10, Assets::placeholder());
    }
    auto frames = Assets::getFrames(Assets::getAtlas(style->atlas), style->prefix, 10);
    // `draw` selects frames 0 to 9, so the list must have exactly ten entries; missing ones become
    // null.
    frames.resize(10);
    return frames;
}

}  // namespace

NumObj::NumObj(int digits, int style, bool showZeros, int align)
    : mDigits(std::clamp(digits, 0, MAX_DIGITS)), mStyle(style), mShowZeros(showZeros), mAlign(align) {
    const DigitStyle* found = findStyle(style);
    const auto frames = digitFrames(found, style);
    const double width = frames.front() ? frames.front()->width() : 0;
    // A digit 30 wide with an overlap of 15 gives a step of 15.
    mStep = width - (found ? found->overlap : 0);
    mClips.resize(mDigits);
    for (int i = 1; i <= mDigits; ++i) {
        auto clip = std::make_shared<platform::MovieClip>(frames);
        clip->pause();  // digits are set, never played
        // With three places, the units clip goes to 2 steps, the tens to 1 and the hundreds to 0.
        clip->setX(mStep * (mDigits - i));
        addChild(clip);
        mClips[i - 1] = clip;
    }
    draw();
}

NumObj::~NumObj() = default;

void NumObj::setNum(double value) {
    // `clamp` would let NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(value)) value = 0;
    // Far beyond any place count, yet inside a long long.
    value = std::clamp(value, -9.0e18, 9.0e18);
    mValue = static_cast<long long>(value);
    draw();
}

void NumObj::init() {
    setNum(0);
}

void NumObj::dispose() {
    for (auto& clip : mClips) clip->removeFromParent(true);
    mClips.clear();
    mDisposed = true;
    platform::Sprite::dispose();
}

long long NumObj::shownValue() const {
    // With zero places the upper limit is 1 - 1 = 0, so the range stays valid and the result is 0.
    return std::clamp(mValue, 0LL, powerOfTen(mDigits) - 1);
}

bool NumObj::isSupportedStyle(int style) {
    return findStyle(style) != nullptr;
}

void NumObj::draw() {
    // `mDigits` keeps its count after `dispose`, so the loops below would index an empty list.
    if (mDisposed) return;
    const long long value = shownValue();
    const int n = mDigits;
    if (!mShowZeros) {
        int hidden = 0;
        // Runs from the highest place down, so `hidden` is final before the first visible digit is
        // placed. For 42 on five places, three are hidden: LEFT puts the 4 at step 0 and the 2 at
        // step 1, CENTER at 1.5 and 2.5. Right alignment keeps the constructor's positions.
        for (int k = n - 1; k >= 0; --k) {
            auto& clip = mClips[k];
            // The units place stays visible, so 0 is drawn as one digit.
            const bool shown = k == 0 || value >= powerOfTen(k);
            if (!shown) {
                clip->setVisible(false);
                ++hidden;
                continue;
            }
            clip->setVisible(true);
            if (mAlign == LEFT)
                clip->setX(mStep * (n - k - hidden - 1));
            else if (mAlign == CENTER)
                clip->setX(mStep * (n - k - hidden / 2.0 - 1));
        }
    }
    for (int k = 0; k < n; ++k) mClips[k]->setCurrentFrame(int((value / powerOfTen(k)) % 10));
}

bool resolveTweenProperty(NumObj* object, std::string_view name, platform::TweenAccessor& out) {
    // The cast selects the base class overload; without it this function would call itself without
    // end.
    if (name != "num") return resolveTweenProperty(static_cast<platform::DisplayObject*>(object), name, out);
    // The getter and setter cast back to `NumObj`, so this has to be the `NumObj` pointer.
    out.object = object;
    out.get = [](void* o) { return double(static_cast<NumObj*>(o)->num()); };
    out.set = [](void* o, double v) { static_cast<NumObj*>(o)->setNum(v); };
    out.color = false;
    return true;
}
