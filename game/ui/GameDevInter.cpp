#include "ui/GameDevInter.hpp"

#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"

namespace {
constexpr std::array<int, GameDevInter::ROW_COUNT> LAB_ROW_SIZE = {4, 2, 2};
}

GameDevInter::GameDevInter(InGame& inGame) : mInGame(inGame) {
    setVisible(false);
}

void GameDevInter::readLevels() {
    const DataMgr& data = DataMgr::getInstance();
    if (const auto record = DuziMgr::getInstance().getMyDuziData())
        for (int i = 0; i < LAB_ROW_SIZE[ROW_DUZI]; ++i)
            mLevels[ROW_DUZI][static_cast<std::size_t>(i)] = record->getDuziUpLv(i);
    for (int i = 0; i < LAB_ROW_SIZE[ROW_SKILL]; ++i)
        mLevels[ROW_SKILL][static_cast<std::size_t>(i)] = data.getSkillLv(i);
    for (int i = 0; i < LAB_ROW_SIZE[ROW_POWER]; ++i)
        mLevels[ROW_POWER][static_cast<std::size_t>(i)] = data.getPowerLv(i);
}

void GameDevInter::init() {
    mShown = true;
    readLevels();
    setVisible(true);
}

void GameDevInter::hide(bool) {
    mShown = false;
    setVisible(false);
}

void GameDevInter::destroy() {
    hide(false);
    removeChildren(0, -1, true);
}

void GameDevInter::setLevel(Row row, int index, int level) {
    if (row < 0 || row >= ROW_COUNT || index < 0 || index >= LAB_ROW_SIZE[row]) return;
    mLevels[row][static_cast<std::size_t>(index)] = level;
}

int GameDevInter::cardLevel(Row row, int index) const {
    if (row < 0 || row >= ROW_COUNT || index < 0 || index >= LAB_ROW_SIZE[row]) return -1;
    return mLevels[row][static_cast<std::size_t>(index)];
}

void GameDevInter::afterUpgDuzi(int index, int level) {
    setLevel(ROW_DUZI, index, level);
}

void GameDevInter::afterUpgSkill(int index, int level) {
    setLevel(ROW_SKILL, index, level);
}

void GameDevInter::afterUpgPower(int index, int level) {
    setLevel(ROW_POWER, index, level);
}
