// The loading tips shown on the transition overlay and the pause panel.
#include <array>
#include <cmath>
#include <string_view>

#include "gameManager/ArenaMgr.hpp"
#include "platform/random/Random.hpp"
#include "util/Lang.hpp"

namespace {

// One line per tip, in the same order in every language: the lab, slots, the three armour
// parts, options, enhancing material, the shop twice, cancelling supers, the resting partner,
// attendance, staying installed, VIP points, VIP bonuses twice, videos, arena streaks, napalm
// bombs, the ranking's one battle, dinopower, criticals, the partner's rest, unlocks twice.
// Japanese and English end with one more, on the rewards of harder stages.
constexpr std::array<std::string_view, 23> TIPS_KO = {
    "연구소에서 다이노봇과 스킬을 업그레이드해 더 강해지세요.",
    "장비 슬롯이 가득 차면 남는 갑옷을 팔거나 슬롯을 확장해 공간을 만드세요.",
    "머리 갑옷은 공격력, 몸통 갑옷은 방어력, 다리 갑옷은 체력을 올려 줍니다.",
    "옵션 효과가 많은 장비일수록 주 능력치 외에 더 많은 보너스를 줍니다.",
    "장비를 강화하려면 다른 장비가 재료로 필요하니 남는 장비를 모아 두세요.",
    "상점에서 골드, 에너지, 보석으로 갑옷을 구매할 수 있습니다.",
    "상점에서 골드와 보석을 충전할 수 있고, 무료 충전 상품도 있습니다.",
    "대시나 네이팜 폭탄으로 적의 필살기를 취소할 수 있습니다.",
    "아레나 배틀에서 쉬고 있는 파트너는 체력이 천천히 회복됩니다.",
    "매일 출석하면 연속 출석 보상으로 더 많은 보석을 받을 수 있습니다.",
    "게임을 삭제하지 않고 유지하면 더 많은 보상을 받을 수 있습니다.",
    "보석을 구매하거나 배틀을 하면 VIP 포인트가 쌓입니다.",
    "VIP 레벨이 높을수록 배틀 후 받는 골드와 에너지가 늘어납니다.",
    "VIP 레벨이 높을수록 다이노봇이 받는 경험치도 늘어납니다.",
    "짧은 동영상을 보면 무료 보상을 받을 수 있습니다.",
    "아레나 배틀에서 연속으로 이기면 연승 기록이 쌓입니다.",
    "네이팜 폭탄은 배틀마다 개수가 정해져 있으니 아껴서 사용하세요.",
    "랭킹 보상을 받으려면 한 주에 한 번 이상 아레나 배틀을 해야 합니다.",
    "다이노파워 게이지를 채워 강력한 차지 샷을 발사하세요.",
    "크리티컬 공격은 적의 방어력을 무시합니다.",
    "아레나에 나간 파트너는 다시 싸우기 전에 3시간 동안 쉬어야 합니다.",
    "스테이지를 클리어하거나 VIP 레벨을 올리면 새로운 다이노봇이 열립니다.",
    "잠긴 다이노봇은 보석으로 바로 해제할 수도 있습니다.",
};

// The size is written out and must change with the list. Too many lines fail to compile, but too
// few leave empty views at the end, which getTipMsg would draw as blank tips. The length may
// differ from the other languages, since the draw uses the size of the list that was loaded.
constexpr std::array<std::string_view, 24> TIPS_JA = {
    "研究所でダイノボットとスキルをアップグレードして強くなろう。",
    "装備スロットがいっぱいなら、余った鎧を売るかスロットを拡張しよう。",
    "頭の鎧は攻撃力、胴の鎧は防御力、脚の鎧は体力を上げます。",
    "オプション効果が多い装備ほど、メイン能力以外のボーナスも多くなります。",
    "装備の強化には他の装備が素材として必要なので、余った装備を取っておこう。",
    "ショップではゴールド、エネルギー、宝石で鎧を購入できます。",
    "ショップでゴールドと宝石をチャージでき、無料のチャージもあります。",
    "ダッシュやナパーム弾で敵の必殺技をキャンセルできます。",
    "アリーナバトルで休んでいるパートナーは体力がゆっくり回復します。",
    "毎日出席すると連続出席ボーナスでより多くの宝石がもらえます。",
    "ゲームを削除せずに続けると、より多くの報酬がもらえます。",
    "宝石の購入やバトルでVIPポイントが貯まります。",
    "VIPレベルが高いほど、バトル後にもらえるゴールドとエネルギーが増えます。",
    "VIPレベルが高いほど、ダイノボットがもらう経験値も増えます。",
    "短い動画を見ると無料で報酬がもらえます。",
    "アリーナバトルで続けて勝つと連勝記録が伸びます。",
    "ナパーム弾はバトルごとに数が限られているので大切に使おう。",
    "ランキング報酬をもらうには、週に一度はアリーナバトルをしよう。",
    "ダイノパワーゲージを溜めて強力なチャージショットを撃とう。",
    "クリティカル攻撃は敵の防御力を無視します。",
    "アリーナに出たパートナーは、次に戦うまで3時間休む必要があります。",
    "ステージクリアやVIPレベルアップで新しいダイノボットが解放されます。",
    "ロックされたダイノボットは宝石ですぐに解放することもできます。",
    "ステージの難易度が高いほど、より多くの報酬がもらえます。",
};

// These lines also serve every language that is neither Korean nor Japanese, so this list must be
// complete even when a translation is not. A tip added here needs its counterpart at the same
// position in the other arrays to keep their shared order.
constexpr std::array<std::string_view, 24> TIPS_EN = {
    "Upgrade your dinobots and their skills in the Research Lab to grow stronger.",
    "When the equipment slots are full, sell spare armor or expand the slots.",
    "Head armor raises attack, body armor raises defense and leg armor raises HP.",
    "Armor with more option effects gives more bonuses beyond its main stat.",
    "Enhancing armor uses other armor as material, so keep your spare pieces.",
    "Buy armor in the shop with gold, energy or crystals.",
    "Gold and crystals can be charged in the shop, and some charge offers are free.",
    "A dash or a napalm bomb cancels the enemy's special attack.",
    "In arena battles your resting partner slowly recovers its HP.",
    "Check in every day: an attendance streak gives more crystals.",
    "Keep the game installed to receive more rewards.",
    "Buying crystals and fighting battles earn VIP points.",
    "The higher your VIP level, the more gold and energy each battle gives.",
    "The higher your VIP level, the more experience your dinobots earn.",
    "Watch a short video to get a free reward.",
    "Win arena battles in a row to build up a winning streak.",
    "Napalm bombs are limited in every battle, so use them wisely.",
    "Fight at least one arena battle a week to receive ranking rewards.",
    "Fill the dinopower gauge and fire a mighty charged shot.",
    "Critical hits ignore the enemy's defense.",
    "A partner sent to the arena must rest for 3 hours before it fights again.",
    "New dinobots unlock as you clear stages and raise your VIP level.",
    "Locked dinobots can also be unlocked at once with crystals.",
    "Harder stage difficulties give bigger rewards.",
};

// The length is a template parameter because the arrays differ in size, 23 against 24, and are
// therefore different types.
template <std::size_t N>
std::vector<std::string> toList(const std::array<std::string_view, N>& tips) {
    // The range constructor builds a std::string from each view, a conversion that C++ does not
    // make implicitly. The result owns its text.
    return {tips.begin(), tips.end()};
}

}  // namespace

