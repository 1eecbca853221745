/*
 * Completes the shared selection screen for choosing the main dinobot. It opens on the stored
 * choice, an icon tap moves the selection, and OK either opens the purchase popup or sends the
 * selected index to the server. OK itself does not leave the screen: that waits for `afterAni`,
 * which stops input before it schedules the navigation event.
 */
#include "screens/InSelect.hpp"

#include <algorithm>

#include "Game.hpp"
#include "custom/InGameConst.hpp"
#include "events/NavigationEvent.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Tween.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"
#include "util/Markup.hpp"

InSelect::InSelect(Game& game) : DuziSelectScreen(game) {}

std::string InSelect::titleFrame() const {
    return Lang::isKorean() ? "selectTitle0000" : Lang::isJapanese() ? "selectTitle0002" : "selectTitle0001";
}

void InSelect::showExtras() {
    // The stored index is forced into the slot range: -1 becomes 0, and SLOT_COUNT or more becomes
    // the last slot, so an existing slot is selected.
    selectDuzi(std::clamp(DataMgr::getInstance().getUserDuzi(), 0, SLOT_COUNT - 1));
}

std::string InSelect::thirdLine(int index, const ArenaDuziData& record) const {
    const std::string lang = Lang::code();
    const char* difficulty = lang == "ko"   ? "스테이지 난이도:"
                             : lang == "ja" ? "ステージ難易度:"
                                            : "Stage difficulty:";
    const char* clear = lang == "ko" ? " 클리어:" : lang == "ja" ? " クリア:" : " clear:";
    return "<br>" + markup::coloured(difficulty, COLOR_STAGE) + " " +
           markup::escape(DuziMgr::getDuziDifficult(record.duziCode())) +
           markup::coloured(clear, COLOR_STAGE) + " " +
           std::to_string(DataMgr::getInstance().getStageClearPer(index)) + "%";
}

void InSelect::iconTouched(int index) {
    selectDuzi(index);
}

void InSelect::okPressed(const std::shared_ptr<ArenaDuziData>& record) {
    // Returning here keeps a locked dinobot's index from reaching `saveChar`.
    if (record->lockFlag()) {
        PopMsg::getInstance().init("buy_duzi", record);
        return;
    }
    ConnectMgr::getInstance().saveChar(mSelectedIdx);
}

void InSelect::afterAni() {
    // Counted before the drawn check, so ignored answers are included.
    ++mAfterAniCount;
    if (!isDrawn()) return;
    disarmInput();
    // A slot may have no actor; the sound and the departure still follow.
    if (const auto& actor = duziAnis()[static_cast<size_t>(mSelectedIdx)]) actor->ani(AniMgr::ANI_SELECT);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CHAR_SELECTED);
    platform::Tween::delayedCall(
        LEAVE_DELAY,
        [this] {
            NavigationEvent event = NavigationEvent::changeScreen("selectToGame");
            dispatchEvent(event);
        },
        this);
}
