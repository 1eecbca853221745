/*
 * Runs the exit dialog from its icon downloads to its two buttons. `loadIcon` fills the slots
 * built by the constructor, and each slot fetches its own picture and retries after a failure.
 * `init` switches between `open` and `close`, which must stay paired: the first shows the ad,
 * blocks the game's touches and adds the button listeners, and the second undoes all three. The
 * order of `mVIcon` is the order of the row, and every opening shuffles it.
 */
#include "ui/PopExit.hpp"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "Assets.hpp"
#include "Main.hpp"
#include "manager/AdMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/Log.hpp"
#include "platform/json/Lenient.hpp"
#include "platform/net/Http.hpp"
#include "platform/random/Random.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/settings/Settings.hpp"
#include "util/IxaUtil.hpp"
#include "util/Lang.hpp"

namespace lenient = platform::lenient;

namespace {

// A picture of the app's library, registered on its centre. The popup keeps its own copy: the
// picture cache is emptied when the start-up sets the content scale.
platform::NativeClip::Frame centredExitFrame(const char* key) {
    platform::NativeClip::Frame frame;
    frame.texture = Assets::create(key).bitmap;
    // A picture without a bitmap gives a frame with no texture and untouched offsets. A width of
    // 300 gives an x offset of -150.
    if (frame.texture) {
        frame.offsetX = -frame.texture->width() / 2.0;
        frame.offsetY = -frame.texture->height() / 2.0;
    }
    return frame;
}

std::string exitIconHost() {
    return platform::Settings::instance().text("server.exit_icon_url");
}

// The layouts are drawn for a short screen side of 480 pixels.
struct ExitLayout {
    // Positions are in the popup's own units, before `dScale` is applied, and are measured from
    // its origin.
    int bgFrame;
    double okX, okY, cancelX, cancelY;
    double iconX0, iconY;
};
constexpr ExitLayout EXIT_PORTRAIT{PopExit::FRAME_PORTRAIT, -150, 280, 150, 280, -204, -313};
constexpr ExitLayout EXIT_LANDSCAPE{PopExit::FRAME_LANDSCAPE, -320, 0, 320, 0, -203, 143};
constexpr double EXIT_ICON_STEP = 106;
constexpr double EXIT_SHORT_SIDE = 480;

}  // namespace

PopExit::PopExit() {
    // The dim layer reaches past every screen edge, whatever the popup's scale.
    mDim = platform::NativeShape::create();
    mDim->fillRect({-1500, -1000, 3000, 2000}, 0x000000, 0.7);
    addChild(mDim);
    // The background's frames 5 and 6 are its two layouts; the frames before them are empty.
    std::vector<platform::NativeClip::Frame> bgFrames(FRAME_PORTRAIT - 1);
    // Four empty frames are already in the list, so the push order puts portrait on 5 and
    // landscape on 6, as the FRAME constants require.
    bgFrames.push_back(centredExitFrame("exitBgPortrait"));
    bgFrames.push_back(centredExitFrame("exitBgLandscape"));
    mExitBg = platform::NativeClip::create(std::move(bgFrames));
    // Korean comes first in both button clips, to match FRAME_KOREAN and FRAME_OTHER.
    mExitOk = platform::NativeClip::create({centredExitFrame("exitOkKo"), centredExitFrame("exitOkEn")});
    mExitCancel =
        platform::NativeClip::create({centredExitFrame("exitCancelKo"), centredExitFrame("exitCancelEn")});
    addChild(mExitBg);
    addChild(mExitOk);
    addChild(mExitCancel);
    for (int i = 0; i < MAX_ICONS; ++i) {
        auto slot = std::make_shared<IconSlot>();
        slot->view = platform::NativeBitmap::create();
        slot->view->scaleX = slot->view->scaleY = ICON_SCALE;
        slot->view->visible = false;
        addChild(slot->view);
        mVIcon.push_back(std::move(slot));
    }
    // This flag is also the open or closed state that `init` and `isOpen` read.
    visible = false;
}

