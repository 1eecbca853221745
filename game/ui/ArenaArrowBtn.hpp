#pragma once

#include <memory>
#include <string>

#include "platform/display/Button.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/text/TextField.hpp"

/// The pre-battle screen's action button: the arrow skin from the arena atlas, its pivot at its
/// centre, a glowing caption and a smaller yellow line under it. Both lines shrink their text
/// to fit. It plays no sound of its own.
class ArenaArrowBtn : public platform::Button {
  public:
    static constexpr double CAPTION_WIDTH = 140;
    static constexpr double CAPTION_HEIGHT = 30;
    static constexpr int CAPTION_SIZE = 20;
    static constexpr std::uint32_t CAPTION_COLOR = 0x00FFFC;
    static constexpr std::uint32_t GLOW_COLOR = 0x0582BE;
    static constexpr double LOW_WIDTH = 130;
    static constexpr double LOW_HEIGHT = 20;
    static constexpr int LOW_SIZE = 12;
    static constexpr std::uint32_t LOW_COLOR = 0xFFCC00;
    /// The lower line's centre lies this far below the button's.
    static constexpr double LOW_DROP = 16;

    /// The text goes into both lines.
    explicit ArenaArrowBtn(const std::string& text = "");

    void setStr(const std::string& text);
    void setLowTxt(const std::string& text);
    /// Drops the caption's glow.
    void destroy();

    platform::TextField& txt() { return *mTxt; }
    platform::TextField& lowTxt() { return *mLowTxt; }

  private:
    platform::TextFieldPtr mTxt;
    platform::TextFieldPtr mLowTxt;
    std::shared_ptr<platform::GlowFilter> mGlow;
};

using ArenaArrowBtnPtr = std::shared_ptr<ArenaArrowBtn>;
