/*
 * Decides whether stored values reach a quest's threshold. The threshold comes from
 * QuestCatalogue, and the type then selects which account, dinobot or record value is compared
 * with it.
 */
#include "server/quest/QuestMission.hpp"

#include "server/quest/QuestCatalogue.hpp"
#include "server/store/AccountRow.hpp"
#include "server/store/RecordStore.hpp"

namespace server {

std::int64_t QuestMission::expForLevel(int level) {
    // The level curve: level n + 1 begins at 100 n + 10 (n - 1) n (n + 1) / 3.
    const std::int64_t n = level < 1 ? 0 : (level > 60 ? 59 : level - 1);
    // Three consecutive integers always multiply to a multiple of 3, so the division is exact as
    // long as it comes last.
    return 100 * n + 10 * (n - 1) * n * (n + 1) / 3;
}

std::optional<bool> QuestMission::metOnServer(int type, int index, const AccountRow& account,
                                              const DinobotRow& dinobot, const DinobotRecord& record) {
    const auto mission = QuestCatalogue::mission(type, index);
    // No answer differs from false: false means the mission is judged and not met.
    if (!mission) return std::nullopt;
    const int m = *mission;
    using C = QuestCatalogue;
    switch (type) {
        case C::UPG_EQP:
            return account.maxUpg >= m;
        case C::SLOT_EQP:
            return account.slotEqp >= m;
        case C::DUZI_LV:
            return dinobot.exp >= expForLevel(m);
        case C::ATT_UP:
            return dinobot.attackLv >= m;
        case C::DEF_UP:
            return dinobot.defenceLv >= m;
        case C::STA_UP:
            return dinobot.hpLv >= m;
        case C::SKL_UP:
            return dinobot.skillLv >= m;
        case C::STAGE:
            // A position past the end of the string counts as not cleared.
            return static_cast<std::size_t>(m) < dinobot.stage.size() &&
                   dinobot.stage[static_cast<std::size_t>(m)] == '1';
        case C::TIER:
            return record.bestTier >= m;
        case C::WIN:
            return record.wins >= m;
        case C::WINNING:
            return record.bestStreak >= m;
        case C::UPG_EQP_D:
        case C::UPG_EQP_C:
        case C::UPG_EQP_B:
        case C::UPG_EQP_A:
        case C::UPG_EQP_S:
            // Relies on the five grade ids being consecutive from D: UPG_EQP_B is 9 - 7 = index 2.
            return record.bestArmourLv[static_cast<std::size_t>(type - C::UPG_EQP_D)] >= m;
        default:
            return std::nullopt;
    }
}

}  // namespace server
