/*
 * Stamps two text lines into a small texture and displays only the image of it. The text fields
 * are not children; they share one glow filter and serve as sources for the drawing. `init` may
 * run again for another record until `destroy` releases the texture, after which it returns at
 * once.
 */
#include "ui/ReadyDuziStatus.hpp"

#include "Assets.hpp"
#include "gameManager/DuziMgr.hpp"
#include "util/Lang.hpp"

namespace {

std::string captionFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

platform::TextFieldPtr makeLine(double y, double height, int size) {
    auto line = std::make_shared<platform::TextField>(
        ReadyDuziStatus::TEXTURE_WIDTH, height, "", captionFont(), size, ReadyDuziStatus::TEXT_COLOR, false);
    // The line is as wide as the texture, so a long name is shrunk instead of running past the
    // picture's edge.
    line->setAutoScale(true);
    line->setY(y);
    return line;
}

}  // namespace

ReadyDuziStatus::ReadyDuziStatus() {
    mTexture = platform::RenderTexture::create(TEXTURE_WIDTH, TEXTURE_HEIGHT);
    mImage = std::make_shared<platform::Image>(mTexture);
    mImage->setPosition(IMAGE_X, IMAGE_Y);
    mImage->setTouchable(false);
    addChild(mImage);
    mGlow = std::make_shared<platform::GlowFilter>(GLOW_COLOR, 1, 10, 10, 2.7);
    mNameTxt = makeLine(0, NAME_HEIGHT, NAME_SIZE);
    mPowerTxt = makeLine(POWER_Y, POWER_HEIGHT, POWER_SIZE);
    mNameTxt->setFilter(mGlow);
    mPowerTxt->setFilter(mGlow);
    setTouchable(false);
}

std::string ReadyDuziStatus::powerPrefix() {
    if (Lang::isKorean()) return "전투력 : ";
    if (Lang::isJapanese()) return "戦闘力 : ";
    return "Battle power : ";
}

void ReadyDuziStatus::init(const std::shared_ptr<const ArenaDuziData>& record) {
    if (!mTexture) return;
    // Cleared ahead of the null check, so a missing record also wipes the old caption.
    mTexture->clear();
    if (!record) {
        mNameTxt->setText("");
        mPowerTxt->setText("");
        return;
    }
    mNameTxt->setText("Lv." + std::to_string(record->duziLv()) + " " +
                      DuziMgr::getDuziName(record->duziCode()));
    mPowerTxt->setText(powerPrefix() +
                       std::to_string(DuziMgr::getArenaDuziPowerNum(record->duziAtt(), record->duziDef(),
                                                                    record->duziSta(), record->duziCode())));
    mTexture->draw(*mNameTxt);
    mTexture->draw(*mPowerTxt);
}

// The null texture marks the object as destroyed and makes a second call return at once. The
// filters come off before the fields are disposed, and the image leaves the display before its
// texture goes, so nothing on show still uses a disposed texture.
void ReadyDuziStatus::destroy() {
    if (!mTexture) return;
    mNameTxt->setFilter(nullptr);
    mPowerTxt->setFilter(nullptr);
    mGlow.reset();
    mNameTxt->dispose();
    mPowerTxt->dispose();
    mImage->removeFromParent(true);
    mTexture->dispose();
    mTexture.reset();
}
