// Quest titles and reward texts in the three languages.
#include <string>
#include <string_view>

#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/RankMgr.hpp"
#include "util/Lang.hpp"

namespace {

using Q = QuestMgr;

// What stands between a title's two pieces.
enum class Middle {
    None,      // a fixed title
    DuziName,  // the main dinobot's name
    Stage,     // the stage title of the quest's index
    Tier,      // the tier named by the mission
    Mission,   // the mission as a decimal number
};

// Views into the string literals of the tables below, so they stay valid for the whole run. Either
// piece may be empty, which lets a language put the variable part first, last or in between.
struct Pieces {
    std::string_view before, after;
};

// One title per quest type. The middle is chosen once per row and shared by the three languages,
// so only its position in the sentence can differ between them.
struct TitleRow {
    int type;
    Middle middle;
    Pieces ko, ja, en;
};

// Every space is inside the pieces; nothing is added between them.
constexpr TitleRow TITLES[] = {
    {Q::QUEST_DAY_STAGE,
     Middle::None,
     {"[매일] 스테이지전투 1회 승리", ""},
     {"[毎日]ステージ戦闘1回勝利", ""},
     {"[Daily] Win one stage battle", ""}},
    {Q::QUEST_DAY_ARENA,
     Middle::None,
     {"[매일] 아레나전투 1회 승리", ""},
     {"[毎日]アリーナ戦闘1回勝利", ""},
     {"[Daily] Win one Arena battle", ""}},
    {Q::QUEST_DAY_DRAW,
     Middle::None,
     {"[매일] 장비구매 1회 진행", ""},
     {"[毎日]機器の購入1回", ""},
     {"[Daily] One purchase of equipment", ""}},
    {Q::QUEST_START, Middle::DuziName, {"", " 최초 시작"}, {"", "最初の起動"}, {"", " start"}},
    {Q::QUEST_STAGE, Middle::Stage, {"", " 클리어"}, {"", "クリア"}, {"", " clear"}},
    {Q::QUEST_TIER, Middle::Tier, {"", " 등급 최초 달성"}, {"", "等級最初達成"}, {"", " Rank Achieved"}},
    {Q::QUEST_WIN, Middle::Mission, {"승리 횟수 ", " 달성"}, {"勝利回数", "回達成"}, {"Victory x", ""}},
    {Q::QUEST_WINNING, Middle::Mission, {"", " 연승 달성"}, {"", "連勝達成"}, {"Victory Streak x", ""}},
    {Q::QUEST_DUZI_LV,
     Middle::Mission,
     {"다이노봇 ", " 레벨 달성"},
     {"ダイノボット", "レベル達成"},
     {"Achieve Dinobot level ", ""}},
    {Q::QUEST_UPG_EQP,
     Middle::Mission,
     {"갑옷 강화  ", "회 해보기"},
     {"鎧強化", "回してみる"},
     {"Armor Upgrade x", ""}},
    {Q::QUEST_UPG_EQP_D,
     Middle::Mission,
     {"", "레벨 이상의 D등급 갑옷 만들기"},
     {"", "レベル以上のD級鎧を作る"},
     {"Creating a Level ", " or more D-grade armor"}},
    {Q::QUEST_UPG_EQP_C,
     Middle::Mission,
     {"", "레벨 이상의 C등급 갑옷 만들기"},
     {"", "レベル以上のC級鎧を作る"},
     {"Creating a Level ", " or more C-grade armor"}},
    {Q::QUEST_UPG_EQP_B,
     Middle::Mission,
     {"", "레벨 이상의 B등급 갑옷 만들기"},
     {"", "レベル以上のB級鎧を作る"},
     {"Creating a Level ", " or more B-grade armor"}},
    {Q::QUEST_UPG_EQP_A,
     Middle::Mission,
     {"", "레벨 이상의 A등급 갑옷 만들기"},
     {"", "レベル以上のA級鎧を作る"},
     {"Creating a Level ", " or more A-grade armor"}},
    {Q::QUEST_UPG_EQP_S,
     Middle::Mission,
     {"", "레벨 이상의 S등급 갑옷 만들기"},
     {"", "レベル以上のS級鎧を作る"},
     {"Creating a Level ", " or more S-grade armor"}},
    {Q::QUEST_SLOT_EQP,
     Middle::Mission,
     {"갑옷 슬롯 ", "개 확장하기"},
     {"補給箱のスロット", "個の拡張"},
     {"", "armor slots to expand"}},
    {Q::QUEST_ATT_UP,
     Middle::Mission,
     {"공격력 강화 ", "단계 달성"},
     {"攻撃力強化", "段階達成"},
     {"Duzi Attack Upgrade Level ", " Completed"}},
    {Q::QUEST_DEF_UP,
     Middle::Mission,
     {"방어력 강화 ", "단계 달성"},
     {"防御力強化", "段階達成"},
     {"Duzi Defense Upgrade Level ", " Completed"}},
    {Q::QUEST_STA_UP,
     Middle::Mission,
     {"체력 강화 ", "단계 달성"},
     {"体力強化", "段階達成"},
     {"Duzi HP Upgrade Level ", " Completed"}},
    {Q::QUEST_SKL_UP,
     Middle::Mission,
     {"필살 공격 강화 ", "단계 달성"},
     {"必殺攻撃強化", "段階達成"},
     {"Powerful Attack Upgrade Level ", " Completed"}},
};

// Keyed by reward type rather than quest type, so quests that pay in the same currency share one
// row.
struct RewardRow {
    int type;
    bool showsAmount;  // the start set names no amount
    Pieces ko, ja, en;
};

// The amount goes between the pieces, without a space.
constexpr RewardRow REWARD_TEXTS[] = {
    {Q::REWARD_GOLD, true, {"", "골드"}, {"", "ゴールド"}, {"", "Golds"}},
    {Q::REWARD_ENERGY, true, {"", "에너지"}, {"", "エネルギー"}, {"", "Energys"}},
    {Q::REWARD_CRYSTAL, true, {"", "보석"}, {"", "宝石"}, {"", "Crystals"}},
    {Q::REWARD_EQP_COUPON1,
     true,
     {"일반장비쿠폰 x", ""},
     {"一般鎧クーポン x", ""},
     {"Normal Armor coupon x", ""}},
    {Q::REWARD_EQP_COUPON2,
     true,
     {"고급장비쿠폰 x", ""},
     {"高級鎧クーポン x", ""},
     {"Ultimate Armor coupon x", ""}},
    {Q::REWARD_EQP_COUPON3,
     true,
     {"최고급장비쿠폰 x", ""},
     {"最高級鎧クーポン x", ""},
     {"Superior Armor coupon x", ""}},
    {Q::REWARD_START_EQP, false, {"일반장비세트", ""}, {"一般機器セット", ""}, {"Normal Armor Set", ""}},
};

// Works for both tables because their rows name the language fields alike. English is the fallback
// when the language is neither Korean nor Japanese. The result refers into the row, which must
// outlive it.
template <class Row>
const Pieces& inLanguage(const Row& row) {
    if (Lang::isKorean()) return row.ko;
    if (Lang::isJapanese()) return row.ja;
    return row.en;
}

// Copies all three parts, so the middle may be a view of a temporary. For example, "Victory x",
// "30" and "" give "Victory x30".
std::string joined(const Pieces& pieces, std::string_view middle) {
    std::string text(pieces.before);
    text += middle;
    text += pieces.after;
    return text;
}

}  // namespace

