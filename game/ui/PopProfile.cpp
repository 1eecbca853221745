/*
 * Builds the popup's display tree once, lays a native text field over it and sends the typed
 * nickname to the server client. init() draws if needed, fills in the title, places the field and
 * arms the listeners. Losing focus sets nickFlag, and onOk() sends nothing without it. The field
 * lives on the native layer, outside this sprite's tree, so its visibility, position and removal
 * are handled by hand. destroy() takes everything apart, after which init() can build it again.
 */
#include "ui/PopProfile.hpp"

#include <algorithm>
#include <cmath>

#include "Assets.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "objects/CommonBtn.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/NativeTextField.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"

namespace {

// Field size in stage units; placeNick() scales it to output pixels.
constexpr double FIELD_WIDTH = 210;
constexpr double FIELD_HEIGHT = 30;
constexpr double INPUT_Y = 0;
constexpr double TITLE_Y = -110;
constexpr double OK_Y = 100;

// With the pivot in the middle, x and y give the object's centre, so pieces left at x 0 line up on
// the popup's origin.
template <class T>
void centrePivot(T& object) {
    object.setPivotX(object.width() / 2);
    object.setPivotY(object.height() / 2);
}

// Removes the first occurrence of a character, if any.
void removeFirst(std::string& text, char c) {
    const auto at = text.find(c);
    if (at != std::string::npos) text.erase(at, 1);
}

}  // namespace

PopProfile::PopProfile() {
    setVisible(false);
    // Drawing on ADDED and again from init() is harmless: mDrawn turns the later call into a
    // no-op.
    addEventListener(platform::Event::ADDED, this, [this](platform::Event&) { draw(); });
}

PopProfile::~PopProfile() {
    platform::Tween::killOwnedBy(this);
    // The field is not a child of this sprite. Left on the native layer, it would stay on screen
    // with a focus listener that still points to this popup.
    if (inputTxt) {
        inputTxt->blur();
        inputTxt->removeListeners();
        inputTxt->removeFromParent();
    }
}

std::string PopProfile::cleanNick(std::string typed) {
    // Each call removes one character at most, so a'b'c," becomes ab'c: the second apostrophe
    // stays.
    removeFirst(typed, '\'');
    removeFirst(typed, '"');
    removeFirst(typed, ',');
    return typed;
}

platform::Button* PopProfile::okButton() const {
    return okBtn.get();
}

void PopProfile::draw() {
    if (mDrawn) return;
    // Set before any child is added, so that draw() cannot run a second time while it is still
    // building.
    mDrawn = true;
    const auto common = Assets::getPopupCommon();

    backBox = std::make_shared<platform::Quad>(1600, 960, 0x000000);
    backBox->setAlpha(0.7);
    // Half of 1600 by 960, which centres the dim layer on the popup's origin.
    backBox->setX(-800);
    backBox->setY(-480);
    addChild(backBox);

    bg = std::make_shared<platform::Image>(Assets::getFrame(common, "popBgS0000"));
    centrePivot(*bg);
    addChild(bg);

    inputBg = std::make_shared<platform::Image>(Assets::getFrame(common, "popBarBgS0000"));
    centrePivot(*inputBg);
    inputBg->setY(INPUT_Y);
    addChild(inputBg);

    const char* up = Lang::isKorean() ? "inputBtn0000" : Lang::isJapanese() ? "inputBtn0004" : "inputBtn0002";
    const char* down = Lang::isKorean()     ? "inputBtn0001"
                       : Lang::isJapanese() ? "inputBtn0005"
                                            : "inputBtn0003";
    inputBtn =
        std::make_shared<platform::Button>(Assets::getFrame(common, up), "", Assets::getFrame(common, down));
    centrePivot(*inputBtn);
    inputBtn->setY(INPUT_Y + 50);
    // Stays hidden until init() opens the nickname type.
    inputBtn->setVisible(false);
    addChild(inputBtn);

    okBtn = std::make_shared<CommonBtn>(CommonBtn::STR_OK, CommonBtn::TYPE_LIGHT);
    okBtn->setY(OK_Y);
    addChild(okBtn);

    titleTxt = std::make_shared<platform::TextField>(
        320, 40, "", Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 28, 0xFFFFFF, true);
    titleTxt->setX(-160);
    titleTxt->setY(TITLE_Y - 20);
    titleTxt->setTouchable(false);
    addChild(titleTxt);
}

