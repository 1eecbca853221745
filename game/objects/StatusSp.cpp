/*
 * Composes a stat box by stamping texts one after another into a single render texture. `init`
 * clears the old picture and lets `drawDuzi` or `drawEqp` stamp the header and fill `mLines`; it
 * then places each line with `linePlace` and stamps it. One text field serves as the stamp for all
 * of them and is never a child of the box. `destroy` drops the texture, and a missing texture
 * turns later calls of `init` and `destroy` into no-ops.
 */
#include "objects/StatusSp.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "Assets.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "platform/display/Image.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/RenderTexture.hpp"
#include "util/Lang.hpp"

namespace {

// Row heights, 13 apart. `LINE4` starts at 17 to leave room for the header at the top; `LINE3` is
// for boxes without one.
constexpr std::array<double, 3> LINE4 = {17, 30, 43};
constexpr std::array<double, 3> LINE3 = {10, 23, 36};
constexpr const char* RED = "<font color='#ff3333'>";
constexpr const char* BLUE = "<font color='#3399ff'>";
constexpr const char* GREEN = "<font color='#33cc00'>";

// The initialisers in `labels` are positional, so a change to this field order must be made in all
// three languages.
struct Labels {
    const char* atk;
    const char* def;
    const char* crid;
    const char* atks;
    const char* hp;
    const char* crir;
    const char* atkp;
};

const Labels& labels() {
    static const Labels KO = {
        "공 격 력: ", "방 어 력: ", "치명피해: ", "공격속도: ", "체      력: ", "치명확률: ", "공격증가: "};
    static const Labels JA = {
        "攻撃力: ", "防御力: ", "致命被害: ", "攻撃速度: ", "体力: ", "致命確率: ", "攻撃増加: "};
    static const Labels EN = {
        "Attack: ", "Defence: ", "CRI-Damage: ", "ATK-Speed: ", "HP       : ", "CRI-Rate: ", "ATK+  : "};
    return Lang::isKorean() ? KO : Lang::isJapanese() ? JA : EN;
}

// 100 stays "100", 102.5 stays "102.5".
std::string shortest(double value) {
    // `to_chars` writes no terminating zero, so the string is cut at the end pointer it returns.
    std::array<char, 32> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::to_string(value);
}

}  // namespace

StatusSp::StatusSp() {
    setTouchable(false);
    setVisible(false);
    mBg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getGame(), "eqpInfoBg0000"));
    addChild(mBg);
    mTexture = platform::RenderTexture::create(WIDTH, HEIGHT);
    mImg = std::make_shared<platform::Image>(mTexture);
    // The filter sits on the finished picture, so one black glow outlines all the stamped texts.
    mImg->setFilter(std::make_shared<platform::GlowFilter>(0x000000, 1, 2, 2, 1));
    addChild(mImg);
    mTxt = std::make_shared<platform::TextField>(
        210, 20, "", Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 12, 0xFFFFFF, true);
    mTxt->setAutoScale(true);
    mTxt->setHAlign(platform::HAlign::LEFT);
    mTxt->setIsHtml(true);
    init(STATUS_NONE);
}

StatusSp::~StatusSp() = default;

StatusSp::Place StatusSp::linePlace(std::size_t i, std::size_t count, bool withHeader) {
    const auto& rows = withHeader ? LINE4 : LINE3;
    // Six lines make two columns of three; a seventh gets a third column, so the columns
    // narrow to keep all of them inside the picture.
    const double step = count > 6 ? 80 : 110;
    const double width = count > 6 ? 78 : 115;
    return {static_cast<double>(i / 3) * step + 10, rows[i % 3], width};
}

std::vector<std::string> StatusSp::eqpLines(const EqpData& item, const EqpData* compareWith) {
    const Labels& l = labels();
    struct Row {
        int (EqpData::*value)() const;
        const char* label;
        const char* tag;
        bool percent;
    };
    // The order here is the display order. A skipped row leaves no gap, as later lines move up
    // into its place.
    const std::array<Row, 7> rows = {{{&EqpData::att, l.atk, RED, false},
                                      {&EqpData::def, l.def, BLUE, false},
                                      {&EqpData::sta, l.hp, GREEN, false},
                                      {&EqpData::atp, l.atkp, RED, true},
                                      {&EqpData::spd, l.atks, RED, true},
                                      {&EqpData::ctd, l.crid, BLUE, true},
                                      {&EqpData::ctp, l.crir, GREEN, true}}};
    std::vector<std::string> out;
    for (const Row& row : rows) {
        const int mine = (item.*row.value)();
        const int other = compareWith ? (compareWith->*row.value)() : 0;
        // In a comparison, a stat this item lacks still counts if the other has it: 0 against 5 is
        // shown as 0(-5).
        if (mine <= 0 && (!compareWith || other <= 0)) continue;
        std::string line = std::string(row.tag) + row.label + "</font>" + std::to_string(mine);
        if (row.percent) line += "%";
        // A percent stat repeats the sign inside the brackets: 12 against 15 reads 12%(-3%). Equal
        // values get no bracket at all.
        const char* close = row.percent ? "%)</font>" : ")</font>";
        if (compareWith && other > mine)
            line += "<font color='#00ccff'>(-" + std::to_string(other - mine) + close;
        else if (compareWith && other < mine)
            line += "<font color='#ff0000'>(+" + std::to_string(mine - other) + close;
        out.push_back(line + "<br>");
    }
    return out;
}