std::string QuestMgr::getQuestTitle(int type, int index) {
    // The reward lookup doubles as the catalogue check: past this line the type is known and the
    // index fits it, or is ignored for a single-quest type.
    if (!getQuestReward(type, index)) return "";
    for (const auto& row : TITLES) {
        if (row.type != type) continue;
        // This is -1 for the daily types and QUEST_START, whose rows never put the mission in the
        // text.
        const int mission = getQuestMission(type, index);
        std::string middle;
        switch (row.middle) {
            case Middle::None:
                break;
            case Middle::DuziName:
                // Looked up on each call, so the title follows a change of main dinobot. The
                // roster position indexes the code table directly and must be within it.
                middle = DuziMgr::getDuziName(
                    DuziMgr::DUZI_CODES[static_cast<std::size_t>(DataMgr::getInstance().getUserDuzi())]);
                break;
            case Middle::Stage:
                // Takes the index, which equals the mission for this type: index 5 is 3 x 1 + 2, B
                // Very Hard.
                middle = ArenaMgr::getQuestStageTiele(index);
                break;
            case Middle::Tier:
                // Takes the mission, not the index: index 0 has mission 1, Silver, because Bronze
                // has no quest. The index would name the tier below.
                middle = RankMgr::getTierName(mission);
                break;
            case Middle::Mission:
                middle = std::to_string(mission);
                break;
        }
        return joined(inLanguage(row), middle);
    }
    // Reached only by a catalogue type without a row in TITLES, so a new quest type needs a row
    // there to get a title.
    return "";
}

// Goes from quest to reward, then from reward type to wording: QUEST_TIER index 0 pays 50 crystals
// and reads "50Crystals" in English.
std::string QuestMgr::getQuestRewardStr(int type, int index) {
    const auto reward = getQuestReward(type, index);
    if (!reward) return "";
    for (const auto& row : REWARD_TEXTS) {
        if (row.type != reward->type) continue;
        // The start set's amount of 1 is left out here. The number's temporary string lasts until
        // joined has copied it.
        return joined(inLanguage(row), row.showsAmount ? std::to_string(reward->amount) : "");
    }
    return "";
}
