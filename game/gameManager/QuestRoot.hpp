#pragma once

#include <string>
#include <vector>

/// What the quest engine asks of the screens around it: the root's top message bar, the
/// base screen's quest mark, the message box and the sound. The root implements it and
/// hands itself to the engine with the game-info reply.
class QuestRoot {
  public:
    virtual ~QuestRoot() = default;

    /// `showCustomPopup` of the root, here always "topMsg" with [`DESC_QUEST`, text].
    virtual void showCustomPopup(const std::string& key, const std::vector<std::string>& message) = 0;
    /// `updateQuestNewMark` of the base screen ("game"); the screen ignores it while torn down.
    virtual void updateQuestNewMark() = 0;
    /// `init` of the message box with a message id ("buy_max_slot").
    virtual void showMessage(const std::string& id) = 0;
    /// `playSound` of the sound manager with an effect id ("SOUND_DEV_UPG").
    virtual void playSound(const std::string& id) = 0;
};