PopExit::~PopExit() {
    // Waiting icon reloads capture `this`, so they must not outlive the popup.
    platform::Tween::killOwnedBy(this);
}

platform::Random& PopExit::random() {
    // An injected source is only borrowed and has to outlive its use here.
    return mRandom ? *mRandom : platform::Random::cosmetic();
}

void PopExit::setMain(Main* main) {
    mMain = main;
}

// ---- icons ----

void PopExit::loadIcon(const nlohmann::json& list) {
    if (!list.is_array()) return;
    std::vector<std::shared_ptr<IconSlot>> kept;
    for (std::size_t i = 0; i < mVIcon.size(); ++i) {
        const std::shared_ptr<IconSlot>& slot = mVIcon[i];
        if (i >= list.size()) {
            // A shorter list leaves as many places as it has icons.
            slot->view->removeFromParent();
            // A slot has no loader until its first `loadSlot`.
            if (slot->loader) slot->loader->close();
            continue;
        }
        const nlohmann::json& entry = list[i];
        slot->thumbnail = lenient::textAt(entry, "thumbnail");
        slot->code = lenient::textAt(entry, "code");
        slot->link = lenient::textAt(entry, "url");
        // The slot may have spent its reloads on an earlier picture; the new one gets the full
        // number again.
        slot->cnt = 0;
        slot->loaded = false;
        // A second list would otherwise leave two listeners on the view, and one touch would log
        // and open the link twice.
        slot->view->removeTouchEndListeners();
        slot->view->addTouchEndListener([this](platform::NativeNode& target) { onIconTouch(target); });
        kept.push_back(slot);
        loadSlot(slot);
    }
    mVIcon = std::move(kept);
}

void PopExit::loadSlot(const std::shared_ptr<IconSlot>& slot) {
    if (!slot->loader) slot->loader = std::make_unique<platform::PictureLoader>();
    // The slot owns the loader, so a callback holding the slot strongly could keep both alive in a
    // circle. The weak pointer also turns a late answer for a dropped slot into nothing.
    std::weak_ptr<IconSlot> weak = slot;
    slot->loader->load(exitIconHost() + slot->thumbnail,
                       [this, weak](const platform::PictureLoader::Result& r) {
                           auto held = weak.lock();
                           if (!held) return;
                           // An answer that arrives but yields no picture counts as a failure,
                           // just like a broken transfer.
                           if (r.ioError || r.picture.empty()) {
                               iconFailed(held);
                               return;
                           }
                           held->loaded = true;
                           held->view->setTexture(r.picture.toTexture());
                           held->view->smoothing = true;
                       });
}

void PopExit::iconFailed(const std::shared_ptr<IconSlot>& slot) {
    // Six tries in all; after that the place stays empty.
    if (slot->cnt >= MAX_RELOADS) return;
    // `cnt` counts the reloads asked for: the first failure makes it 1, the fifth makes it 5, and
    // the sixth finds 5 and gives up.
    ++slot->cnt;
    std::weak_ptr<IconSlot> weak = slot;
    platform::Tween::delayedCall(
        RELOAD_SECONDS,
        [this, weak] {
            // The slot is looked up again after the wait, because a shorter list may have dropped
            // it meanwhile. The last argument names the popup as owner, which is what the
            // destructor cancels by.
            if (auto held = weak.lock()) loadSlot(held);
        },
        this);
}

void PopExit::onIconTouch(const platform::NativeNode& target) {
    // The touched view is matched by identity, since shuffling changes a slot's place. The index
    // found is therefore its current place in the row.
    for (int i = 0; i < static_cast<int>(mVIcon.size()) && i < ROW_ICONS; ++i) {
        if (mVIcon[static_cast<std::size_t>(i)]->view.get() == &target) {
            linkHouseIcon(i);
            return;
        }
    }
}

