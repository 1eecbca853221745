/*
 * Runs the settings popup: sound switches, the player's nickname and number, and buttons for more
 * games, help, logout and reset. The constructor builds everything once in the current language
 * and leaves it hidden. Each `init` shows it, borrows the shared background, reads the sound and
 * save state afresh and arms the buttons; `destroy` hides and disarms it. Logout and reset only
 * open a message here, and OK is the one button whose handler closes the popup.
 */
#include "ui/PopSetup.hpp"

#include <cstdio>

#include "Assets.hpp"
#include "Game.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "objects/InterBg.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

namespace {

// Pads the frame number to four digits, as the atlas names need: "listBtn" with 3 gives
// "listBtn0003".
std::string setupFrameName(const std::string& name, int frame) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", frame);
    return name + digits;
}

platform::TexturePtr setupFrame(const std::string& name, int frame) {
    return Assets::getFrame(Assets::getPopupGame(), setupFrameName(name, frame));
}

std::string setupFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

// English also serves any language that is neither Korean nor Japanese.
std::string setupText(const char* ko, const char* ja, const char* en) {
    return Lang::isKorean() ? ko : Lang::isJapanese() ? ja : en;
}

// Takes the centre of the button and turns it into the top left corner: a button 100 wide at x 400
// is placed at 350. `down` may be null for a button without a pressed picture.
std::shared_ptr<platform::Button> setupButton(platform::TexturePtr up, platform::TexturePtr down, double x,
                                              double y) {
    auto b = std::make_shared<platform::Button>(std::move(up), "", std::move(down));
    b->setPosition(x - b->width() / 2, y - b->height() / 2);
    return b;
}

// One picture for every language, with the label written over it.
std::shared_ptr<platform::Button> setupLabelled(const std::string& name, const std::string& label, double x,
                                                double y) {
    auto b = setupButton(setupFrame(name, 0), setupFrame(name, 1), x, y);
    b->setText(label);
    b->textField().setFontName(setupFont());
    b->textField().setFontSize(20);
    b->textField().setColor(0xFFFFFF);
    b->textField().setBold(true);
    return b;
}

}  // namespace

// Pictures come in pairs for each language: Korean 0 and 1, English 2 and 3, Japanese 4 and 5.
// This gives the first of the pair and callers add 1 for the second.
int PopSetup::langOffset() {
    return Lang::isKorean() ? 0 : Lang::isJapanese() ? 4 : 2;
}

// Labels and language frames are chosen here once; `init` does not redo them, apart from the music
// and effect switches.
PopSetup::PopSetup(Game& game) : mGame(game) {
    const double cx = StageMetrics::STAGE_CENTER_X();
    const int lang = langOffset();

    auto frame = std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupGame(), "popFrameL0000"));
    frame->setPosition(cx - frame->width() / 2, 30);
    frame->setTouchable(false);
    addChild(frame);

    auto title = std::make_shared<platform::TextField>(300, 40, setupText("설 정", "設定", "Setting"),
                                                       setupFont(), 26, 0xFFCC00, true);
    title->setPosition(cx - 150, 36);
    title->setTouchable(false);
    addChild(title);

    // Row 2 and 3: who plays on this device.
    const int nickLabelFrame = lang / 2;  // ko 0, en 1, ja 2
    auto nickLabel = std::make_shared<platform::Image>(setupFrame("setupNickBgTxt", nickLabelFrame));
    nickLabel->setPosition(cx - 300, 96);
    nickLabel->setTouchable(false);
    addChild(nickLabel);
    mNickTxt = std::make_shared<platform::TextField>(300, 40, "", "", 20, 0xFFFFFF, false);
    mNickTxt->setHAlign(platform::HAlign::LEFT);
    mNickTxt->setAutoScale(true);
    mNickTxt->setPosition(cx - 180, 96);
    mNickTxt->setTouchable(false);
    addChild(mNickTxt);
    mNickBtn =
        setupButton(setupFrame("setupNickBtn", lang), setupFrame("setupNickBtn", lang + 1), cx + 200, 116);
    // Stays hidden, as nothing in this code shows it again, though `arm` still wires it like the
    // others.
    mNickBtn->setVisible(false);
    addChild(mNickBtn);
    mCustnoTxt = std::make_shared<platform::TextField>(420, 30, "", Assets::FONT_GODO, 16, 0xB8D8FF, false);
    mCustnoTxt->setHAlign(platform::HAlign::LEFT);
    mCustnoTxt->setPosition(cx - 300, 140);
    mCustnoTxt->setTouchable(false);
    addChild(mCustnoTxt);

    // Row 4: the switches have no pressed picture of their own.
    mMusicBtn = setupButton(setupFrame("musicBtn", lang), nullptr, cx - 150, 228);
    mEffBtn = setupButton(setupFrame("effBtn", lang), nullptr, cx, 228);
    // Fixed on the second picture of the pair, the one `showSwitch` uses for off; `init` does not
    // refresh this switch.
    mGcmBtn = setupButton(setupFrame("gcmBtn", lang + 1), nullptr, cx + 150, 228);
    for (const auto& b : {mMusicBtn, mEffBtn, mGcmBtn}) {
        // Keeps the switches at full size while pressed.
        b->setScaleWhenDown(1);
        addChild(b);
    }

    // Row 5.
    mListBtn = setupButton(setupFrame("listBtn", lang), setupFrame("listBtn", lang + 1), cx - 90, 318);
    mHelpBtn = setupButton(setupFrame("helpBtn", lang), setupFrame("helpBtn", lang + 1), cx + 90, 318);
    addChild(mListBtn);
    addChild(mHelpBtn);

    // Row 6.
    mLogoutBtn =
        setupLabelled("setupLogoutBtn", setupText("로그아웃", "ログアウト", "Logout"), cx - 180, 400);
    mOkBtn = setupLabelled("setupOkBtn", setupText("확 인", "確認", "O K"), cx, 400);
    mInitBtn = setupLabelled("setupInitBtn", setupText("초기화", "初期化", "Reset"), cx + 180, 400);
    addChild(mLogoutBtn);
    addChild(mOkBtn);
    addChild(mInitBtn);

    setVisible(false);
}

