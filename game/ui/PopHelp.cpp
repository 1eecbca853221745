#include "ui/PopHelp.hpp"

#include "Assets.hpp"
#include "Game.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/InterBg.hpp"
#include "ui/PopHelpText.hpp"
#include "ui/PopRank.hpp"
#include "ui/PopSetup.hpp"
#include "ui/PopVip.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

namespace {

constexpr double HELP_VIEW_TOP = 110;

std::string helpFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

std::shared_ptr<platform::TextField> helpField(const std::string& text) {
    auto field =
        std::make_shared<platform::TextField>(PopHelp::VIEW_WIDTH, 20, "", helpFont(), 16, 0xFFFFFF, false);
    field->setIsHtml(true);
    field->setHAlign(platform::HAlign::LEFT);
    field->setVAlign(platform::VAlign::TOP);
    field->setAutoSize(platform::TextFieldAutoSize::VERTICAL);
    field->setText(text);
    return field;
}

// The text above a topic's heading, measured in the layout of the help text itself, so the jump
// brings that heading to the top of the window in every language.
double helpOffsetBefore(int topic) {
    // Measured up to the first line of the heading, less that line itself.
    auto upToHeading = helpField(help_text::markup(Lang::code(), 0, topic - 1) + "x");
    auto oneLine = helpField("x");
    return oneLine->layout().height - upToHeading->layout().height;
}

}  // namespace

PopHelp::PopHelp(Game& game) : mGame(game) {
    const double cx = StageMetrics::STAGE_CENTER_X();

    auto frame = std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupGame(), "popFrameL0000"));
    frame->setPosition(cx - frame->width() / 2, 30);
    frame->setTouchable(false);
    addChild(frame);
    const std::string titleText = Lang::isKorean() ? "도 움 말" : Lang::isJapanese() ? "ヘルプ" : "Help";
    auto title = std::make_shared<platform::TextField>(300, 40, titleText, helpFont(), 26, 0xFFCC00, true);
    title->setPosition(cx - 150, 40);
    title->setTouchable(false);
    addChild(title);

    mDescTxt = helpField(help_text::markup(Lang::code()));
    mDescSp = std::make_shared<ScrollSprite>();
    mDescSp->setPosition(cx - VIEW_WIDTH / 2, HELP_VIEW_TOP);
    mDescSp->initData({mDescTxt}, platform::Rectangle{0, 0, VIEW_WIDTH, VIEW_HEIGHT}, ScrollSprite::COL);
    addChild(mDescSp);
    mVipOffset = helpOffsetBefore(help_text::TOPIC_VIP);
    mRankOffset = helpOffsetBefore(help_text::TOPIC_RANK);

    mOkBtn = std::make_shared<CommonBtn>(CommonBtn::STR_CLOSE);
    mOkBtn->setPosition(cx, HELP_VIEW_TOP + VIEW_HEIGHT + 50);
    addChild(mOkBtn);

    setVisible(false);
}

PopHelp::~PopHelp() {
    destroy();
}

double PopHelp::topicOffset(const std::string& topic) const {
    if (topic == "vip") return mVipOffset;
    if (topic == "rank") return mRankOffset;
    return 0;
}

void PopHelp::init(const std::string& topic) {
    mTopic = topic;
    setVisible(true);
    // Taking the background leaves the opener without it until help hands it back.
    mGame.getInterBg()->lendTo(*this, 0);
    mDescSp->init();
    mDescSp->setSpPos(0, topicOffset(topic));
    if (!mArmed) {
        mArmed = true;
        mOkBtn->addEventListener(platform::Event::TRIGGERED, this, &PopHelp::onOk);
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);
}

void PopHelp::destroy() {
    setVisible(false);
    mDescSp->destroy();
    if (!mArmed) return;
    mArmed = false;
    mOkBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopHelp::onOk);
}

void PopHelp::onOk(platform::Event&) {
    destroy();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_CLOSE);
    // In practice only the opener is still visible; the order settles who wins otherwise.
    if (mGame.popSetup()->visible()) mGame.popSetup()->reinitBg();
    if (mGame.popRank()->visible()) mGame.popRank()->reinitBg();
    if (mGame.popVip()->visible()) mGame.popVip()->reinitBg();
}
