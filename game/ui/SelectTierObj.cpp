/*
 * Runs a drop-down of tiers: a main bar with the current tier and a hidden list of entries below
 * it. The parts are built in the constructor, so opening and closing only switch visibility, alpha
 * and listeners. `init`, `destroy` and both tap handlers go through `close`, which records the
 * tier and refreshes the bar. Picking a different entry closes the list first and then asks
 * `PopRank` for that tier's data.
 */
#include "ui/SelectTierObj.hpp"

#include "Assets.hpp"
#include "gameManager/RankMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/display/Image.hpp"
#include "ui/PopRank.hpp"
#include "util/Lang.hpp"

namespace {

constexpr double TIER_MARK_X = 8;
constexpr double TIER_MARK_SCALE = 0.7;
constexpr double TIER_TEXT_X = 48;

std::shared_ptr<platform::TextField> tierNameText(const std::string& text) {
    auto field = std::make_shared<platform::TextField>(
        112, 40, text, Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 16, 0xFFFFFF, true);
    field->setHAlign(platform::HAlign::LEFT);
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

}  // namespace

SelectTierObj::SelectTierObj(PopRank& popRank) : mPopRank(popRank) {
    const auto atlas = Assets::getPopupGame();
    for (int i = 0; i < TIERS; ++i) {
        // Entry 0 starts one step below the bar, so the entries stand at 39, 78, 117, 156 and 195.
        const double y = ENTRY_STEP * (i + 1);
        auto button = std::make_shared<platform::Button>(Assets::getFrame(atlas, "selectBarBg0002"), "",
                                                         Assets::getFrame(atlas, "selectBarBg0003"));
        button->setY(y);
        // Mark and text are siblings of the button, not its children, so it must not shrink under
        // them when pressed.
        button->setScaleWhenDown(1);
        button->setVisible(false);
        addChild(button);
        // The index fills the last digit of a four-digit frame number, which works only while
        // there are at most ten tiers.
        auto mark =
            std::make_shared<platform::Image>(Assets::getFrame(atlas, "tierMarkS000" + std::to_string(i)));
        mark->setScale(TIER_MARK_SCALE);
        mark->setPosition(TIER_MARK_X, y + 3);
        mark->setTouchable(false);
        mark->setVisible(false);
        addChild(mark);
        auto text = tierNameText(RankMgr::getTierName(i));
        text->setPosition(TIER_TEXT_X, y);
        text->setVisible(false);
        addChild(text);
        mSubBtn[static_cast<std::size_t>(i)] = button;
        mSubMark[static_cast<std::size_t>(i)] = mark;
        mSubTxt[static_cast<std::size_t>(i)] = text;
    }
    // The closed bar lies above the list it opens.
    mMainBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "selectBarBg0000"), "",
                                                  Assets::getFrame(atlas, "selectBarBg0001"));
    mMainBtn->setScaleWhenDown(1);
    addChild(mMainBtn);
    mMainMark = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "tierMarkS", TIERS));
    mMainMark->setScale(TIER_MARK_SCALE);
    mMainMark->setPosition(TIER_MARK_X, 3);
    mMainMark->setTouchable(false);
    addChild(mMainMark);
    // Empty until the first `init`, whose `close` call fills in the name.
    mMainTxt = tierNameText("");
    mMainTxt->setPosition(TIER_TEXT_X, 0);
    addChild(mMainTxt);
}

SelectTierObj::~SelectTierObj() {
    destroy();
}

void SelectTierObj::init(int tier) {
    // Runs before the armed check, so a repeated `init` still switches the tier shown.
    close(tier);
    if (mMainArmed) return;
    mMainArmed = true;
    mMainBtn->addEventListener(platform::Event::TRIGGERED, this, &SelectTierObj::onMain);
}

void SelectTierObj::destroy() {
    // Passing the current tier keeps it, and also takes the entry listeners off if the list is
    // open.
    close(mTempTier);
    if (!mMainArmed) return;
    mMainArmed = false;
    mMainBtn->removeEventListener(platform::Event::TRIGGERED, this, &SelectTierObj::onMain);
}

// An index outside 0 to 4 falls back to tier 0, which keeps the frame and the later comparisons in
// range. The bar is refreshed even when the list is already shut; only hiding the entries and
// removing their listeners depends on the open flag.
void SelectTierObj::close(int tier) {
    if (tier < 0 || tier >= TIERS) tier = 0;
    mTempTier = tier;
    mMainMark->setCurrentFrame(tier);
    mMainTxt->setText(RankMgr::getTierName(tier));
    if (!mOpen) return;
    mOpen = false;
    for (int i = 0; i < TIERS; ++i) {
        const auto index = static_cast<std::size_t>(i);
        mSubBtn[index]->removeEventListener(platform::Event::TRIGGERED, this, &SelectTierObj::onSub);
        mSubBtn[index]->setVisible(false);
        mSubMark[index]->setVisible(false);
        mSubTxt[index]->setVisible(false);
    }
}

void SelectTierObj::onMain(platform::Event&) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    if (mOpen) {
        // A second tap on the bar closes the list without choosing.
        close(mTempTier);
        return;
    }
    mOpen = true;
    for (int i = 0; i < TIERS; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // The current tier stands out at full strength while the others are dimmed to 0.5.
        const double alpha = i == mTempTier ? 1.0 : DIM_ALPHA;
        mSubBtn[index]->setVisible(true);
        mSubBtn[index]->addEventListener(platform::Event::TRIGGERED, this, &SelectTierObj::onSub);
        mSubMark[index]->setVisible(true);
        mSubMark[index]->setAlpha(alpha);
        mSubTxt[index]->setVisible(true);
        mSubTxt[index]->setAlpha(alpha);
    }
}

void SelectTierObj::onSub(platform::Event& event) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK_S);
    // Starting from the current tier means an event that matches no entry changes nothing.
    int chosen = mTempTier;
    for (int i = 0; i < TIERS; ++i)
        if (event.currentTarget() == mSubBtn[static_cast<std::size_t>(i)].get()) chosen = i;
    // Compared before `close`, which overwrites `mTempTier`; afterwards the two would be equal and
    // the popup would not be told.
    const bool changed = chosen != mTempTier;
    close(chosen);
    // By now the list is shut and the new tier stored, so `tempTier()` already agrees with the
    // data asked for.
    if (changed) mPopRank.showRankData(chosen);
}
