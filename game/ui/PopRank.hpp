#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "gameManager/RankListView.hpp"
#include "net/PopupListener.hpp"
#include "platform/display/Sprite.hpp"

class Game;

/// The weekly ranking popup: built once by the root, hidden. `init` opens it over the shared
/// background; it closes only through `hide` (its `destroy`, which the root calls when the base
/// screen is left, does nothing). It is the ranking manager's list view.
class PopRank : public platform::Sprite, public RankListView, public PopupListener {
  public:
    explicit PopRank(Game& game);

    void init();
    void hide();
    void destroy() {}
    void reinitBg();

    bool visible() const override { return platform::Sprite::visible(); }
    void setRankData(int tier, const std::vector<RankData>& rows, int myRank) override;

    /// The ranked player's main and partner dinobots as team save objects, already checked:
    /// the popup builds and shows the pair and hides the busy mark 0.2 s later.
    void makeRankDuzi(const nlohmann::json& duzi0, const nlohmann::json& duzi1) override;
    static constexpr double PAIR_SHOWN_DELAY = 0.2;
    const nlohmann::json& rankDuzi0() const { return mRankDuzi0; }
    const nlohmann::json& rankDuzi1() const { return mRankDuzi1; }

  private:
    Game& mGame;
    nlohmann::json mRankDuzi0;
    nlohmann::json mRankDuzi1;
};
