#pragma once

#include <vector>

#include "gameManager/RankListView.hpp"
#include "platform/display/Sprite.hpp"

class Game;

/// The weekly ranking popup: built once by the root, hidden. `init` opens it over the shared
/// background; it closes only through `hide` (its `destroy`, which the root calls when the base
/// screen is left, does nothing). It is the ranking manager's list view.
class PopRank : public platform::Sprite, public RankListView {
  public:
    explicit PopRank(Game& game);

    void init();
    void hide();
    void destroy() {}
    void reinitBg();

    bool visible() const override { return platform::Sprite::visible(); }
    void setRankData(int tier, const std::vector<RankData>& rows, int myRank) override;

  private:
    Game& mGame;
};
