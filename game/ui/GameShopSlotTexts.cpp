/*
 * Looks up the wording of a shop or lab card by kind, index and language. The three public lookups
 * share no state: each tests the kind, chooses a constant table, and lets `at` check the index and
 * `pick` take the language column. A kind or index without a text gives an empty string, so a
 * caller needs no check of its own beforehand. Within a kind the title, description and
 * information tables share one index order, so a row added, removed or moved in one must be
 * matched in the others.
 */
#include "ui/GameShopSlotTexts.hpp"

#include <array>
#include <cstddef>

#include "custom/InGameConst.hpp"

namespace {

// One text in its three languages. The tables fill it by position, so each entry must be written
// Korean, Japanese, English. The views point at string literals, which live as long as the
// program.
struct Row {
    std::string_view ko, ja, en;
};

// Only exact "ko" and "ja" are matched; any other code, an empty one included, falls to English.
// The result is a copy that the caller owns.
std::string pick(const Row& row, std::string_view lang) {
    if (lang == "ko") return std::string(row.ko);
    if (lang == "ja") return std::string(row.ja);
    return std::string(row.en);
}

// The row count comes from the table's type, so a longer table widens the accepted range without a
// change here.
template <std::size_t N>
std::string at(const std::array<Row, N>& rows, int idx, std::string_view lang) {
    // Index -1 and, for a four-row table, index 4 both give an empty string instead of reading
    // outside the array.
    if (idx < 0 || static_cast<std::size_t>(idx) >= N) return "";
    return pick(rows[static_cast<std::size_t>(idx)], lang);
}

// ---- lab ----
constexpr std::array<Row, 4> DUZI_TITLE{{
    {"공격력 강화", "攻撃力強化", "Strengthen Attack"},
    {"방어력 강화", "防御力強化", "Strengthen Defense"},
    {"체력 강화", "体力強化", "Strengthen HP"},
    {"필살 공격 강화", "必殺攻撃強化", "Powerful Attack"},
}};
// Index 0 is the bomb's strength and index 1 the number of bombs; the description and label tables
// for "upg" keep this order.
constexpr std::array<Row, 2> UPG_TITLE{{
    {"네이팜 폭탄 강화", "爆弾強化", "Deploy Bomb"},
    {"네이팜 폭탄 개수 증가", "爆弾個数増加", "Increase number of Bomb"},
}};
// Index 0 is attack and index 1 is charging, as in the other two "pow" tables.
constexpr std::array<Row, 2> POW_TITLE{{
    {"공격력 증가", "攻撃力増加", "Increase attack"},
    {"충전량 증가", "チャージ量増加", "Increase charging amount"},
}};

// A dinobot description is: before + name + after (English puts the name inside).
struct NamedRow {
    // Both halves carry all three languages, so one joining expression serves every language; a
    // half that a language does not need is left empty.
    Row before, after;
};
// Nothing is put between the parts when they are joined, so the English halves carry their own
// spaces, as in "Increase " and " Attack". Korean and Japanese particles must follow the name
// directly and have none. The last row starts with the name in English too.
constexpr std::array<NamedRow, 4> DUZI_DESC{{
    {{"", "", "Increase "}, {"의 공격력이\n영구히 증가합니다.", "の攻撃力が永久増加します。", " Attack"}},
    {{"", "", "Increase "}, {"의 방어력이\n영구히 증가합니다.", "の防御力が永久増加します。", " Defense"}},
    {{"", "", "Increase "}, {"의 체력이\n영구히 증가합니다.", "の体力が永久増加します。", " HP"}},
    {{"", "", ""},
     {"의 필살 공격을 강화합니다. 더 많은 다이노파워를 소모합니다.", "の必殺攻撃を強化させます。",
      " powerful attack."}},
}};
constexpr std::array<Row, 2> UPG_DESC{{
    {"네이팜 폭탄의 위력을\n강화합니다.", "ネイファーム爆弾の威力を強化させます。",
     "Strengthen the power of Napalm bomb"},
    {"네이팜 폭탄의 개수를 증가합니다.", "ネイファーム爆弾の個数を増加させます。",
     "Increase number of Napalm Bomb"},
}};
constexpr std::array<Row, 2> POW_DESC{{
    {"다이노파워 공격력이 증가합니다.", "ダイノパワー攻撃力が増加します。",
     "Dinopower attack will increase."},
    {"다이노파워를 더 빠르게 충전합니다.", "ダイノパワーをより早くチャージさせます。",
     "More quickly charge Duzi power."},
}};
// The labels carry their own colour tag, so the field that shows them has to read HTML.
constexpr std::array<Row, 4> DUZI_LABEL{{
    {"<font color='#A4F730'>공격력 증가</font>", "<font color='#A4F730'>攻撃力増加</font>",
     "<font color='#A4F730'>Increase Attack</font>"},
    {"<font color='#A4F730'>방어력 증가</font>", "<font color='#A4F730'>防御力増加</font>",
     "<font color='#A4F730'>Increase Defense</font>"},
    {"<font color='#A4F730'>체력 증가</font>", "<font color='#A4F730'>体力増加</font>",
     "<font color='#A4F730'>Increase HP</font>"},
    {"<font color='#A4F730'>공격력 증가</font>", "<font color='#A4F730'>攻撃力増加</font>",
     "<font color='#A4F730'>Increase Attack</font>"},
}};
constexpr std::array<Row, 2> UPG_LABEL{{
    {"<font color='#A4F730'>공격력 증가</font>", "<font color='#A4F730'>攻撃力増加</font>",
     "<font color='#A4F730'>Increase Attack</font>"},
    {"<font color='#A4F730'>개수 증가</font>", "<font color='#A4F730'>個数増加</font>",
     "<font color='#A4F730'>Increase in number</font>"},
}};
constexpr std::array<Row, 2> POW_LABEL{{
    {"<font color='#A4F730'>공격력 증가</font>", "<font color='#A4F730'>攻撃力増加</font>",
     "<font color='#A4F730'>Increase attack</font>"},
    {"<font color='#A4F730'>충전량 증가</font>", "<font color='#A4F730'>チャージ量増加</font>",
     "<font color='#A4F730'>Increase charging amount</font>"},
}};

// ---- shop ----
constexpr std::array<Row, 6> DRAW_GRADE{{
    {"A~D등급의 갑옷을\n구매합니다.", "A~D等級の鎧を購入します。", "Buy A~D level Armor"},
    {"A~D등급의 갑옷을 5개\n구매합니다.", "A~D等級の鎧を購入します。x5", "Buy A~D level Armor x5"},
    {"S~C등급의 갑옷을\n구매합니다.", "S~C等級の鎧を購入します。", "Buy S~C level Armor"},
    {"S~C등급의 갑옷을 5개\n구매합니다.", "S~C等級の鎧を購入します。x5", "Buy S~C level Armor x5"},
    {"S~B등급의 갑옷을\n구매합니다.", "S~B等級の鎧を購入します。", "Buy S~B level Armor"},
    {"S~B등급의 갑옷을 5개\n구매합니다.", "S~B等級の鎧を購入します。x5", "Buy S~B level Armor x5"},
}};
// Index 0 is the random chest, 1 and 2 are gold, and 3 to 7 are crystals from the largest amount
// down to one.
constexpr std::array<Row, 8> GOLD_TITLE{{
    {"행운의 상자", "幸運の箱", "Lucky Chest"},
    {"골드 한 더미", "一山のゴールド", "A Stack of Gold"},
    {"골드 한 움큼", "一握りのゴールド", "A Handful of Gold"},
    {"보석 한 금고", "一金庫の宝石", "A Vault of Crystal"},
    {"보석 한 상자", "一箱の宝石", "A Box of Crystal"},
    {"보석 한 더미", "一山の宝石", "A Stack of Crystal"},
    {"보석 한 움큼", "一握りの宝石", "A Handful of Crystal"},
    {"보석 하나", "一個の宝石", "A Crystal"},
}};
// The rows follow the gold titles. The two gold stacks at 1 and 2 have no information text, but
// their empty rows must stay: without them the +2000 text of the vault at index 3 would move to
// index 1. The amounts are plain wording, repeated in each language, so a changed reward has to be
// edited in every column.
constexpr std::array<Row, 8> GOLD_INFO{{
    {"3,000~30,000골드를\n랜덤하게 획득합니다.", "3000~30000ゴールドをランダムに獲得します。",
     "Randomly obtain from 3000 golds to 30000 golds"},
    {"", "", ""},
    {"", "", ""},
    {"<font color='#00F6FF'>보석 +2000</font>\nVIP +500", "<font color='#00F6FF'>宝石 +2000</font>\nVIP +500",
     "<font color='#00F6FF'>Crystal +2000</font>\nVIP +500"},
    {"<font color='#00F6FF'>보석 +900</font>\nVIP +300", "<font color='#00F6FF'>宝石 +900</font>\nVIP +300",
     "<font color='#00F6FF'>Crystal +900</font>\nVIP +300"},
    {"<font color='#00F6FF'>보석 +200</font>\nVIP +100", "<font color='#00F6FF'>宝石 +200</font>\nVIP +100",
     "<font color='#00F6FF'>Crystal +200</font>\nVIP +100"},
    {"<font color='#00F6FF'>보석 +50</font>\nVIP +50", "<font color='#00F6FF'>宝石 +50</font>\nVIP +50",
     "<font color='#00F6FF'>Crystal +50</font>\nVIP +50"},
    {"VIP +10", "VIP +10", "VIP +10"},
}};
// Indices 0 and 1 are the supply chests, which the description and information lookups treat apart
// from the other packages.
constexpr std::array<Row, 6> PACK_TITLE{{
    {"일반 보급 상자", "補給ボックス", "Supply Chest"},
    {"고급 보급 상자", "高度な普及ボックス", "Ultimate Supply Chest"},
    {"삽입 광고 제거", "広告削除", "Remove Ads"},
    {"특별패키지A(1회 한정)", "Aパッケージ(1回限り)", "A Package (once limited)"},
    {"특별패키지B(1회 한정)", "Bパッケージ(1回限り)", "B Package (once limited)"},
    {"보석+골드 패키지", "ゴールド+宝石のパッケージ", "Golds + Crystals Package"},
}};
// One text shared by both supply chests.
constexpr Row CHEST_DESC{"일정 시간마다 무료로 아이템을 획득합니다.",
                         "一定時間が経過するごとに、無料でアイテムを獲得します。",
                         "Every time a certain time elapses, you will earn items."};
// Ends in a space inside the tag, so that a time appended to it stands apart from the label.
constexpr Row TIME_LABEL{"<font color='#06E7FF'>남은 시간 </font>", "<font color='#06E7FF'>時間 </font>",
                         "<font color='#06E7FF'>Time </font>"};
// The two empty rows hold the places of the supply chests. `info` answers those with the time
// label before it reaches this table, and the rows keep index 2 on the ad removal.
constexpr std::array<Row, 6> PACK_INFO{{
    {"", "", ""},
    {"", "", ""},
    {"<font color='#FABE39'>광고를 제거해줍니다.</font>", "<font color='#FABE39'>広告を削除します。</font>",
     "<font color='#FABE39'>Remove Ads</font>"},
    {"<font color='#00F6FF'>+최고급 쿠폰 x2</font>\n<font color='#FFD200'>VIP +100</font>",
     "<font color='#00F6FF'>+最高級クーポン x2</font>\n<font color='#FFD200'>VIP +100</font>",
     "<font color='#00F6FF'>+Superior coupon x2</font>\n<font color='#FFD200'>VIP +100</font>"},
    {"<font color='#00F6FF'>+최고급 쿠폰 x4</font>\n<font color='#FFD200'>VIP +200</font>",
     "<font color='#00F6FF'>+最高級クーポン x4</font>\n<font color='#FFD200'>VIP +200</font>",
     "<font color='#00F6FF'>+Superior coupon x4</font>\n<font color='#FFD200'>VIP +200</font>"},
    {"<font color='#FFD200'>VIP +200</font>", "<font color='#FFD200'>VIP +200</font>",
     "<font color='#FFD200'>VIP +200</font>"},
}};
// The first three cards share one title; index 3 is the video card, the only one with a
// description and a time label.
constexpr std::array<Row, 4> FREE_TITLE{{
    {"무료 충전소", "無料宝石", "Free Crystal"},
    {"무료 충전소", "無料宝石", "Free Crystal"},
    {"무료 충전소", "無料宝石", "Free Crystal"},
    {"무료 보석", "無料宝石", "Free Crystal"},
}};
constexpr Row VIDEO_DESC{"짧은 동영상 광고를 보고 10~1 보석을 획득합니다.",
                         "短い動画広告を見て、10~1宝石を獲得しています。",
                         "Watch short video ads and earn 10 ~ 1 Crystals."};

}  // namespace