// Adds to what is already in the picture; clearing is left to `init`. The field's position decides
// where the text lands, so it must be set before the draw.
void StatusSp::stamp(const std::string& text, double x, double y, double width, int size) {
    mTxt->setWidth(width);
    mTxt->setFontSize(size);
    mTxt->setText(text);
    mTxt->setPosition(x, y);
    mTexture->draw(*mTxt);
}

void StatusSp::drawDuzi() {
    const DuziMgr& roster = DuziMgr::getInstance();
    // Clamped before the cast, since a negative index would become a huge unsigned one.
    const int index = std::clamp(DataMgr::getInstance().getUserDuzi(), 0, 7);
    mHeader = "Lv. " + std::to_string(roster.getDuziLv()) + "  " +
              DuziMgr::getDuziName(InGameConst::DUZI_TEAM[static_cast<std::size_t>(index)]);
    stamp(mHeader, 10, 1, 210, 14);
    const auto record = roster.getMyDuziData();
    // Without a record the box shows only its header, as `mLines` is still empty.
    if (!record) return;
    const Labels& l = labels();
    // The order fills the columns: attack, defence and critical damage on the left, speed, health
    // and critical rate on the right.
    mLines = {std::string(RED) + l.atk + "</font>" + std::to_string(record->duziAtt()),
              std::string(BLUE) + l.def + "</font>" + std::to_string(record->duziDef()),
              std::string(BLUE) + l.crid + "</font>" + shortest(record->duziCtd()) + "%",
              std::string(RED) + l.atks + "</font>" + shortest(record->duziSpd()) + "%",
              std::string(GREEN) + l.hp + "</font>" + std::to_string(record->duziSta()),
              std::string(GREEN) + l.crir + "</font>" + shortest(record->duziCtp()) + "%"};
}

void StatusSp::drawEqp(const std::string& kind, const std::shared_ptr<EqpData>& item, int previewExp,
                       const std::shared_ptr<EqpData>& compareWith) {
    if (!item) return;
    // A copy carries the preview, so the item itself never changes.
    EqpData shown = *item;
    // `updateLv` is given the total, not the gain: 100 held and 50 previewed passes 150. The
    // default of -1 skips this.
    if (previewExp > 0) shown.updateLv(item->exp() + previewExp);
    mLines = eqpLines(shown, compareWith.get());
    if (kind == STATUS_EQP) {
        mHeader = "Lv. " + std::to_string(shown.lv()) + " " + EqpMgr::getEqpName(&shown);
        stamp(mHeader, 10, 1, 210, 14);
    }
}

void StatusSp::init(const std::string& kind, const std::shared_ptr<EqpData>& item, int previewExp,
                    const std::shared_ptr<EqpData>& compareWith) {
    if (!mTexture) return;
    mTexture->clear();
    mHeader.clear();
    mLines.clear();
    if (kind == STATUS_DUZI) {
        drawDuzi();
    } else if (kind == STATUS_EQP || kind == STATUS_DRAW) {
        drawEqp(kind, item, previewExp, compareWith);
    } else {
        // Any other kind, `STATUS_UPG` included, leaves a cleared and hidden box.
        mKind = STATUS_NONE;
        setVisible(false);
        return;
    }
    mKind = kind;
    // Must agree with `drawEqp`, which stamps no header for `STATUS_DRAW`; otherwise the rows
    // would run into the header or leave a gap.
    const bool withHeader = kind != STATUS_DRAW;
    for (std::size_t i = 0; i < mLines.size(); ++i) {
        const Place place = linePlace(i, mLines.size(), withHeader);
        // The stamp is one line high: a trailing break would only shrink the text.
        std::string text = mLines[i];
        // Only this copy loses its break; `lines` still returns the text with it.
        if (text.ends_with("<br>")) text.resize(text.size() - 4);
        stamp(text, place.x, place.y, place.width, 12);
    }
    setVisible(true);
}

void StatusSp::destroy() {
    if (!mTexture) return;
    // Runs first because it still needs the texture to clear.
    init(STATUS_NONE);
    mImg->setFilter(nullptr);
    mTexture->dispose();
    removeChildren(0, -1, true);
    // This reset is what makes a second `destroy` return at once.
    mTexture.reset();
    mImg.reset();
    mTxt.reset();
    mBg.reset();
}
