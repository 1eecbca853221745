/*
 * Turns a message id and two loose values into what the modal box shows, and holds what its
 * buttons do afterwards. `find` picks the row in `MESSAGES`, then `compose` works out the button
 * count, reduces the language to one of three and puts the values into the texts in the way the
 * row's fill names. A press comes later and separately: the row's answer reads the values the box
 * kept, through `PopMsgContext`, so the shape of the data used for the text must also suit the
 * answer. Answers that need a kept value take it out before they close the box, because closing
 * can empty the values or bring up another message. Crystal checks here only spare a request; the
 * purchases themselves go through `ConnectMgr`.
 */
#include "ui/PopMsgCatalog.hpp"

#include <array>
#include <cstddef>

#include "Game.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/EqpData.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/AdMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "screens/InArena.hpp"
#include "ui/PopExit.hpp"
#include "ui/PopMsgContext.hpp"
#include "util/Markup.hpp"

namespace {

using Message = PopMsgCatalog::Message;
using Text = PopMsgCatalog::Text;
using Sound = PopMsgCatalog::Sound;
using Keep = PopMsgCatalog::Keep;
using Fill = PopMsgCatalog::Fill;
// Marks a row whose button count is not fixed; `compose` turns it into 1 or 2 before the box sees
// it. Its value must stay apart from the real button sets, 0 to 3, or a row with a fixed count
// would be taken for this one.
constexpr int BY_DATA2 = PopMsgCatalog::BUTTONS_BY_DATA2;

// Shared by the answers that play the click themselves. It is not common to all of them: `sellEqp`
// and `buyEqp` do not call it, and `chargeGold` does so only when the crystals fall short.
void click() {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
}

// ---- the buttons' answers ----

// Leaving a battle half-way saves nothing and gives no reward.
void leaveBattle(PopMsgContext& box) {
    // Reached from OK alone. The row of "warning_end_arena" gives Cancel no answer, so Cancel
    // closes the box without a change of screen.
    box.changeScreen("arenaToGame");
    box.close();
}

void logOut(PopMsgContext& box) {
    click();
    box.close();
    SaveMgr& save = SaveMgr::getInstance();
    // Both resets run before the intro is asked for, so whatever the intro reads from the local
    // save is already reset. Moving the screen change above them would let it start on the old
    // values.
    save.resetAllLocal();
    save.resetCustnoLocal();
    box.changeScreen("gameToIntro");
}

// Start-up cannot go on, or the device no longer holds a usable account: the app ends, and
// the box stays until it has.
void exitApp(PopMsgContext&) {
    PopExit::getInstance().exitFunc();
}

// The account is on the server but its number did not reach the device's file. Retry writes it
// again (and the box stays while it still fails); Continue, or the close button, plays this run
// without it. Either way the game load the box held back goes on.
void goOnAfterCustnoSave(PopMsgContext& box) {
    // Read before `clearAndClose`, which empties the kept values; afterwards the comparison could
    // no longer tell whether a game load was waiting. Any other kept text means that nothing was
    // held back, and the box just closes.
    const bool load = box.data().text() == ConnectMgr::CUSTNO_SAVE_THEN_LOAD;
    box.clearAndClose();
    if (load) box.connect().getGameInfo();
}

// The OK answer of "err_custno_save", labelled "str_retry". The player may press it as often as
// needed, since a failed attempt changes nothing in the box.
void retryCustnoSave(PopMsgContext& box) {
    click();
    if (!SaveMgr::getInstance().saveCustnoLocal()) {
        // The warning sound is the only sign that the attempt failed again: the same message stays
        // up with the same kept value, ready for the next press.
        SoundMgr::getInstance().playCSound(SoundMgr::C_WARN);
        return;
    }
    // Success ends in the same place as the Continue button, so the choice between loading the
    // game and only closing is made in one function for both.
    goOnAfterCustnoSave(box);
}

// A battle save that did not reach the server goes again with the same battle: the player keeps
// what it earned, and the screen waits for the answer.
void continueAfterNetworkError(PopMsgContext& box) {
    // The kept text decides between two uses of one message: with `SAVE_BATTLE_AGAIN` the battle
    // save is repeated, with anything else OK only closes. It has to be read before the close
    // empties it.
    const bool saveAgain = box.data().text() == ConnectMgr::SAVE_BATTLE_AGAIN;
    box.clearAndClose();
    // The battle screen may be gone by the time OK is pressed. Then there is no battle left to
    // send and the message simply closes.
    if (saveAgain)
        if (InArena* arena = box.inArena()) arena->retrySaveBattle();
}

void backToTitle(PopMsgContext& box) {
    click();
    box.close();
    // The root is tested because the box holds it without owning it. With no root the message
    // still closes, but the screen does not change.
    if (Game* root = box.game()) root->gotoIntro();
}

void askResetAgain(PopMsgContext& box) {
    click();
    // `followUp` is used instead of a close and an open. Closing shows the next queued message,
    // and a plain open would replace that one at once; the follow-up puts it back at the front of
    // the queue, so it appears after the second question.
    box.followUp("confirm_reset2");
}

// The account goes on the server; the title screen follows from its answer.
void resetAccount(PopMsgContext& box) {
    click();
    box.close();
    box.connect().resetUser();
}

// The notice's kept value stays for whoever reads it next.
void closeNotice(PopMsgContext& box) {
    // Only the close is done here, without emptying. In a notice with two buttons the Cancel side
    // has no answer of its own, so it takes the default, which does empty the kept values. Giving
    // OK that default too would lose the value for its later reader.
    box.close();
}

// The paid unlock that follows uses the dinobot this message kept.
void offerPaidUnlock(PopMsgContext& box) {
    // This is the Cancel answer of "sup_t_duzi", where that button is labelled "str_buy", so
    // pressing it is a choice and not a refusal. Nothing is emptied on the way, and `payUnlock`
    // depends on that: the row of "sup_t_duzi2" keeps no values of its own.
    box.open("sup_t_duzi2");
}

/// The crystals that end a partner's rest at once.
constexpr int PAID_UNLOCK_PRICE = 10;

// The paid unlock spends the crystals through the server; the dinobot is the one
// "sup_t_duzi" kept.
void payUnlock(PopMsgContext& box) {
    // Having exactly the price is enough: with 10 crystals the request goes out, with 9 the box
    // turns into "not_enough_jewel". The texts of "sup_t_duzi" and "sup_t_duzi2" spell out the 10
    // instead of taking it from the constant, so a new price has to be written in both places.
    if (DataMgr::getInstance().getJewel() < PAID_UNLOCK_PRICE) {
        box.open("not_enough_jewel");
        return;
    }
    const PopMsgValue::DuziPtr duzi = box.data().duzi();
    // Without a kept dinobot there is nothing to unlock, so no request is sent and no crystals are
    // asked for; the box still closes.
    if (duzi) box.connect().connSupportT(duzi->duziCode(), PAID_UNLOCK_PRICE);
    box.close();
}

// The box stays open while the video plays; the video's close shuts it and pays.
template <VideoReward::Kind KIND>
void watchVideo(PopMsgContext&) {
    // The kind is a template parameter so that each video row can name a plain function with the
    // common answer signature, which a `constexpr` table can hold. The second part of the request
    // stays empty, as these rewards need no dinobot code; `unlockByVideo` is the one that passes a
    // code.
    AdMgr::getInstance().showVideoAd({KIND, {}});
}

// The partner's rest ends after a video: the box closes before it starts.
void unlockByVideo(PopMsgContext& box) {
    AdMgr& ads = AdMgr::getInstance();
    // Tested while the box is still open, so that with no video ready the refusal takes the place
    // of the offer and nothing has started yet.
    if (!ads.hasVideoAd()) {
        box.open("not_ready_ads");
        return;
    }
    const auto duzi = box.data().duzi();
    // The code is copied into a local string before the close, since the close may bring up a
    // queued message with values of its own. The reward then carries the code with it, and the box
    // need not remember the dinobot while the video plays.
    const std::string code = duzi ? duzi->duziCode() : std::string();
    box.close();
    ads.showVideoAd(VideoReward::unlock(code));
}

// Rated: not asked again for a year; the store page opens.
void rateNow(PopMsgContext& box) {
    box.close();
    SaveMgr::getInstance().saveRatePopLoacal(true);
    box.connect().linkMarket();
}

// The app is too old to go on: the box stays, and OK may open the store page again.
void openStore(PopMsgContext& box) {
    box.connect().linkMarket();
}

// Declined: ask again tomorrow.
void rateLater(PopMsgContext& box) {
    // The flag tells the two answers of "shop_free_google" apart: `rateNow` saves true and
    // `rateLater` saves false. The row names them as OK and Cancel in that order, so swapping the
    // pair there would swap how long the game waits before asking again.
    SaveMgr::getInstance().saveRatePopLoacal(false);
    box.clearAndClose();
}

// ---- purchases: each checks the crystals it can before the server prices the request ----

int crystals() {
    // Read afresh at each press. The box may have been open for a while, so the balance that
    // counts is the one at the moment of the answer, not the one when the message was composed.
    return DataMgr::getInstance().getJewel();
}

// Expects the item in the first value and its price in the second, as a whole number. The body of
// "sell_eqp_confirm" has no placeholder, so neither value shows in this message and a wrong price
// would not be noticed here.
void sellEqp(PopMsgContext& box) {
    const PopMsgValue::EqpPtr item = box.data().eqp();
    const auto price = static_cast<int>(box.data2().integer());
    // Both values are already in locals, as the close can replace what the box keeps. Closing
    // ahead of the request also means that this answer cannot shut a message the request itself
    // brings up.
    box.close();
    // With no item kept, the box has closed and nothing is sold.
    if (item) box.connect().sellEqp(*item, price);
}

// The busy mark covers the box until the reply puts its own message in its place.
void expandSlots(PopMsgContext& box) {
    // Compares with the same constant that `Fill::SLOT_PRICE` writes into the body, so the price
    // shown and the price tested cannot drift apart. Two messages share this answer: the offer to
    // expand, and the purchase that found no free slot.
    if (crystals() >= InGameConst::SLOT_EQP_EX_PRICE)
        box.connect().exSlot("eqp");
    else
        box.open("not_enough_jewel_charge");
}

// The first value is a list with the price at 0 and the name at 1, the same list from which
// `Fill::PRICE_NAME` builds the question. The second value is the type of charge to ask the server
// for and is not shown.
void chargeGold(PopMsgContext& box) {
    const auto price = box.data().at(0).integer();
    if (crystals() >= price) {
        // Copied out as a string because the next call empties the kept values; reading it inside
        // the request would be too late.
        const std::string chargeType = box.data2().text();
        box.clearAndClose();
        box.connect().chargeGold(chargeType);
    } else {
        click();
        // Opening replaces the question directly, with no close in between, so a queued message is
        // not brought up only to be covered.
        box.open("not_enough_jewel_charge");
    }
}

// No coupon or balance test here: the server's answer decides.
void buyEqp(PopMsgContext& box) {
    // Only the second value matters for the purchase. The first, an index into the draw prices,
    // was used by `composeBuyEqp` for the text and is not kept, so the two must name the same draw
    // when the message is opened.
    const std::string buyType = box.data2().text();
    box.clearAndClose();
    box.connect().buyEqp(buyType);
}

// The first value is the price in crystals, which the body also shows. The second is a list of one
// text and two whole numbers that goes on to `upgDev` in the same order, so whoever opens the
// message must fill all three places.
void upgDevWithCrystals(PopMsgContext& box) {
    click();
    const auto price = static_cast<int>(box.data().integer());
    // The whole list is copied, not just looked at, because its parts are read only after the box
    // has closed and may hold another message's values.
    const PopMsgValue action = box.data2();
    box.close();
    // A balance equal to the price passes: 30 crystals pay a price of 30, while 29 lead to the
    // offer to charge.
    if (price > crystals()) {
        box.open("not_enough_jewel_charge");
        return;
    }
    // The "j" tells the request that crystals pay; `composeBuyEqp` reads the same letter as the
    // crystal currency.
    box.connect().upgDev(action.at(0).text(), static_cast<int>(action.at(1).integer()),
                         static_cast<int>(action.at(2).integer()), "j", price);
}

// The price is not passed in the message. It is asked of the dinobot here and again by
// `Fill::LOCK_PRICE` for the body, so the text and the test use the same source.
void buyDuzi(PopMsgContext& box) {
    click();
    const PopMsgValue::DuziPtr duzi = box.data().duzi();
    box.close();
    // The box has closed by now, so a message opened without a dinobot ends quietly, with no
    // request and no complaint about crystals.
    if (!duzi) return;
    if (duzi->lockBuyPrice() > crystals())
        box.open("not_enough_jewel");
    else
        box.connect().buyDuzi(*duzi);
}

// id, buttons, extra sound, kept values, how the values fill the texts, OK, Cancel; no answer
// empties the kept values and closes.
constexpr std::array MESSAGES{
    Message{"search_fail", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"warning_end_arena", 2, Sound::COMMON_WARN, Keep::NONE, Fill::NONE, leaveBattle},
    Message{"not_enough_mat", 1, Sound::NONE, Keep::NONE, Fill::NONE},
    Message{"sell_eqp_confirm", 2, Sound::COMMON_WARN, Keep::BOTH, Fill::NONE, sellEqp},
    Message{"max_level", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"shop_gold_jewel_confirm", 2, Sound::COMMON_WARN, Keep::BOTH, Fill::PRICE_NAME, chargeGold},
    Message{"confirm_gold", 1, Sound::SOUND_BUY, Keep::NONE, Fill::DATA},
    Message{"shop_free_google", 2, Sound::COMMON_WARN, Keep::DATA, Fill::NONE, rateNow, rateLater},
    Message{"err_custno_exit", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE, exitApp},
    Message{"err_custno_save",
            3,
            Sound::COMMON_WARN,
            Keep::DATA,
            Fill::NONE,
            retryCustnoSave,
            goOnAfterCustnoSave,
            {},
            "str_retry",
            "str_continue",
            true},
    Message{"max_slot_num", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"buy_eqp_not_enought_slot", 2, Sound::COMMON_WARN, Keep::NONE, Fill::SLOT_PRICE, expandSlots},
    Message{"buy_max_slot", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"ex_eqp_slot_num", 2, Sound::NONE, Keep::NONE, Fill::SLOT_PRICE, expandSlots},
    Message{"ex_slot_comp", 1, Sound::NONE, Keep::NONE, Fill::NONE},
    Message{"buy_eqp_confirm", 2, Sound::NONE, Keep::DATA2, Fill::BUY_EQP, buyEqp},
    Message{"confirm_logout", 2, Sound::COMMON_WARN, Keep::NONE, Fill::NONE, logOut},
    Message{"confirm_reset1", 2, Sound::COMMON_WARN, Keep::NONE, Fill::NONE, askResetAgain},
    Message{"confirm_reset2", 2, Sound::COMMON_WARN, Keep::NONE, Fill::NONE, resetAccount},
    Message{"not_enough_gold", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"not_enough_gold_charge", 2, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"not_enough_jewel", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"not_enough_jewel_charge", 2, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"not_enough_energy", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"not_enough_energy_buy_jewel", 2, Sound::COMMON_WARN, Keep::BOTH, Fill::DATA, upgDevWithCrystals},
    Message{"network_err_intro", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE, backToTitle},
    Message{"network_err_exit", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE, exitApp},
    Message{"network_err_continue",
            1,
            Sound::COMMON_WARN,
            Keep::DATA,
            Fill::NONE,
            continueAfterNetworkError,
            {},
            "network_err_exit"},
    Message{"ver_err", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE, openStore},
    Message{"ready_video_box", 2, Sound::NONE, Keep::NONE, Fill::NONE, watchVideo<VideoReward::Kind::BOX>},
    Message{"ready_video_buff", 2, Sound::NONE, Keep::NONE, Fill::NONE, watchVideo<VideoReward::Kind::BUFF>},
    Message{"ready_video_cash", 2, Sound::NONE, Keep::NONE, Fill::NONE, watchVideo<VideoReward::Kind::CASH>},
    Message{"cancel_video_item", 1, Sound::NONE, Keep::NONE, Fill::NONE, {}, {}, "cancel_video_buff"},
    Message{"sup_t_duzi",
            3,
            Sound::SOUND_WARN,
            Keep::DATA,
            Fill::NONE,
            unlockByVideo,
            offerPaidUnlock,
            {},
            "str_ads",
            "str_buy"},
    Message{"sup_t_duzi2", 2, Sound::NONE, Keep::NONE, Fill::NONE, payUnlock},
    Message{"not_ready_ads", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"quest_reward", 1, Sound::NONE, Keep::NONE, Fill::DATA},
    Message{"mail_reward", 1, Sound::SOUND_DEV_UPG, Keep::NONE, Fill::DATA},
    Message{"mail_err", 1, Sound::COMMON_WARN, Keep::NONE, Fill::DATA},
    Message{"conn_inapp", 0, Sound::NONE, Keep::NONE, Fill::NONE},
    Message{"err_inapp", 1, Sound::NONE, Keep::NONE, Fill::NONE},
    Message{"succ_inapp", 1, Sound::NONE, Keep::NONE, Fill::NONE},
    Message{"buy_duzi", 2, Sound::SOUND_WARN, Keep::DATA, Fill::LOCK_PRICE, buyDuzi},
    Message{"notice", BY_DATA2, Sound::COMMON_WARN, Keep::DATA2_WHEN_GIVEN, Fill::NOTICE, closeNotice},
    // Known to the box, opened by nothing.
    Message{"draw_eqp", 1, Sound::COMMON_WARN, Keep::DATA, Fill::DATA},
    Message{"shop_gold_energy_confirm", 2, Sound::COMMON_WARN, Keep::BOTH, Fill::PRICE_NAME},
    Message{"shop_item_confirm",
            2,
            Sound::COMMON_WARN,
            Keep::BOTH,
            Fill::PRICE_NAME,
            {},
            {},
            "shop_gold_jewel_confirm"},
    Message{"not_buy", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"shop_free_facebook", 2, Sound::COMMON_WARN, Keep::DATA, Fill::NONE},
    Message{"shop_free_tweeter", 2, Sound::COMMON_WARN, Keep::DATA, Fill::NONE},
    Message{"shop_free_youtube", 2, Sound::COMMON_WARN, Keep::DATA, Fill::NONE},
    Message{"not_ready", 1, Sound::COMMON_WARN, Keep::NONE, Fill::NONE},
    Message{"cancel_video_buff", 1, Sound::NONE, Keep::NONE, Fill::NONE},
    Message{"box_reward", 1, Sound::NONE, Keep::NONE, Fill::DATA},
};

// Titles and bodies. Bodies are HTML; {1} and {2} stand for the values named by the id's fill.
constexpr std::array TEXTS{
    Text{"warning_end_arena", "ko", "메인 가기",
         "메인 화면으로 돌아갈 경우 전투내용이 저장되지 않고, 보상을 받을 수 없습니다. 계속할까요?"},
    Text{"warning_end_arena", "ja", "メイン画面",
         "メイン画面に戻る場合、戦闘内容が保存されず、補償をもらうこともできません。続行しますか？"},
    Text{"warning_end_arena", "en", "Main screen",
         "If you return to main screen, battle progress will be not saved and you can't get reward. "
         "Continue?"},
    Text{"sell_eqp_confirm", "ko", "판매 확인", "선택한 장비를 판매할까요?"},
    Text{"sell_eqp_confirm", "ja", "販売確認", "選択した装備を販売しますか？"},
    Text{"sell_eqp_confirm", "en", "Confirm selling", "Would you sell the equipment you chose?"},
    Text{"shop_gold_jewel_confirm", "ko", "구입 확인",
         "<font color='#00F6FF'>{1} 보석</font>으로\n<font color='#FFCC00'>{2} 구입</font>할까요?"},
    Text{"shop_gold_jewel_confirm", "ja", "購入確認",
         "<font color='#00F6FF'>{1} 宝石</font>で<font color='#FFCC00'>{2}を購入</font>しますか？"},
    Text{"shop_gold_jewel_confirm", "en", "Confirm buying",
         "Would you <font color='#FFCC00'>buy the {2}</font> for <font color='#00F6FF'>{1} crystals</font>?"},
    Text{"confirm_gold", "ko", "구입 완료", "<font color='#FFCC00'>{1} 골드를 구입</font>했습니다."},
    Text{"confirm_gold", "ja", "購入完了", "<font color='#FFCC00'>{1} ゴールドを購入</font>しました。"},
    Text{"confirm_gold", "en", "Buying complete", "Bought <font color='#FFCC00'>{1} Gold</font>."},
    Text{"shop_free_google", "ko", "평가하기", "게임을 재미있게 하셨으면 지금 좋은 평점을 줘보세요~"},
    Text{"shop_free_google", "ja", "評価する", "ゲームを面白くましたら評価してください"},
    Text{"shop_free_google", "en", "Rate app", "If you enjoyed the game, please rate it."},
    Text{"err_custno_exit", "ko", "데이터 오류",
         "유저 데이터에 오류가 있습니다.\n 게임을 다시 실행해주세요."},
    Text{"err_custno_exit", "ja", "データエラー",
         "ユーザーデータエラーが発生しました。もう一度ゲームを実行してください。"},
    Text{"err_custno_exit", "en", "Data error",
         "Error has occurred in user's data. Please restart the game."},
    Text{"err_custno_save", "ko", "저장 오류",
         "계정을 이 기기에 저장하지 못했습니다.\n저장 폴더를 확인한 뒤 다시 시도해주세요. 계속하면 이번 "
         "실행에서는 플레이할 수 있지만, 다음 실행 때 계정을 찾지 못합니다."},
    Text{"err_custno_save", "ja", "保存エラー",
         "アカウントをこの端末に保存できませんでした。\n保存フォルダを確認して再試行してください。続ける"
         "と今回はプレイできますが、次回の起動時にアカウントが見つかりません。"},
    Text{"err_custno_save", "en", "Save error",
         "Your account could not be saved on this device.\nCheck the game's data folder and retry. If you "
         "continue, you can play now, but the next start will not find your account."},
    Text{"buy_eqp_not_enought_slot", "ko", "구매 오류",
         "슬롯이 부족합니다.\n<font color='#00F6FF'>{1}보석</font>으로 갑옷 슬롯 수를 5칸 확장할까요?"},
    Text{"buy_eqp_not_enought_slot", "ja", "購入エラー",
         "スロットが足りません。\n<font color='#00F6FF'>{1}宝石</font>で鎧スロット数を5つ拡張しますか？"},
    Text{"buy_eqp_not_enought_slot", "en", "Buying error",
         "Not enough slots.\nWould you expand 5 armor slots for <font color='#00F6FF'>{1} crystal</font>?"},
    Text{"ex_eqp_slot_num", "ko", "슬롯 확장",
         "<font color='#00F6FF'>{1}보석</font>으로 갑옷 슬롯 수를 5칸 확장할까요?"},
    Text{"ex_eqp_slot_num", "ja", "スロット拡張",
         "<font color='#00F6FF'>{1}宝石</font>で鎧スロット数を5つ拡張しますか？"},
    Text{"ex_eqp_slot_num", "en", "Slot expansion",
         "Would you expand 5 armor slots for <font color='#00F6FF'>{1} crystal</font>?"},
    Text{"confirm_logout", "ko", "로그 아웃",
         "로그아웃을 할까요?\n로그아웃시 장비착용등 일부 데이터가 저장이 안될 수 있습니다."},
    Text{"confirm_logout", "ja", "ログアウト",
         "ログアウトしますか？\nログアウトの際、装備着用など一部のデータが保存されない恐れがあります。"},
    Text{"confirm_logout", "en", "Log out",
         "Do you want to log out? If you log out several data such as equipment you have put on may not be "
         "saved."},
    Text{"confirm_reset1", "ko", "초기화 확인",
         "초기화를 진행할까요?\n초기화시 <font color='#ff9900'>레벨, 장비, 골드, 에너지, 무료 보석, 스테이지 "
         "등의 진행상태가 모두 초기화 및 삭제</font>됩니다."},
    Text{"confirm_reset1", "ja", "初期化確認",
         "初期化を進めますか？\n初期化の際、<font "
         "color='#ff9900'>レベル、装備、ゴールド、エネルギー、無料宝石, "
         "ステージなどの進行状態が全て初期化及び削除されます。</font>"},
    Text{"confirm_reset1", "en", "Confirm reset",
         "Would you start initialization? Every progresses such as <font color='#ff9900'>level, equipment, "
         "gold, energy, free crystals and stage will be initialized and erased</font>."},
    Text{"confirm_reset2", "ko", "초기화 확인",
         "정말 초기화를 진행할까요?\n<font color='#ff9900'>초기화한 데이터는 복구가 불가능</font>합니다."},
    Text{"confirm_reset2", "ja", "初期化確認",
         "本当に初期化しますか？\n<font color='#ff9900'>初期化されたデータは復旧できません。</font>"},
    Text{"confirm_reset2", "en", "Confirm reset",
         "Do you really want to start initialization? <font color='#ff9900'>Initialized data cannot be "
         "recovered</font>."},
    Text{"not_enough_gold_charge", "ko", "구매 오류",
         "<font color='#FFCC00'>골드가 부족</font>합니다.\n<font color='#FFCC00'>골드를 충전</font>할까요?"},
    Text{"not_enough_gold_charge", "ja", "購入エラー",
         "<font color='#FFCC00'>ゴールドが足りません。</font>\n<font "
         "color='#FFCC00'>ゴールドを購入</font>しますか？"},
    Text{"not_enough_gold_charge", "en", "Buy fail",
         "Not enough <font color='#FFCC00'>gold</font>. Do you want to charge it?"},
    Text{"not_enough_jewel_charge", "ko", "구매 오류",
         "<font color='#00F6FF'>보석이 부족</font>합니다.\n<font color='#00F6FF'>보석을 충전</font>할까요?"},
    Text{
        "not_enough_jewel_charge", "ja", "購入エラー",
        "<font color='#00F6FF'>宝石が足りません。</font>\n<font color='#00F6FF'>宝石を購入</font>しますか？"},
    Text{"not_enough_jewel_charge", "en", "Buy fail",
         "Not enough <font color='#00F6FF'>crystal</font>. Do you want to charge it?"},
    Text{"not_enough_energy_buy_jewel", "ko", "구매 오류",
         "<font color='#FF00FF'>에너지가 부족</font>합니다. <font color='#00F6FF'>{1} 보석</font>을 이용해서 "
         "구매할까요?"},
    Text{"not_enough_energy_buy_jewel", "ja", "購入エラー",
         "<font color='#FF00FF'>エネルギーが足りません。</font>. <font color='#00F6FF'>{1} "
         "宝石</font>で購入したいですか？"},
    Text{"not_enough_energy_buy_jewel", "en", "Buy fail",
         "Not enough <font color='#FF00FF'>energy</font>.  Do you want to buy <font color='#00F6FF'>{1} "
         "crystals</font>?"},
    Text{"network_err_intro", "ko", "데이터 오류",
         "데이터 동기화에 오류가 발생했습니다.\n잠시후에 다시 실행해주세요."},
    Text{"network_err_intro", "ja", "データエラー",
         "データ同期化にエラーが発生しました。しばらく後に実行してください。"},
    Text{"network_err_intro", "en", "Data error",
         "Error has occurred while synchronizing data. Restart after few minutes."},
    Text{"network_err_exit", "ko", "데이터 오류",
         "네트워크 접속이 원할하지 않습니다.\n잠시후에 다시 실행해주세요."},
    Text{"network_err_exit", "ja", "データエラー",
         "ネットワーク接続に問題が発生しました。しばらく後に実行してください。"},
    Text{"network_err_exit", "en", "Data error", "Network condition is bad. Restart after few minutes."},
    Text{"ver_err", "ko", "알림", "새로운 버전으로 업데이트가 필요합니다.\n\"확인\"을 눌러서 확인해보세요."},
    Text{"ver_err", "ja", "更新",
         "新しいバージョンのためのアップデートが必要です。「確認」を押して確認してください。"},
    Text{"ver_err", "en", "Check", "You need to update to new version. Press ‘OK’ to find out."},
    Text{"ready_video_box", "ko", "무료 상자",
         "짧은 광고를 끝까지 보면 <font color='#ff9900'>상자</font>를 무료로 더 열 수 있습니다.\n지금 광고를 "
         "볼까요?"},
    Text{"ready_video_box", "ja", "無料ボックス",
         "短い広告を最後まで見ると、<font "
         "color='#ff9900'>ボックス</font>を無料でもっと開けることができます。今の広告を見ますか？"},
    Text{"ready_video_box", "en", "Free Supply Chest",
         "You can open more <font color='#ff9900'>Supply Chest</font> for free, after watching short ad. Do "
         "you want to watch it now?"},
    Text{"ready_video_buff", "ko", "무료 버프",
         "짧은 광고를 끝까지 보면 <font color='#ff9900'>무료 버프</font>를 랜덤하게 얻을 수 있습니다.\n지금 "
         "광고를 볼까요?"},
    Text{"ready_video_buff", "ja", "無料バフ",
         "短い広告を最後まで見ると、<font "
         "color='#ff9900'>無料バフ</font>を獲得することができます。今の広告を見ますか？"},
    Text{"ready_video_buff", "en", "Free Buff",
         "If you watch short ad, you can randomly obtain <font color='#ff9900'>free buff</font>. Do you want "
         "to watch the ad now?"},
    Text{"ready_video_cash", "ko", "무료 보석",
         "짧은 광고를 끝까지 보면 <font color='#ff9900'>1~10 무료 보석</font>을 랜덤하게 얻을 수 "
         "있습니다.\n지금 광고를 볼까요?"},
    Text{"ready_video_cash", "ja", "無料宝石",
         "短い広告を最後まで見ると、<font "
         "color='#ff9900'>1~10無料宝石</font>を獲得することができます。今の広告を見ますか？"},
    Text{"ready_video_cash", "en", "Free crystals",
         "If you watch short ad, you can randomly obtain <font color='#ff9900'>1~10 free crystals</font>. Do "
         "you want to watch the ad now?"},
    Text{"sup_t_duzi", "ko", "즉시 사용",
         "동영상 광고를 1회 보거나, <font color='#00F6FF'>10 보석</font>을 사용 후 즉시 사용할 수 있습니다."},
    Text{"sup_t_duzi", "ja", "すぐに使用",
         "動画広告を1回表示したり、<font "
         "color='#00F6FF'>10の宝石</font>を使用した後すぐに使用することができます。"},
    Text{"sup_t_duzi", "en", "Unlock",
         "You can display video ads once or use them immediately after using <font color='#00F6FF'>10 "
         "crystals</font>."},
    Text{"sup_t_duzi2", "ko", "즉시 사용", "<font color='#00F6FF'>10 보석</font>을 지금 사용할까요?"},
    Text{"sup_t_duzi2", "ja", "すぐに使用", "<font color='#00F6FF'>10宝石</font>を現在使用しますか？"},
    Text{"sup_t_duzi2", "en", "Unlock", "Do you want to use <font color='#00F6FF'>10 crystals</font> now?"},
    Text{"quest_reward", "ko", "퀘스트 보상 획득!", "{1}"},
    Text{"quest_reward", "ja", "クエスト報酬", "{1}"},
    Text{"quest_reward", "en", "Quest Rewards", "{1}"},
    Text{"mail_reward", "ko", "메일 보상 획득!", "{1}"},
    Text{"mail_reward", "ja", "メール補償獲得", "{1}"},
    Text{"mail_reward", "en", "Mail Rewards", "{1}"},
    Text{"mail_err", "ko", "오류", "메일 받기에 오류가 발생했습니다."},
    Text{"mail_err", "ja", "メールを受信でエラーが発生しました。", "{1}"},
    Text{"mail_err", "en", "There was an error in receiving your mail.", "{1}"},
    Text{"buy_duzi", "ko", "잠김 해제",
         "<font color='#00F6FF'>{1} 보석</font>으로 잠금을 즉시 해제할 수 있습니다. 지금 해제할까요?"},
    Text{
        "buy_duzi", "ja", "ロック解除",
        "<font color='#00F6FF'>{1}宝石</font>としてのロックを解除することができます。今オフにしたいですか？"},
    Text{"buy_duzi", "en", "Unlock",
         "You can unlock with <font color='#00F6FF'>{1} crystals</font>. Do you want to turn it off now?"},
    Text{"notice", "ko", "공지 사항", "{1}"},
    Text{"notice", "ja", "お知らせ", "{1}"},
    Text{"notice", "en", "Notice", "{1}"},
    Text{"search_fail", "ko", "검색 실패", "대전 상대를 찾지 못했습니다.\n잠시후에 다시 시도해주세요."},
    Text{"search_fail", "ja", "検索失敗",
         "対戦相手が見つかりませんでした。しばらく後にもう一度お試しください。"},
    Text{"search_fail", "en", "Failed to find", "Failed to find battle opponent. Please try it later."},
    Text{"not_enough_mat", "ko", "강화 오류", "재료로 사용할 장비를 선택해주세요."},
    Text{"not_enough_mat", "ja", "強化エラー", "素材にする装備を選択してください。"},
    Text{"not_enough_mat", "en", "Enhancement Error", "Select ingredient equipment."},
    Text{"max_level", "ko", "", "이미 최고 레벨에 도달했습니다."},
    Text{"max_level", "ja", "", "すでに最大レベルに達しています。"},
    Text{"max_level", "en", "", "Already reached maximum level."},
    Text{"max_slot_num", "ko", "구매 오류", "이미 최대 슬롯 수에 도달했습니다."},
    Text{"max_slot_num", "ja", "購入エラー", "すでに最大スロット数に達しています。"},
    Text{"max_slot_num", "en", "Buying error", "Already reached maximum slots."},
    Text{"buy_max_slot", "ko", "구매 오류", "슬롯이 부족합니다.\n슬롯을 정리해주세요."},
    Text{"buy_max_slot", "ja", "購入エラー", "スロットが足りません。スロットを整理してください。"},
    Text{"buy_max_slot", "en", "Buying error", "Not enough slots. Please clean up slots."},
    Text{"ex_slot_comp", "ko", "확장 완료", "슬롯이 확장되었습니다."},
    Text{"ex_slot_comp", "ja", "拡張完了", "スロットが拡張されました。"},
    Text{"ex_slot_comp", "en", "Expansion completed", "Slot has expanded."},
    Text{"not_enough_gold", "ko", "구매 오류", "<font color='#FFCC00'>골드가 부족</font>합니다."},
    Text{"not_enough_gold", "ja", "購入エラー", "<font color='#FFCC00'>ゴールドが足りません。</font>"},
    Text{"not_enough_gold", "en", "Buy fail", "Not enough <font color='#FFCC00'>gold</font>."},
    Text{"not_enough_jewel", "ko", "구매 오류", "<font color='#00F6FF'>보석이 부족</font>합니다."},
    Text{"not_enough_jewel", "ja", "購入エラー", "<font color='#00F6FF'>宝石が足りません。</font>"},
    Text{"not_enough_jewel", "en", "Buy fail", "Not enough <font color='#00F6FF'>crystal</font>."},
    Text{"not_enough_energy", "ko", "구매 오류", "<font color='#FF00FF'>에너지가 부족</font>합니다."},
    Text{"not_enough_energy", "ja", "購入エラー", "<font color='#FF00FF'>エネルギーが足りません。</font>"},
    Text{"not_enough_energy", "en", "Buy fail", "Not enough <font color='#FF00FF'>energy</font>."},
    Text{"not_ready_ads", "ko", "", "지금은 이용할 수 없습니다."},
    Text{"not_ready_ads", "ja", "", "現在はご利用いただけません。"},
    Text{"not_ready_ads", "en", "", "Not available right now."},
    Text{"conn_inapp", "ko", "", "구매 진행 중입니다. 잠시만 기다려주세요."},
    Text{"conn_inapp", "ja", "", "購入処理中です。しばらくお待ちください。"},
    Text{"conn_inapp", "en", "", "Is being purchased. Please wait."},
    Text{"err_inapp", "ko", "구매 오류", "구매 중에 오류가 발생했습니다."},
    Text{"err_inapp", "ja", "購入エラー", "購入中にエラーが発生しました。"},
    Text{"err_inapp", "en", "Purchase error", "An error has occurred during purchase."},
    Text{"succ_inapp", "ko", "구매 성공", "구매에 성공했습니다!"},
    Text{"succ_inapp", "ja", "購入成功", "購入に成功しました！"},
    Text{"succ_inapp", "en", "Success", "Purchase a success!"},
    // Ids the box knows that nothing opens. Those written only in Korean and English show
    // the English row in Japanese.
    Text{"draw_eqp", "ko", "구매 완료", "(임시팝업)구매 완료. code={1}"},
    Text{"draw_eqp", "ja", "구매 완료", "(임시팝업)구매 완료. code={1}"},
    Text{"draw_eqp", "en", "구매 완료", "(임시팝업)구매 완료. code={1}"},
    Text{"shop_gold_energy_confirm", "ko", "구입 확인",
         "<font color='#FF00FF'>{1} 에너지</font>로\n<font color='#FFCC00'>{2} 구입</font>할까요?"},
    Text{"shop_gold_energy_confirm", "en", "Confirm buying",
         "Would you <font color='#FFCC00'>buy the {2}</font> for <font color='#FF00FF'>{1} energys</font>?"},
    Text{"not_buy", "ko", "구입 불가", "더이상 구입할 수 없습니다."},
    Text{"not_buy", "en", "Unable to buy", "Cannot buy anymore."},
    Text{"shop_free_facebook", "ko", "무료 보석", "페이스북."},
    Text{"shop_free_facebook", "en", "Free crystal", "페이스북."},
    Text{"shop_free_tweeter", "ko", "무료 보석", "트위터."},
    Text{"shop_free_tweeter", "en", "Free crystal", "트위터."},
    Text{"shop_free_youtube", "ko", "무료 보석", "유튜브."},
    Text{"shop_free_youtube", "en", "Free crystal", "유튜브."},
    Text{"not_ready", "ko", "", "준비중입니다."},
    Text{"not_ready", "en", "", "Not ready."},
    Text{"cancel_video_buff", "ko", "무료 아이템", "동영상을 끝까지 보셔야만 아이템을 얻을 수 있습니다."},
    Text{"cancel_video_buff", "ja", "無料アイテム", "映像を最後まで見ないとアイテムを得ることができません。"},
    Text{"cancel_video_buff", "en", "Free item", "You must watch the ad until the end to get the item."},
    Text{"box_reward", "ko", "보상 획득!", "{1}"},
    Text{"box_reward", "ja", "補償獲得", "{1}"},
    Text{"box_reward", "en", "Rewards", "{1}"},
};

// The body of "buy_eqp_confirm": the free coupon, or the price by its currency letter.
struct BuyEqpBody {
    // One of the three results of `textLang`, compared as a whole.
    std::string_view lang;
    // Has no placeholder in any of the three rows, so the price that `fill` is given leaves no
    // trace when a coupon pays.
    std::string_view coupon;
    std::string_view gold;
    std::string_view jewel;
    // Also the text for a currency letter that is neither "g" nor "j", so a new currency needs a
    // field and a test of its own in `composeBuyEqp`.
    std::string_view energy;
};
// English must stay the last row: `composeBuyEqp` starts from the last one and moves away from it
// only when another language matches.
constexpr std::array BUY_EQP_BODY{
    BuyEqpBody{"ko", "<font color='#FF6600'>무료 구매 쿠폰</font>으로\n장비를 구매할까요?",
               "<font color='#FFCC00'>{1} 골드</font>로\n장비를 구매할까요?",
               "<font color='#00F6FF'>{1} 보석</font>으로\n장비를 구매할까요?",
               "<font color='#FF00FF'>{1} 에너지</font>로\n장비를 구매할까요?"},
    BuyEqpBody{"ja", "<font color='#FF6600'>無料購入クーポン</font>で装備を購入しますか？",
               "<font color='#FFCC00'>{1} ゴールド</font>で装備を購入しますか？",
               "<font color='#00F6FF'>{1} 宝石</font>で装備を購入しますか？",
               "<font color='#FF00FF'>{1} エネルギー</font>で装備を購入しますか？"},
    BuyEqpBody{"en", "Would you buy equipment with <font color='#FF6600'>free coupon</font>?",
               "Would you buy the equipment for <font color='#FFCC00'>{1} golds</font>?",
               "Would you buy the equipment for <font color='#00F6FF'>{1} crystals</font>?",
               "Would you buy the equipment for <font color='#FF00FF'>{1} energys</font>?"},
};

// One pass, so a value that itself contains "{1}" or "{2}" is shown as it is.
std::string fill(std::string_view pattern, const std::string& first, const std::string& second) {
    // Works byte by byte on UTF-8 text, which is sound because the bytes of a Korean or Japanese
    // character are never equal to a brace or a digit. With "{1} Gold" and "500" the result is
    // "500 Gold".
    std::string out;
    // Enough room as long as each placeholder stands at most once in the pattern. A repeated one
    // still works; the string then just grows.
    out.reserve(pattern.size() + first.size() + second.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The length test comes before the look ahead and keeps it inside the pattern. For "{1}"
        // the size is 3 and 0 + 2 is below it, so it is replaced; a cut-off "{1" at the end is
        // copied as it stands, and so is "{3}".
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            out += pattern[i + 1] == '1' ? first : second;
            // Skips the digit, and the loop's own step then passes the closing brace, so the three
            // characters of a placeholder count as one.
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Turns Windows line ends into the plain "\n" that the texts here use: "a\r\nb" becomes "a\nb".
// The text is taken by value, so the caller's string is left alone.
std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// The x5 draws never use a coupon.
bool couponOffered(std::string_view buyType) {
    const DataMgr& data = DataMgr::getInstance();
    // Each buy type looks only at its own coupon count, and the names must match in full, so a
    // type not listed here always shows the price. Coupons affect the text alone: `buyEqp` sends
    // the same request either way.
    return (buyType == "eqp_g" && data.free_ge() > 0) || (buyType == "eqp_e" && data.free_ee() > 0) ||
           (buyType == "eqp_j" && data.free_je() > 0);
}

// Fills title and body of "buy_eqp_confirm", which has no row in `TEXTS`. The first value is an
// index into the draw tables, the second the buy type that may have a coupon.
void composeBuyEqp(PopMsgCatalog::Shown& shown, std::string_view lang, const PopMsgValue& data,
                   const PopMsgValue& data2) {
    long long index = data.integer();
    // The size is cast to a signed type so that the index is compared as a signed number. A value
    // that is no number or lies outside the table gives an empty title and body; the button count
    // set by `compose` stays.
    if (!data.isNumber() || index < 0 || index >= static_cast<long long>(InGameConst::DRAW_PRICE.size())) {
        shown.title.clear();
        shown.body.clear();
        return;
    }
    // The one index serves the price table and the three name tables, so these must have the same
    // length and order. Only the length of the price table is tested.
    auto at = static_cast<std::size_t>(index);
    shown.title = lang == "ko"   ? InGameConst::DRAW_EQP_NAME[at]
                  : lang == "ja" ? InGameConst::DRAW_EQP_NAME_J[at]
                                 : InGameConst::DRAW_EQP_NAME_E[at];
    // The array has static lifetime, so keeping a pointer to a row is fine. The language has been
    // through `textLang`, so the loop finds at most one match.
    const BuyEqpBody* bodies = &BUY_EQP_BODY.back();
    for (const auto& row : BUY_EQP_BODY)
        if (row.lang == lang) bodies = &row;
    const auto& price = InGameConst::DRAW_PRICE[at];
    // A coupon goes before the currency. With the type "eqp_g" and one free draw left, the coupon
    // text is chosen even if the row costs gold; with none left, the letter in the price row
    // decides.
    std::string_view pattern = couponOffered(data2.text()) ? bodies->coupon
                               : price.currency == "g"     ? bodies->gold
                               : price.currency == "j"     ? bodies->jewel
                                                           : bodies->energy;
    shown.body = fill(pattern, std::to_string(price.price), "");
}

}  // namespace

// Matches exact codes only, so "ko-KR" gives "en" like any unknown language. The result always
// refers to a literal, so it stays valid after the string that was passed in is gone.
std::string_view PopMsgCatalog::textLang(std::string_view lang) {
    if (lang == "ko") return "ko";
    if (lang == "ja") return "ja";
    return "en";
}

// The span refers to a table with static lifetime, so callers may hold on to it and to pointers
// into it.
std::span<const PopMsgCatalog::Message> PopMsgCatalog::messages() {
    return MESSAGES;
}

std::span<const PopMsgCatalog::Text> PopMsgCatalog::texts() {
    return TEXTS;
}

// A plain search from the top, where the first row with the id wins; ids must therefore be unique,
// as a second row would not be reached. An unknown id gives null, which the caller has to test.
const PopMsgCatalog::Message* PopMsgCatalog::find(std::string_view id) {
    for (const auto& message : MESSAGES)
        if (message.id == id) return &message;
    return nullptr;
}

const PopMsgCatalog::Text* PopMsgCatalog::findText(std::string_view id, std::string_view lang) {
    const Message* message = find(id);
    // Lets a message borrow the texts of another: "cancel_video_item" is looked up as
    // "cancel_video_buff". The step is taken once, so the row named must have texts itself. An id
    // with no message row is searched for as it is.
    if (message && !message->textsOf.empty()) id = message->textsOf;
    lang = textLang(lang);
    const Text* english = nullptr;
    for (const auto& text : TEXTS) {
        if (text.id != id) continue;
        if (text.lang == lang) return &text;
        // Remembered and not returned at once, because the row in the wanted language may still
        // follow further down the table.
        if (text.lang == "en") english = &text;
    }
    // Only Japanese falls back to English: "not_buy" has no "ja" row and shows the English one. A
    // missing Korean row gives null even where an English one exists, so a new id needs at least
    // "ko" and "en".
    return lang == "ja" ? english : nullptr;
}

// Changes nothing in the box and runs no answer; it returns what should be shown. The data is read
// in the form the row's fill expects, so the row must be the one for the id being opened.
PopMsgCatalog::Shown PopMsgCatalog::compose(const Message& message, std::string_view lang,
                                            const PopMsgValue& data, const PopMsgValue& data2) {
    Shown shown;
    // For a notice, a null second value means there is nothing to choose, so one button is enough;
    // any other value, even an empty one, brings up two.
    shown.buttons = message.buttons == BUTTONS_BY_DATA2 ? (data2.isNull() ? 1 : 2) : message.buttons;
    lang = textLang(lang);
    // Handled apart because its title and body depend on the draw and the coupons, while the
    // general path expects one fixed pair of texts for each id and language.
    if (message.fill == Fill::BUY_EQP) {
        composeBuyEqp(shown, lang, data, data2);
        return shown;
    }
    std::string first;
    std::string second;
    // Each fill is listed and there is no default, so a compiler that warns about unhandled enum
    // values will point here when a new one is added.
    switch (message.fill) {
        case Fill::DATA:
            // In "not_enough_energy_buy_jewel" this is the price that `upgDevWithCrystals` later
            // asks for, so the player agrees to the same number that is sent.
            first = data.text();
            break;
        case Fill::PRICE_NAME:
            // The placeholders go by meaning, not by place in the sentence: {1} is the price and
            // {2} the name. English has the name first and Korean the price, yet both take the
            // same list.
            first = data.at(0).text();
            second = data.at(1).text();
            break;
        case Fill::SLOT_PRICE:
            first = std::to_string(InGameConst::SLOT_EQP_EX_PRICE);
            break;
        case Fill::LOCK_PRICE:
            // Without a dinobot the price stays blank in the sentence. The message still opens,
            // and its OK then only closes the box.
            if (auto duzi = data.duzi()) first = std::to_string(duzi->lockBuyPrice());
            break;
        case Fill::NOTICE:
            // The notice is the server's text and the body is markup: it must never open a tag.
            first = markup::escape(withoutCarriageReturns(data.text()));
            break;
        case Fill::NONE:
        case Fill::BUY_EQP:
            break;
    }
    // With no text found, title and body stay empty but the button count is already set, so the
    // message can still be closed.
    if (const Text* text = findText(message.id, lang)) {
        shown.title = fill(text->title, first, second);
        shown.body = fill(text->body, first, second);
    }
    return shown;
}
