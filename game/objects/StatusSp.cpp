#include "objects/StatusSp.hpp"

StatusSp::StatusSp() {
    setTouchable(false);
    setVisible(false);
}

void StatusSp::init(const std::string& kind) {
    mKind = kind;
    setVisible(kind != STATUS_NONE);
}

void StatusSp::destroy() {
    init(STATUS_NONE);
    removeChildren(0, -1, true);
}