// The name goes between the tags as it stands, so the text must end up in a field that reads HTML.
std::string GameShopSlotTexts::colouredName(const std::string& name) {
    return "<font color='#33cc00'>" + name + "</font>";
}

std::string GameShopSlotTexts::title(std::string_view kind, int idx, std::string_view lang) {
    if (kind == "duzi") return at(DUZI_TITLE, idx, lang);
    if (kind == "upg") return at(UPG_TITLE, idx, lang);
    if (kind == "pow") return at(POW_TITLE, idx, lang);
    if (kind == "drawE") {
        // These names come from three separate lists, not from a `Row` table, so the range is
        // checked by hand. Only the Korean list's size is tested; the Japanese and English lists
        // must be at least as long.
        if (idx < 0 || idx >= static_cast<int>(InGameConst::DRAW_EQP_NAME.size())) return "";
        const auto i = static_cast<std::size_t>(idx);
        return std::string(lang == "ko"   ? InGameConst::DRAW_EQP_NAME[i]
                           : lang == "ja" ? InGameConst::DRAW_EQP_NAME_J[i]
                                          : InGameConst::DRAW_EQP_NAME_E[i]);
    }
    if (kind == "gold") return at(GOLD_TITLE, idx, lang);
    if (kind == "pack") return at(PACK_TITLE, idx, lang);
    if (kind == "free") return at(FREE_TITLE, idx, lang);
    return "";
}

