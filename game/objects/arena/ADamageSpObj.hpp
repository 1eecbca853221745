#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"

/// The damage numbers of the battle world: each shown number fades over its frames and goes.
/// The battle screen's frame handler steps it on ordinary frames and during a dinopower shot.
class ADamageSpObj : public platform::Sprite {
  public:
    static constexpr const char* DAMAGE_MY = "MY";
    static constexpr const char* DAMAGE_ENEMY = "EN";
    static constexpr const char* DAMAGE_CRI = "CR";
    static constexpr const char* DAMAGE_MISS = "MS";
    // Fade value of a new number and its loss per frame.
    static constexpr double FADE_START = 2;
    static constexpr double FADE_STEP = 0.05;

    struct Entry {
        std::string kind;
        int amount;
        double x;
        double y;
        double an;
    };

    /// A number of a kind at a world place; a miss has no amount.
    void show(const std::string& kind, double x, double y, int amount = -1);
    void enterHandler();
    void destroy() { mShown.clear(); }

    const std::vector<Entry>& shown() const { return mShown; }

  private:
    std::vector<Entry> mShown;
};

using ADamageSpObjPtr = std::shared_ptr<ADamageSpObj>;
