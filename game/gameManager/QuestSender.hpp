#pragma once

#include <string>

/// The three quest requests the quest engine hands to the game-server client, which
/// implements this. Every call is a post that returns at once; the client builds the
/// request fields itself from the engine and the account state at the moment of the call.
class QuestSender {
  public:
    virtual ~QuestSender() = default;

    /// "update_quest": `dcode` of the main dinobot and `quest_data` = `getSaveObj` of the
    /// quest engine. Each post carries every string, so a later post supersedes an earlier one.
    virtual void updateQuestState() = 0;

    /// "update_day_quest": `qtype` "dayStage", "dayArena" or "dayDraw" and `qdata` (always
    /// `QUEST_CLEAR`, 1). Fire and forget: no reply is read, no message ever opens, and the
    /// call must not leave the busy mark up on any path (a sender that shows it hides it
    /// itself, whatever the transport does), since the callers around it hide it only on
    /// the paths they know of.
    virtual void updateDayQuestState(const std::string& qtype, int qdata) = 0;

    /// "quest_reward": `dcode` of the main dinobot, `qtype` = type, `qidx` = index and
    /// `qstr` = `getSaveTempStr(type, index)` of the quest engine. The reply, when granted,
    /// stores the totals and calls `afterGetReward(qtype, qidx)` of the engine.
    virtual void getQuestReward(int type, int index) = 0;
};