PopSetup::~PopSetup() {
    // Does nothing if the popup is already closed, since `arm` ignores a state it is in.
    arm(false);
}

// On takes the first picture of the language's pair and off the second: in English, music off
// shows "musicBtn0003".
void PopSetup::showSwitch(platform::Button& button, const std::string& name, bool on) {
    button.setUpState(setupFrame(name, langOffset() + (on ? 0 : 1)));
}

void PopSetup::init() {
    setVisible(true);
    reinitBg();
    const SoundMgr& sound = SoundMgr::getInstance();
    // The sound manager holds the real state, so it is read at each opening; any volume other than
    // 0 counts as on.
    mMusicOn = sound.mVolume() != 0;
    mEffOn = sound.sVolume() != 0;
    showSwitch(*mMusicBtn, "musicBtn", mMusicOn);
    showSwitch(*mEffBtn, "effBtn", mEffOn);
    const SaveMgr& save = SaveMgr::getInstance();
    // A nickname is the player's own text: the field shows it as typed, never as markup.
    mNickTxt->setText(save.getNick().value_or(""));
    mCustnoTxt->setText(save.getCustno().value_or(""));
    arm(true);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);
}

void PopSetup::destroy() {
    setVisible(false);
    arm(false);
}

// The background is shared, so it has to be borrowed again whenever the popup opens.
void PopSetup::reinitBg() {
    mGame.getInterBg()->lendTo(*this, 0);
}

void PopSetup::arm(bool on) {
    // Adds and removals strictly alternate, so a second `init` without a `destroy` adds no second
    // set of listeners.
    if (mArmed == on) return;
    mArmed = on;
    // One table serves both directions, so what is added on opening is exactly what is removed on
    // closing. A new button needs its entry only here.
    const Wire wires[] = {{mNickBtn.get(), &PopSetup::onNick}, {mMusicBtn.get(), &PopSetup::onMusic},
                          {mEffBtn.get(), &PopSetup::onEff},   {mGcmBtn.get(), &PopSetup::onGcm},
                          {mListBtn.get(), &PopSetup::onList}, {mHelpBtn.get(), &PopSetup::onHelp},
                          {mOkBtn.get(), &PopSetup::onOk},     {mLogoutBtn.get(), &PopSetup::onLogout},
                          {mInitBtn.get(), &PopSetup::onInit}};
    for (const Wire& wire : wires) {
        if (on)
            wire.button->addEventListener(platform::Event::TRIGGERED, this, wire.handler);
        else
            wire.button->removeEventListener(platform::Event::TRIGGERED, this, wire.handler);
    }
}

// The nickname cannot be changed here.
void PopSetup::onNick(platform::Event&) {}

void PopSetup::onMusic(platform::Event&) {
    SoundMgr& sound = SoundMgr::getInstance();
    // Flips the live volume, not the stored flag: 0 becomes 1, and anything else, such as 0.4,
    // becomes 0. Switching back on gives full volume, not the earlier level.
    mMusicOn = sound.mVolume() == 0;
    showSwitch(*mMusicBtn, "musicBtn", mMusicOn);
    sound.setMVolume(mMusicOn ? 1 : 0);
}

void PopSetup::onEff(platform::Event&) {
    SoundMgr& sound = SoundMgr::getInstance();
    // Works as in `onMusic`, but on the effects volume, so the two switches are independent.
    mEffOn = sound.sVolume() == 0;
    showSwitch(*mEffBtn, "effBtn", mEffOn);
    sound.setSVolume(mEffOn ? 1 : 0);
}

// The third switch has nothing behind it.
void PopSetup::onGcm(platform::Event&) {}

void PopSetup::onList(platform::Event&) {
    ConnectMgr::getInstance().linkMoreGames();
}

void PopSetup::onHelp(platform::Event&) {
    // The popup is neither hidden nor disarmed here, so it is still open behind the help.
    mGame.showHelp("");
}

void PopSetup::onOk(platform::Event&) {
    // Hides and disarms first, so the buttons no longer respond by the time the game is told to
    // change its top interface.
    destroy();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_CLOSE);
    mGame.showTopInter(false, 0);
}

void PopSetup::onLogout(platform::Event&) {
    // Only puts the question; nothing is logged out here, and this popup stays open and armed.
    PopMsg::getInstance().init("confirm_logout");
}

void PopSetup::onInit(platform::Event&) {
    // As with logout, this only opens the message and changes no saved data itself.
    PopMsg::getInstance().init("confirm_reset1");
}