void PopExit::linkHouseIcon(int index) {
    // The method is public and an empty or short icon list is possible, so the index is checked
    // before use.
    if (index < 0 || index >= static_cast<int>(mVIcon.size())) return;
    const IconSlot& slot = *mVIcon[static_cast<std::size_t>(index)];
    std::ostringstream ran;
    // Seventeen significant digits are enough to write a double without loss.
    ran << std::setprecision(17) << random().next();
    // The query's values are percent-encoded, so a code cannot add keys of its own. The
    // answer is not read, and a failure changes nothing.
    platform::Http::send(
        platform::HttpRequest::get(exitIconHost() + CLICK_LOG_PATH,
                                   {{"gid", slot.code}, {"c_type", "icon"}, {"ran", ran.str()}}),
        [](const platform::HttpResponse&) {});
    // The runtime opens only web and store links and refuses (and logs) any other scheme.
    platform::AppRuntime::instance().navigateToURL(slot.link);
}

// ---- opening and closing ----

void PopExit::init() {
    if (visible)
        close();
    else
        open();
}

void PopExit::open() {
    const platform::AppRuntime& runtime = platform::AppRuntime::instance();
    // The layout is picked once per opening; a square screen counts as landscape.
    const bool portrait = runtime.screenWidth() < runtime.screenHeight();
    const ExitLayout& layout = portrait ? EXIT_PORTRAIT : EXIT_LANDSCAPE;
    mExitBg->gotoAndStop(layout.bgFrame);
    mExitBg->x = 0;
    mExitBg->y = 0;
    mExitOk->x = layout.okX;
    mExitOk->y = layout.okY;
    mExitCancel->x = layout.cancelX;
    mExitCancel->y = layout.cancelY;
    // A portrait screen 1080 pixels wide gives 1080 / 480 = 2.25.
    dScale = (portrait ? runtime.screenWidth() : runtime.screenHeight()) / EXIT_SHORT_SIDE;

    AdMgr::getInstance().showMediumAd(true);

    // Each opening shows a fresh random four of the icons.
    IxaUtil::shuffle(mVIcon, random());
    for (std::size_t i = 0; i < mVIcon.size(); ++i) {
        IconSlot& slot = *mVIcon[i];
        // Places from the fifth on are hidden, though they still get a position. In portrait the
        // shown four stand at x = -204, -98, 8 and 114.
        slot.view->visible = i < static_cast<std::size_t>(ROW_ICONS);
        slot.view->x = layout.iconX0 + EXIT_ICON_STEP * static_cast<double>(i);
        slot.view->y = layout.iconY;
    }
    scaleX = scaleY = dScale;

    // The language is read at each opening, so a change made since the last one shows on the
    // buttons.
    const int labelFrame = Lang::isKorean() ? FRAME_KOREAN : FRAME_OTHER;
    mExitOk->gotoAndStop(labelFrame);
    mExitCancel->gotoAndStop(labelFrame);
    if (mMain) mMain->touchableGame(false);

    // The ids are kept so that `close` can remove exactly these listeners; otherwise every opening
    // would add another pair and one touch would run its handler several times.
    mOkListener = mExitOk->addTouchEndListener([this](platform::NativeNode&) { exitFunc(); });
    mCancelListener = mExitCancel->addTouchEndListener([this](platform::NativeNode&) {
        SoundMgr::getInstance().playCSound(SoundMgr::C_CLICK);
        close();
    });
    visible = true;
    SoundMgr::getInstance().playCSound(SoundMgr::C_WARN);
}

void PopExit::close() {
    mExitOk->removeTouchEndListener(mOkListener);
    mExitCancel->removeTouchEndListener(mCancelListener);
    mOkListener = mCancelListener = 0;
    AdMgr::getInstance().showMediumAd(false);
    if (mMain) mMain->touchableGame(true);
    visible = false;
}

void PopExit::exitFunc() {
    // This does not pass through `close`, so the ad and the touch block stay as `open` left them.
    platform::AppRuntime::instance().requestQuit();
}
