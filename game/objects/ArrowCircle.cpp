#include "objects/ArrowCircle.hpp"

ArrowCircle::ArrowCircle(GameEqpInter* eqpInter) : mEqpInter(eqpInter) {
    setTouchable(false);
    setVisible(false);
}

void ArrowCircle::destroy() {
    removeChildren(0, -1, true);
    setVisible(false);
}
