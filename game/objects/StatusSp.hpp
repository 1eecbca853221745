#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gameManager/EqpData.hpp"
#include "platform/display/Sprite.hpp"

namespace platform {
class Image;
class RenderTexture;
class TextField;
}  // namespace platform

/// A stat box: the main dinobot's level, name and six battle stats, or one armour item's
/// stats, optionally compared with another item or previewed with more experience. Every text
/// is stamped into one 250 x 60 picture on `init`, so a box costs one picture whatever it shows.
class StatusSp : public platform::Sprite {
  public:
    static constexpr const char* STATUS_NONE = "status_none";
    static constexpr const char* STATUS_DUZI = "status_duzi";
    static constexpr const char* STATUS_EQP = "status_eqp";
    static constexpr const char* STATUS_DRAW = "status_draw";
    /// Understood by the equipment panel only: it turns it into two `STATUS_EQP` boxes.
    static constexpr const char* STATUS_UPG = "status_upg";
    static constexpr int WIDTH = 250;
    static constexpr int HEIGHT = 60;

    StatusSp();
    ~StatusSp() override;

    /// Redraws the box. `STATUS_EQP`/`STATUS_DRAW` show `item` (an empty box without one),
    /// as it would be with `previewExp` more experience when that is above 0, and with the
    /// differences to `compareWith` when given.
    void init(const std::string& kind, const std::shared_ptr<EqpData>& item = nullptr, int previewExp = -1,
              const std::shared_ptr<EqpData>& compareWith = nullptr);
    void destroy();

    const std::string& kind() const { return mKind; }
    /// The header stamped by the last `init` ("" without one) and the stat lines, in order.
    const std::string& header() const { return mHeader; }
    const std::vector<std::string>& lines() const { return mLines; }
    /// Where line i was stamped, and the width it had.
    struct Place {
        double x;
        double y;
        double width;
    };
    static Place linePlace(std::size_t i, std::size_t count, bool withHeader);

    /// The item's stat lines: without `compareWith` only its positive stats; with it every
    /// stat either side has, with a red (+n) gain or a cyan (-n) loss.
    static std::vector<std::string> eqpLines(const EqpData& item, const EqpData* compareWith);

  private:
    void stamp(const std::string& text, double x, double y, double width, int size);
    void drawDuzi();
    void drawEqp(const std::string& kind, const std::shared_ptr<EqpData>& item, int previewExp,
                 const std::shared_ptr<EqpData>& compareWith);

    std::string mKind = STATUS_NONE;
    std::string mHeader;
    std::vector<std::string> mLines;
    std::shared_ptr<platform::Image> mBg;
    std::shared_ptr<platform::RenderTexture> mTexture;
    std::shared_ptr<platform::Image> mImg;
    std::shared_ptr<platform::TextField> mTxt;
};
