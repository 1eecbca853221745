#include "gameManager/ArenaMgr.hpp"

#include "gameManager/DuziMgr.hpp"
#include "util/Lang.hpp"

namespace {

struct Words {
    std::string_view ko, ja, en;
};

std::string_view inLanguage(const Words& words) {
    if (Lang::isKorean()) return words.ko;
    if (Lang::isJapanese()) return words.ja;
    return words.en;
}

// Stage names A to F.
constexpr std::array<Words, ArenaMgr::STAGE_COUNT> STAGE_TITLES = {{
    {"오래된 숲", "古びた森", "Old Forest"},
    {"파괴된 도시", "破壊された都市", "Wrecked City"},
    {"바람의 해변", "風の海辺", "Windy Ocean"},
    {"붉은 사막", "赤い砂漠", "Red Desert"},
    {"폐쇄된 기지", "閉鎖された基地", "Closed Base"},
    {"비밀 연구소", "秘密研究所", "Secret Laboratory"},
}};
// The title of every battle that is not a stage battle.
constexpr Words ARENA_TITLE = {"아레나 배틀", "アリーナバトル", "Arena Battle"};

// The stage map's scroll by the stage just cleared, A to E; any other letter, F among them,
// takes the last. Its cards lie 211 apart in a view 800 wide.
constexpr std::array<int, 5> STAGE_UNLOCK_POS = {0, 0, 0, -211, -211 * 2};
constexpr int LAST_STAGE_UNLOCK_POS = -211 * 3;

// Difficulty words of the stage-clear quests, each with its leading space.
constexpr std::array<Words, 3> DIFFICULTY_WORDS = {{
    {" 보통", " 普通", " Normal"},
    {" 어려움", " 難しい", " Hard"},
    {" 아주 어려움", " 非常に難しい", " Very Hard"},
}};

}  // namespace

int ArenaMgr::stageColumn(std::string_view bg) {
    if (bg.size() != 1) return -1;
    const std::size_t at = STAGE_LETTERS.find(bg[0]);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int ArenaMgr::mainDuziRow() {
    const auto main = DuziMgr::getInstance().getMyDuziData();
    return main ? DuziMgr::findFrameForCode(main->duziCode()) : -1;
}

int ArenaMgr::getGuideLv(std::string_view bg) const {
    const int column = stageColumn(bg.empty() ? std::string_view(mBgType) : bg);
    const int row = mainDuziRow();
    if (column < 0 || row < 0) return 1;
    return GUIDE_LV[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::optional<std::string> ArenaMgr::getStageDuziCode(std::string_view bg) const {
    const int column = stageColumn(bg);
    const int row = mainDuziRow();
    if (column < 0 || row < 0) return std::nullopt;
    return std::string(STAGE_DUZI_CODE[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
}

std::string ArenaMgr::getQuestStageTiele(int index) {
    if (index < 0 || index > 15) return "";
    // Stage F has a single difficulty, yet its quest carries the third word.
    const int stage = index == 15 ? 5 : index / 3;
    const int difficulty = index == 15 ? 2 : index % 3;
    std::string title(inLanguage(STAGE_TITLES[static_cast<std::size_t>(stage)]));
    title += inLanguage(DIFFICULTY_WORDS[static_cast<std::size_t>(difficulty)]);
    return title;
}

std::string ArenaMgr::getTitleTxt(std::string_view bg, std::string_view type) const {
    const std::string_view battle = type.empty() ? std::string_view(mBType) : type;
    if (battle != BTYPE_1ON1) return std::string(inLanguage(ARENA_TITLE));
    const int column = stageColumn(bg.empty() ? std::string_view(mBgType) : bg);
    if (column < 0) return "";
    return std::string(inLanguage(STAGE_TITLES[static_cast<std::size_t>(column)]));
}

int ArenaMgr::getStageUnlockPos(std::string_view bg) {
    const int column = stageColumn(bg);
    if (column < 0 || static_cast<std::size_t>(column) >= STAGE_UNLOCK_POS.size())
        return LAST_STAGE_UNLOCK_POS;
    return STAGE_UNLOCK_POS[static_cast<std::size_t>(column)];
}

void ArenaMgr::initClearAni(std::string bg, int diff) {
    mStageAniBg = std::move(bg);
    mStageAniDifficulty = diff;
}