// Only "duzi" uses `name`; the other kinds ignore it. Gold and draw cards have no description and
// reach the empty string at the end.
std::string GameShopSlotTexts::description(std::string_view kind, int idx, std::string_view lang,
                                           const std::string& name) {
    if (kind == "duzi") {
        // `at` takes tables of `Row` only, so this table of paired halves needs its own range
        // check.
        if (idx < 0 || idx >= static_cast<int>(DUZI_DESC.size())) return "";
        const NamedRow& row = DUZI_DESC[static_cast<std::size_t>(idx)];
        // The colour tag is added here, around the name as passed. Index 0 in English gives
        // "Increase ", the coloured name, then " Attack".
        return pick(row.before, lang) + colouredName(name) + pick(row.after, lang);
    }
    if (kind == "upg") return at(UPG_DESC, idx, lang);
    if (kind == "pow") return at(POW_DESC, idx, lang);
    if (kind == "pack" && (idx == 0 || idx == 1)) return pick(CHEST_DESC, lang);
    if (kind == "free" && idx == 3) return pick(VIDEO_DESC, lang);
    return "";
}

std::string GameShopSlotTexts::info(std::string_view kind, int idx, std::string_view lang,
                                    const std::string& name) {
    if (kind == "duzi") return at(DUZI_LABEL, idx, lang);
    if (kind == "upg") return at(UPG_LABEL, idx, lang);
    if (kind == "pow") return at(POW_LABEL, idx, lang);
    if (kind == "drawE") {
        const std::string grade = at(DRAW_GRADE, idx, lang);
        // Without a grade the whole text is empty, so a bad index does not leave a lone name on
        // the card. Index 0 in English gives the coloured name, a line break and "Buy A~D level
        // Armor".
        return grade.empty() ? "" : colouredName(name) + "\n" + grade;
    }
    if (kind == "gold") return at(GOLD_INFO, idx, lang);
    // The chests must be picked out first, since their rows in the table are empty. Other indices
    // go through the range check, so 6 gives an empty string.
    if (kind == "pack") return idx == 0 || idx == 1 ? pick(TIME_LABEL, lang) : at(PACK_INFO, idx, lang);
    if (kind == "free" && idx == 3) return pick(TIME_LABEL, lang);
    return "";
}
