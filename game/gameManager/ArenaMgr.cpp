#include "gameManager/ArenaMgr.hpp"

#include "gameManager/DuziMgr.hpp"

void ArenaMgr::initArena(std::string_view type) {
    bType_ = std::string(type);
    if (!winninNum_) winninNum_ = 0;
}

void ArenaMgr::resetWinning() {
    if (winninNum_) winninNum_ = 0;
}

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
    const int column = stageColumn(bg.empty() ? std::string_view(bgType_) : bg);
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
