#include "ui/PopImgNotice.hpp"

#include "manager/SoundMgr.hpp"

PopImgNotice::PopImgNotice(Game& game, platform::TexturePtr closeButton, std::string openSound,
                           std::string closeSound)
    : mGame(game),
      mCloseButton(std::move(closeButton)),
      mOpenSound(std::move(openSound)),
      mCloseSound(std::move(closeSound)) {
    setVisible(false);
}

void PopImgNotice::initData(const std::string& file, const std::string& link) {
    mPending.emplace_back(file, link);
}

void PopImgNotice::init() {
    if (mPending.empty()) return;
    mCurrent = std::move(mPending.front());
    mPending.pop_front();
    setVisible(true);
    if (!mOpenSound.empty()) SoundMgr::getInstance().playSound(mOpenSound);
}