void PopProfile::init(const std::string& type, const std::string&, const std::string&, bool animate) {
    draw();
    mType = type;
    setVisible(true);
    if (animate) {
        // The sprite grows from half size, but the native field does not scale with it. The field
        // therefore waits for showNick(), called when the growth time is over.
        setScale(0.5);
        platform::Tween::to(this, OPEN_SECONDS, {{"scale", 1.0}},
                            {.ease = platform::Ease::backOut, .owner = this});
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);
        platform::Tween::delayedCall(
            OPEN_SECONDS, [this] { showNick(); }, this);
    }
    // Any other type stops here, with no field placed and no listener armed by this call.
    if (type != TYPE_INPUT_NICK) return;
    titleTxt->setText(Lang::isKorean()     ? "닉네임 입력"
                      : Lang::isJapanese() ? "ニックネーム入力"
                                           : "Enter Nickname");
    // One field serves repeated openings until destroy() drops it; only its text and listeners are
    // renewed.
    if (!inputTxt) {
        inputTxt = platform::NativeTextField::create(FIELD_WIDTH, FIELD_HEIGHT);
        inputTxt->setFont(Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 18, true);
        inputTxt->setMaxChars(NICK_MAX_CHARS);
    }
    inputTxt->setText("");
    // Without the animation there is no showNick() call, so the field has to be shown at once.
    mFieldShown = !animate;
    inputTxt->visible = mFieldShown;
    platform::NativeLayer::instance().root().addChild(inputTxt);
    placeNick();
    inputBtn->setVisible(true);
    mNickAddF = true;
    inputTxt->removeListeners();
    // Typing alone does not enable OK: the flag changes only when the field loses focus, and goes
    // back to false if it is then empty.
    inputTxt->addFocusOutListener(
        [this](platform::NativeTextField& field) { nickFlag = !field.text().empty(); });
    nickFlag = false;
    inputBtn->addEventListener(platform::Event::TRIGGERED, this, &PopProfile::onInputBtn);
    okBtn->addEventListener(platform::Event::TRIGGERED, this, &PopProfile::onOk);
    addEventListener(platform::Event::ENTER_FRAME, this, &PopProfile::onEnterFrame);
}

void PopProfile::onEnterFrame(platform::Event&) {
    if (!inputTxt || !mNickAddF) return;
    // hasInstance() is asked first, so getInstance() is reached only when a message box exists.
    const bool covered = PopMsg::hasInstance() && PopMsg::getInstance().visible();
    inputTxt->visible = mFieldShown && !covered;
}

void PopProfile::showNick() {
    // Both conditions fail after destroy(), so a late call leaves the field alone.
    if (!inputTxt || !mNickAddF) return;
    placeNick();
    mFieldShown = true;
    inputTxt->visible = true;
}

void PopProfile::placeNick() {
    platform::Framework* framework = platform::Framework::current();
    if (!framework || !inputTxt) return;
    // The overlay works in output pixels: the stage is scaled to fit and centred in them.
    auto& backend = framework->backend();
    auto& stage = framework->stage();
    // The smaller ratio keeps the whole stage visible, and ox and oy are the margins left over. A
    // stage of 800 by 480 on an output of 1920 by 1080 gives s = min(2.4, 2.25) = 2.25, ox = (1920
    // - 1800) / 2 = 60 and oy = 0.
    const double s = std::min(double(backend.outputWidth()) / stage.stageWidth(),
                              double(backend.outputHeight()) / stage.stageHeight());
    const double ox = std::floor((backend.outputWidth() - stage.stageWidth() * s) / 2);
    const double oy = std::floor((backend.outputHeight() - stage.stageHeight() * s) / 2);
    const platform::Point centre = inputBg->localToGlobal({inputBg->pivotX(), inputBg->pivotY()});
    inputTxt->scaleX = inputTxt->scaleY = s;
    // The field is placed by its top left corner, so half its size comes off before scaling. With
    // the numbers above and a centre at x 400, x = 60 + (400 - 105) * 2.25 = 723.75.
    inputTxt->x = ox + (centre.x - FIELD_WIDTH / 2) * s;
    inputTxt->y = oy + (centre.y - FIELD_HEIGHT / 2) * s;
}

void PopProfile::onInputBtn(platform::Event&) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    if (inputTxt) inputTxt->focus();
}

void PopProfile::onOk(platform::Event&) {
    // Until the field has lost focus with text in it, a press does nothing and makes no sound.
    if (!nickFlag || !inputTxt) return;
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    ConnectMgr::getInstance().newUserDataDB(cleanNick(inputTxt->text()));
}

void PopProfile::destroy() {
    // Ends the opening growth and the pending showNick() call, which would otherwise act on a
    // popup already taken down.
    platform::Tween::killOwnedBy(this);
    removeEventListener(platform::Event::ENTER_FRAME, this, &PopProfile::onEnterFrame);
    mFieldShown = false;
    if (inputBtn) inputBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopProfile::onInputBtn);
    if (okBtn) okBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopProfile::onOk);
    if (inputTxt) {
        inputTxt->blur();
        inputTxt->removeListeners();
        // mNickAddF tells whether init() put the field on the native layer.
        if (mNickAddF) inputTxt->removeFromParent();
    }
    mNickAddF = false;
    nickFlag = false;
    removeChildren(0, -1, true);
    backBox.reset();
    bg.reset();
    inputBg.reset();
    inputBtn.reset();
    okBtn.reset();
    titleTxt.reset();
    inputTxt.reset();
    // Lets the next init() or ADDED event build the tree afresh.
    mDrawn = false;
    setVisible(false);
}
