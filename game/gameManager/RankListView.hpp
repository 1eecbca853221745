#pragma once

#include <vector>

#include "gameManager/RankData.hpp"

/// What the ranking manager needs of the ranking popup: whether it is open, and a way
/// to show a list that arrived while it is.
class RankListView {
  public:
    virtual ~RankListView() = default;
    virtual bool visible() const = 0;
    virtual void setRankData(int tier, const std::vector<RankData>& rows, int myRank) = 0;
};
