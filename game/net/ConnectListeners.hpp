#pragma once

#include <algorithm>
#include <tuple>
#include <vector>

#include "net/BattleListener.hpp"
#include "net/PopupListener.hpp"
#include "net/PurchaseListener.hpp"
#include "net/SelectListener.hpp"
#include "net/StartUpListener.hpp"

/// The listeners of each family that the server client tells of its replies, in the order they
/// were added. A listener removed while its family is being told is not told after that.
class ConnectListeners {
  public:
    template <class L>
    void add(L* listener) {
        auto& list = of<L>();
        if (listener && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
    }
    template <class L>
    void remove(L* listener) {
        auto& list = of<L>();
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    }
    template <class L>
    bool has(const L* listener) const {
        const auto& list = std::get<std::vector<L*>>(mLists);
        return std::find(list.begin(), list.end(), listener) != list.end();
    }
    /// Calls `tell` with each listener of the family.
    template <class L, class F>
    void each(F&& tell) {
        const std::vector<L*> snapshot = of<L>();
        for (L* listener : snapshot)
            if (has<L>(listener)) tell(*listener);
    }

  private:
    template <class L>
    std::vector<L*>& of() {
        return std::get<std::vector<L*>>(mLists);
    }

    std::tuple<std::vector<StartUpListener*>, std::vector<PurchaseListener*>, std::vector<SelectListener*>,
               std::vector<BattleListener*>, std::vector<PopupListener*>>
        mLists;
};
