/*
 * Holds the help text in three languages and joins a range of its topics into one string of
 * markup. `topics` picks the table for a language code, and `markup` walks it by index, adding a
 * coloured heading and the body with its line breaks converted. `PopHelp` shows the joined text
 * and also measures shorter ranges of it to find where a topic starts, so the tables must agree in
 * order and a range must format its topics just as the whole text does.
 */
#include "ui/PopHelpText.hpp"

namespace help_text {

namespace {

// Topic by topic, the same order in every language.
constexpr std::array<Topic, TOPIC_COUNT> KO{{
    {"다이노봇 성장",
     "전투에서 승리하면 경험치를 얻어 다이노봇의 레벨이 오릅니다.\n연구소의 연구와 장비 관리의 "
     "새 장비로 다이노봇을 더 강하게 만들 수 있습니다."},
    {"연구소", "골드, 에너지 또는 보석으로 연구하면 다이노봇의 능력과 스킬이 강화됩니다."},
    {"장비 관리",
     "장비를 강화하고 다이노봇에게 착용시킬 수 있습니다.\n필요 없는 장비는 재료로 쓰거나 팔 수 "
     "있습니다."},
    {"장비 구매", "상점에서 새 장비를 구매할 수 있습니다.\n무료 쿠폰이 있으면 무료로 뽑을 수 있습니다."},
    {"상점", "골드, 보석과 여러 아이템을 구매할 수 있습니다."},
    {"VIP 포인트",
     "VIP 포인트와 레벨에 따라 골드, 에너지, 경험치 보너스를 받습니다.\n포인트는 스테이지를 "
     "클리어하거나 상점에서 구매하면 쌓입니다."},
    {"우편함", "보상과 메시지가 우편으로 도착합니다.\n기한이 지나기 전에 받으세요."},
    {"퀘스트", "퀘스트의 조건을 달성하면 보상을 받을 수 있습니다."},
    {"스테이지 전투",
     "스테이지를 골라 싸우고 클리어 보상을 받습니다.\n입장 전에 아이템을 살 수 있습니다.\n전투는 "
     "자동으로 진행되며 스킬과 아이템으로 도울 수 있습니다."},
    {"아레나 전투",
     "같은 티어의 상대를 찾아 싸웁니다. 보상은 티어와 연승에 따라 달라집니다.\n승리와 패배로 티어가 "
     "오르내립니다.\n전투 중 교체 버튼으로 싸우는 다이노봇을 바꿀 수 있습니다."},
    {"티어 등급과 랭킹",
     "티어별로 주간 랭킹이 있으며 마감 때 티어별 보상을 받습니다.\n브론즈부터 마스터까지 다섯 "
     "티어가 있고 티어 포인트 1000이면 승급, 0 이하면 강등됩니다.\n주간 보상을 받으려면 "
     "아레나 전투를 한 번 이상 해야 합니다."},
    {"다이노파워", "다이노파워는 전투 중에 충전되며 화면을 터치하면 특수 공격을 쏩니다."},
}};

// A topic is addressed by its index alone, so a row moved here but not in the other tables would
// make a jump land on the wrong heading; VIP points are at index 5 in all three. A row too few
// still compiles and leaves an empty topic at the end.
constexpr std::array<Topic, TOPIC_COUNT> JA{{
    {"ダイノボットの成長",
     "バトルに勝つと経験値を得てレベルが上がります。\n研究所の研究と装備管理の新しい装備で"
     "ダイノボットを強くできます。"},
    {"研究所", "ゴールド、エネルギー、宝石で研究するとダイノボットとスキルが強化されます。"},
    {"装備管理", "装備を強化してダイノボットに装着できます。\n不要な装備は素材にしたり売ったりできます。"},
    {"装備購入", "ショップで新しい装備を購入できます。\n無料クーポンがあれば無料で引けます。"},
    {"ショップ", "ゴールド、宝石、アイテムを購入できます。"},
    {"VIPポイント",
     "VIPポイントとレベルに応じてゴールド、エネルギー、経験値のボーナスがもらえます。\nポイントは"
     "ステージクリアと購入でたまります。"},
    {"メールボックス", "報酬とメッセージがメールで届きます。\n期限が切れる前に受け取ってください。"},
    {"クエスト", "クエストの条件を達成すると報酬がもらえます。"},
    {"ステージバトル",
     "ステージを選んで戦い、クリア報酬を得ます。\n入場前にアイテムを購入できます。\nバトルは"
     "自動で進み、スキルとアイテムで手助けできます。"},
    {"アリーナバトル",
     "同じティアの相手を探して戦います。報酬はティアと連勝で変わります。\n勝敗でティアが上下します。"
     "\nバトル中は交代ボタンで戦うダイノボットを入れ替えられます。"},
    {"ティア等級とランキング",
     "ティアごとに週間ランキングがあり、締め切りにティア別の報酬がもらえます。\nブロンズから"
     "マスターまで5つのティアがあり、ティアポイント1000で昇格、0以下で降格します。\n"
     "週間報酬にはアリーナバトルが1回以上必要です。"},
    {"ダイノパワー", "ダイノパワーはバトル中にたまり、タッチすると特殊攻撃を放ちます。"},
}};

// Neighbouring string pieces are joined by the compiler, so the source's own line ends mean
// nothing; only a written newline character breaks a line in the popup.
constexpr std::array<Topic, TOPIC_COUNT> EN{{
    {"Dinobot growth",
     "Battles give experience, and your dinobot levels up.\nResearch in the lab and new armour in "
     "equipment management make it stronger."},
    {"Lab", "Paid research upgrades your dinobots and their skills."},
    {"Equipment management",
     "Armour can be enhanced and worn.\nArmour you do not need can be used as material or "
     "sold."},
    {"Buying equipment", "New armour can be bought in the shop.\nWith a free coupon the draw is free."},
    {"Store", "Gold, crystals and items can be bought."},
    {"VIP points",
     "Your VIP points and level give gold, energy and experience bonuses.\nPoints come from stage "
     "clears and from purchases."},
    {"Mailbox", "Rewards and messages arrive by mail.\nReceive them before they expire."},
    {"Quests", "Meet a quest's condition to get its reward."},
    {"Stage battle",
     "Fight a chosen stage for its clear reward.\nItems can be bought before you enter.\nBattles "
     "play by themselves; you add skills and items."},
    {"Arena battle",
     "An opponent of your tier is searched. Rewards depend on your tier and winning streak.\nWins "
     "and losses move your tier.\nSwap the fighting dinobots in battle with the swap button."},
    {"Tier grades and ranking",
     "Each tier has a weekly ranking with a reward per tier at its close.\nFive tiers "
     "from Bronze to Master: 1000 tier points promote, 0 or fewer demote.\nAt least one "
     "arena battle is needed for the weekly reward."},
    {"Dinopower", "Dinopower charges during battle; touch to fire it as a special attack."},
}};

// Everything but the newline is copied unchanged, so an angle bracket or ampersand in a body would
// be read as markup. Going byte by byte does not harm UTF-8 text, where no multi-byte character
// contains the newline byte.
void appendLines(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '\n')
            out += "<br>";
        else
            out += c;
    }
}

}  // namespace

const std::array<Topic, TOPIC_COUNT>& topics(std::string_view lang) {
    if (lang == "ko") return KO;
    if (lang == "ja") return JA;
    // Codes are compared exactly, so any other code, even "ko-KR", gets English.
    return EN;
}

// The range includes `first` and excludes `last`: 1 and 3 give the lab and equipment management. A
// `last` past the table is cut off and an empty range gives an empty string, but `first` must not
// be negative, as only the upper end is checked.
std::string markup(std::string_view lang, int first, int last) {
    const auto& list = topics(lang);
    std::string out;
    for (int i = first; i < last && i < TOPIC_COUNT; ++i) {
        const Topic& topic = list[static_cast<std::size_t>(i)];
        out += "<font color='#00DEFF'>";
        // Bold depends on the topic's index, not on its place in the output, so a range starting
        // later has no bold heading.
        if (i == 0) out += "<b>";
        out += topic.heading;
        if (i == 0) out += "</b>";
        out += "</font><br>";
        appendLines(out, topic.body);
        // The bodies do not end in a newline, so the first break ends the last line and the second
        // leaves an empty one before the next heading.
        out += "<br><br>";
    }
    return out;
}

}  // namespace help_text
