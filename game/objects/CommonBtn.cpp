/*
 * Builds the shared text buttons and finds their labels. A label id is looked up in one table with
 * a column for each language, and both the constructor and setStr go through that lookup with the
 * current language. The skin is settled once, at construction, while the label can be changed
 * later.
 */
#include "objects/CommonBtn.hpp"

#include "Assets.hpp"
#include "util/Lang.hpp"

namespace {

// The texts are filled in by position, so a new row must keep the order Korean, Japanese, English.
struct Label {
    std::string_view id;
    const char* ko;
    const char* ja;
    const char* en;
};

// The spaced Korean labels and the spaced "O K" are written that way on purpose.
constexpr Label LABELS[] = {
    {CommonBtn::STR_OK, "확 인", "確認", "O K"},
    {CommonBtn::STR_CLOSE, "닫 기", "閉じる", "Close"},
    {CommonBtn::STR_CANCEL, "취 소", "キャンセル", "Cancel"},
    {CommonBtn::STR_MAIN, "메인 가기", "メインへ", "Main"},
    {CommonBtn::STR_CONTINUE, "계 속", "続き", "Continue"},
    {CommonBtn::STR_STAGE, "스테이지 선택", "ステージ選択", "Stage selection"},
    {CommonBtn::STR_REMATCH, "다시 대결", "もう一度対決", "Rematch"},
    {CommonBtn::STR_WINNING, "연승 도전", "連勝挑戦", "Winning Challenge"},
    {CommonBtn::STR_RECEIVE, "받기", "受信する", "Receive"},
    {CommonBtn::STR_STOP_VIEW, "그만 보기", "ストップ見る", "Stop Show"},
    {CommonBtn::STR_MORE_BOX, "한번 더!", "もう一つ", "One More!"},
    {CommonBtn::STR_UNLOCK, "즉시 사용", "すぐに使用", "Unlock"},
    {CommonBtn::STR_ADS, "광고 보기", "広告を表示", "View ads"},
    {CommonBtn::STR_BUY, "보석 사용", "宝石を使用", "Use crystal"},
    {CommonBtn::STR_RETRY, "다시 시도", "再試行", "Retry"},
};

struct Skin {
    const char* up;
    const char* down;
};

constexpr Skin LIGHT = {"commonBtn0000", "commonBtn0001"};
constexpr Skin DARK = {"CommonBtnB0000", "CommonBtnB0001"};

// Compares the text itself, so a skin name built at run time works like the constant.
const Skin& skinOf(const std::string& skin) {
    return skin == CommonBtn::TYPE_LIGHT ? LIGHT : DARK;
}

constexpr double LABEL_WIDTH = 130;
constexpr double LABEL_HEIGHT = 30;
constexpr double LABEL_LIFT = 2;
constexpr int LABEL_SIZE = 20;

}  // namespace

// The base class is built before mSkin, which is why the frames are chosen from the parameter and
// not from the member.
CommonBtn::CommonBtn(const std::string& labelId, const std::string& skin)
    : platform::Button(Assets::getFrame(Assets::getPopupCommon(), skinOf(skin).up), "",
                       Assets::getFrame(Assets::getPopupCommon(), skinOf(skin).down)),
      mSkin(skin) {
    const double w = upState()->width();
    const double h = upState()->height();
    // The pivot moves only the button's origin to its centre; the label below is still placed from
    // the top left corner.
    setPivotX(w / 2);
    setPivotY(h / 2);

    // Japanese labels use a font that has the kana; the embedded one covers Korean and Latin.
    const char* font = Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
    mTxt = std::make_shared<platform::TextField>(LABEL_WIDTH, LABEL_HEIGHT, "", font, LABEL_SIZE, 0xFFFFFF,
                                                 true);
    // Centres the label box and lifts it by 2: on a skin of 200 by 60 it would stand at 35, 13.
    mTxt->setPosition(w / 2 - LABEL_WIDTH / 2, h / 2 - LABEL_HEIGHT / 2 - LABEL_LIFT);
    mTxt->setTouchable(false);
    // Lets long labels such as "Winning Challenge" shrink to the fixed box.
    mTxt->setAutoScale(true);
    overlay().addChild(mTxt);
    setStr(labelId);
}

CommonBtn::~CommonBtn() = default;

// Only the text changes. The font was chosen for the language at construction, so a button that
// outlives a switch to or from Japanese keeps its old font.
void CommonBtn::setStr(const std::string& labelId) {
    mTxt->setText(labelText(labelId, Lang::code()));
}

// This is a plain framework button, not a CommonBtn: it has no setStr, and its pivot is not moved
// to the centre here. The label is written once, in the language current at the call.
std::shared_ptr<platform::Button> CommonBtn::mainBackButton() {
    auto button = std::make_shared<platform::Button>(Assets::getFrame(Assets::getStage(), "backBtn0000"),
                                                     labelText(STR_MAIN, Lang::code()));
    button->textField().setFontName(Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO);
    button->textField().setFontSize(24);
    button->textField().setBold(true);
    button->textField().setColor(0xFFFFFF);
    return button;
}

// The first row with the id decides. STR_CLOSE with "ja" gives the Japanese text and with "fr" the
// English one, while an id without a row, such as "Go", comes back unchanged.
std::string CommonBtn::labelText(std::string_view labelId, std::string_view lang) {
    for (const auto& label : LABELS) {
        if (label.id != labelId) continue;
        if (lang == "ko") return label.ko;
        if (lang == "ja") return label.ja;
        return label.en;
    }
    return std::string(labelId);
}
