#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gameManager/EqpData.hpp"
#include "platform/display/Sprite.hpp"

namespace platform {
class Image;
class MovieClip;
class RenderTexture;
class TextField;
}  // namespace platform

/// The status strip under the top bar: the main dinobot's level, experience and battle power
/// in the base screen's main view, or an armour item's grade, level and experience during the
/// reveals. Its texts and art are stamped into one 300 x 60 picture on every `init`, so only
/// the grade mark and the experience bar are live objects. Takes no touches; hidden when made.
class TopStatusSp : public platform::Sprite {
  public:
    static constexpr const char* STATUS_NONE = "status_none";
    static constexpr const char* STATUS_DUZI = "status_duzi";
    static constexpr const char* STATUS_EQP = "status_eqp";
    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 60;
    static constexpr double BAR_TIME = 0.2;

    TopStatusSp();

    /// Redraws the strip for a kind; `STATUS_EQP` shows `item` (nothing without one).
    void init(const std::string& kind, const std::shared_ptr<EqpData>& item = nullptr);
    /// Shows the left `ratio` (0 to 1) of the experience bar, tweened over 0.2 s when animated.
    void setExpBar(double ratio, bool animate = false);
    /// Frees the stamp, its picture, the text field and the art.
    void destroy();

    const std::string& kind() const { return mKind; }
    /// The texts stamped by the last `init`, top to bottom.
    const std::vector<std::string>& lines() const { return mLines; }
    /// The bar's fill now (0 to 1).
    double expRatio() const;
    platform::MovieClip* gradeMark() const { return mGradeMark.get(); }

  private:
    void stampArt();
    void stamp(const std::string& text, double x, double y, double w, int size);

    std::string mKind = STATUS_NONE;
    std::vector<std::string> mLines;
    std::shared_ptr<platform::RenderTexture> mTexture;
    std::shared_ptr<platform::Image> mPicture;
    std::shared_ptr<platform::TextField> mTxt;
    std::shared_ptr<platform::Image> mPanelArt;
    std::shared_ptr<platform::Image> mBarBgArt;
    std::shared_ptr<platform::MovieClip> mGradeMark;
    std::shared_ptr<platform::Sprite> mBarClip;
    std::shared_ptr<platform::Image> mExpBar;
};
