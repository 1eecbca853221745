#include "objects/arena/ADamageSpObj.hpp"

#include <algorithm>

void ADamageSpObj::show(const std::string& kind, double x, double y, int amount) {
    mShown.push_back({kind, amount, x, y, FADE_START});
}

void ADamageSpObj::enterHandler() {
    for (Entry& e : mShown) e.an -= FADE_STEP;
    std::erase_if(mShown, [](const Entry& e) { return e.an <= 0; });
}
