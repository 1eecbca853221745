#pragma once

#include <memory>
#include <string>

#include "gameManager/ArenaDuziData.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/RenderTexture.hpp"

/// The caption under a dinobot on the pre-battle screen and in the ranking popup: "Lv." with the
/// level and name over the battle power, two glowing lines stamped once per `init` into one
/// picture (nothing is filtered per frame). The caption is centred on its x; its picture begins
/// 30 px above its y. Any record will do: an own dinobot, the computer's, another player's.
class ReadyDuziStatus : public platform::Sprite {
  public:
    static constexpr int TEXTURE_WIDTH = 190;
    static constexpr int TEXTURE_HEIGHT = 50;
    static constexpr double IMAGE_X = -95;
    static constexpr double IMAGE_Y = -30;
    static constexpr double NAME_HEIGHT = 24;
    static constexpr int NAME_SIZE = 18;
    static constexpr double POWER_Y = 28;
    static constexpr double POWER_HEIGHT = 20;
    static constexpr int POWER_SIZE = 14;
    static constexpr std::uint32_t TEXT_COLOR = 0x00FFFC;
    static constexpr std::uint32_t GLOW_COLOR = 0x006BC4;

    ReadyDuziStatus();

    /// Replaces the whole picture with the lines of that record; none leaves it empty.
    void init(const std::shared_ptr<const ArenaDuziData>& record);
    void destroy();

    /// The lines as last drawn.
    const std::string& nameText() const { return mNameTxt->text(); }
    const std::string& powerText() const { return mPowerTxt->text(); }
    /// The language's prefix of the power line ("Battle power : ").
    static std::string powerPrefix();
    const platform::RenderTexturePtr& texture() const { return mTexture; }
    bool destroyed() const { return mTexture == nullptr; }

  private:
    platform::RenderTexturePtr mTexture;
    platform::ImagePtr mImage;
    platform::TextFieldPtr mNameTxt;
    platform::TextFieldPtr mPowerTxt;
    std::shared_ptr<platform::GlowFilter> mGlow;
};

using ReadyDuziStatusPtr = std::shared_ptr<ReadyDuziStatus>;