// The language is read once, here. After a change of language the old tips stay until this is
// called again, and each call replaces the whole list, so tips of two languages never mix.
void ArenaMgr::initTipMsg() {
    if (Lang::isKorean())
        mTipArr = toList(TIPS_KO);
    else if (Lang::isJapanese())
        mTipArr = toList(TIPS_JA);
    else
        mTipArr = toList(TIPS_EN);
}

// Nothing is remembered between calls, so the same tip can come up twice in a row. Before
// initTipMsg has filled the list the answer is an empty string. That test also protects the code
// below, where size() - 1 on an empty list would wrap round to a huge unsigned number.
std::string ArenaMgr::getTipMsg() const {
    if (mTipArr.empty()) return "";
    const double r = platform::Random::cosmetic().next();
    // Scales the draw to a position: with 24 tips, 0.5 gives 12, the thirteenth tip, and 0.99
    // gives 23.76, floored to 23, the last one.
    auto index = static_cast<std::size_t>(std::floor(r * static_cast<double>(mTipArr.size())));
    // A draw of exactly 1 would give 24 for 24 tips, one past the end; it is brought back to the
    // last tip.
    if (index >= mTipArr.size()) index = mTipArr.size() - 1;
    // Returned as a copy, so the caller's text outlives a later initTipMsg.
    return mTipArr[index];
}
