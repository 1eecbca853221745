#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

class DuziAni;

/// The ground-mark layer of the battle world, above the background and below the fighters: a
/// ring of 15 wheel marks that the dash of an Ankylosaurus leaves on the ground, each fading
/// 1 s after it is laid. The ring is made at the first battle start of the visit with an
/// Ankylosaurus and reused, in ring order, until `destroy`; no mark is made during a fight.
class GroundSp : public platform::Sprite {
  public:
    static constexpr int WHEEL_MARK_NUM = 15;
    static constexpr const char* WHEEL_MARK = "wheelMark";
    static constexpr double MARK_HOLD = 1;
    static constexpr double MARK_FADE = 0.3;

    GroundSp() = default;
    ~GroundSp() override;

    /// At every battle start with the fighters: with an Ankylosaurus among them the ring is made
    /// when it does not exist yet, and the next mark takes its first slot again.
    void init(const std::shared_ptr<DuziAni>& d0, const std::shared_ptr<DuziAni>& d1,
              const std::shared_ptr<DuziAni>& d2 = nullptr, const std::shared_ptr<DuziAni>& d3 = nullptr);
    /// Lays a mark of that kind at a fighter's place, mirrored by its facing (1 or -1). Other
    /// kinds, and any mark while no ring exists, do nothing.
    void show(const std::string& kind, double x, double y, double dirScale = 1);
    /// Frees the ring and stops every pending fade.
    void destroy();

    bool hasRing() const { return !mVWheelMark.empty(); }
    int wheelMarkIdx() const { return mWheelMarkIdx; }
    const std::vector<platform::ImagePtr>& vWheelMark() const { return mVWheelMark; }

  private:
    void buildRing();

    std::vector<platform::ImagePtr> mVWheelMark;
    int mWheelMarkIdx = 0;
};

using GroundSpPtr = std::shared_ptr<GroundSp>;
