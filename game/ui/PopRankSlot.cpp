/*
 * Builds one row of the ranking list once and then refills it in place. The constructor lays out
 * the parts; `init` copies a `RankData` into the row, sets icon, medal, numbers and name from it,
 * and arms the view button. A press passes that stored copy to `PopRank`, which asks for the
 * player's pair. `mArmed` pairs each added listener with one removal, and the destructor disarms
 * too.
 */
#include "ui/PopRankSlot.hpp"

#include <string>

#include "Assets.hpp"
#include "ui/PopRank.hpp"

namespace {

constexpr int SLOT_MEDALS = 3;
constexpr int SLOT_ICON_FRAMES = 9;

// The icon's frame is the number the code ends with ("D0008" gives 8); -1 when it ends otherwise.
int slotIconFrameOf(const std::string& code) {
    // Checked first because the size is unsigned: `size() - 4` on a shorter code would wrap round
    // to a huge index.
    if (code.size() < 4) return -1;
    int number = 0;
    for (std::size_t i = code.size() - 4; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') return -1;
        number = number * 10 + (code[i] - '0');
    }
    return number;
}

template <class T>
void slotNoTouch(const std::shared_ptr<T>& part) {
    part->setTouchable(false);
}

}  // namespace

PopRankSlot::PopRankSlot(PopRank& popRank) : mPopRank(popRank) {
    const auto atlas = Assets::getPopupGame();
    mBg = std::make_shared<platform::Quad>(ROW_WIDTH, ROW_HEIGHT, 0x000000);
    mBg->setAlpha(0);
    // Added first, so it lies beneath the other parts; alpha 0 keeps it unseen.
    addChild(mBg);

    mRankNumBg = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "rankNumBg", SLOT_MEDALS));
    mRankNumBg->setPosition(8, 0);
    slotNoTouch(mRankNumBg);
    addChild(mRankNumBg);
    mRankNum = std::make_shared<NumObj>(2, NumObj::CWM, false, NumObj::CENTER);
    mRankNum->setPosition(12, 7);
    mRankNum->setScale(0.9);
    slotNoTouch(mRankNum);
    addChild(mRankNum);

    mDuziImg0 =
        std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "duziMarkS", SLOT_ICON_FRAMES));
    mDuziImg0->setPosition(64, 2);
    slotNoTouch(mDuziImg0);
    addChild(mDuziImg0);

    // Another player's nickname: plain text in the device's own font, never markup.
    mNickTxt = std::make_shared<platform::TextField>(170, 36, "", "", 18, 0xFFFFFF, false);
    mNickTxt->setHAlign(platform::HAlign::LEFT);
    mNickTxt->setAutoScale(true);
    mNickTxt->setPosition(108, 2);
    slotNoTouch(mNickTxt);
    addChild(mNickTxt);

    mScoreNum = std::make_shared<NumObj>(6, NumObj::CBS, false, NumObj::CENTER);
    mScoreNum->setPosition(300, 10);
    slotNoTouch(mScoreNum);
    addChild(mScoreNum);

    mDuziBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "rightBtn0000"), "",
                                                  Assets::getFrame(atlas, "rightBtn0001"));
    mDuziBtn->setPosition(ROW_WIDTH - mDuziBtn->width() - 2, (ROW_HEIGHT - mDuziBtn->height()) / 2);
    addChild(mDuziBtn);
}

PopRankSlot::~PopRankSlot() {
    disarm();
}

void PopRankSlot::init(const RankData& row) {
    mRd = row;
    setVisible(true);
    // A pooled row may still have its button hidden from an earlier player, so it is shown again
    // before the code is judged.
    mDuziBtn->setVisible(true);
    const int frame = slotIconFrameOf(row.duzi());
    // With nine icon frames the valid numbers are 0 to 8: "D0009" gives 9 and takes this branch,
    // as does -1 for an unreadable code.
    if (frame < 0 || frame >= mDuziImg0->numFrames()) {
        // No picture for that dinobot, and nothing to show behind the button.
        mDuziImg0->setCurrentFrame(0);
        mDuziBtn->setVisible(false);
    } else {
        mDuziImg0->setCurrentFrame(frame);
    }
    mRankNum->setNum(row.idx());
    mNickTxt->setText(row.nick());
    mScoreNum->setNum(row.score());
    // Ranks 1 to 3 use frames 0 to 2. The lower bound keeps a rank of 0 from asking for frame -1.
    const bool medal = row.idx() >= 1 && row.idx() <= SLOT_MEDALS;
    mRankNumBg->setVisible(medal);
    if (medal) mRankNumBg->setCurrentFrame(row.idx() - 1);
    // A refilled row that is still armed stops here, so its button keeps a single listener.
    if (mArmed) return;
    mArmed = true;
    mDuziBtn->addEventListener(platform::Event::TRIGGERED, this, &PopRankSlot::onDuzi);
}

void PopRankSlot::disarm() {
    if (!mArmed) return;
    mArmed = false;
    mDuziBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopRankSlot::onDuzi);
}

void PopRankSlot::onDuzi(platform::Event&) {
    mPopRank.getRankDuziData(mRd);
}
