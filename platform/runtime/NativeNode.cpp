/*
 * Keeps a tree of nodes and carries position, scale and alpha through it. Drawing multiplies the
 * transform on the way down and paints children after their parent; hit testing undoes it level by
 * level and looks at children in reverse, so what is painted last is hit first. Parents own
 * children through shared pointers while the link back is raw, so a change to the tree must update
 * both sides. dispatchTouchEnd climbs those raw links from the node hit.
 */
#include "platform/runtime/NativeNode.hpp"

#include <algorithm>

#include "platform/runtime/NativeCanvas.hpp"

namespace platform {

Rectangle NativeNode::mapped(const Rectangle& r, double ox, double oy, double sx, double sy) {
    Rectangle out{ox + r.x * sx, oy + r.y * sy, r.width * sx, r.height * sy};
    // With ox 100, sx -2 and a local rectangle at 0 of width 10, x 100 and width -20 become x 80
    // and width 20.
    if (out.width < 0) out = {out.x + out.width, out.y, -out.width, out.height};
    if (out.height < 0) out = {out.x, out.y + out.height, out.width, -out.height};
    return out;
}

void NativeNode::addChild(const NativeNodePtr& child) {
    addChildAt(child, mChildren.size());
}

void NativeNode::addChildAt(const NativeNodePtr& child, std::size_t index) {
    // Refuses this node itself and its ancestors, which would close a loop in the tree so that
    // contains and render never end.
    if (!child || child.get() == this || child->contains(this)) return;
    // The argument may be a reference into the old parent's own list, which the removal changes,
    // so a copy holds the node.
    NativeNodePtr keep = child;
    keep->removeFromParent();
    // Clamped after the removal: moving the first of 3 children to index 3 leaves 2 others, so it
    // goes in at 2, the end.
    index = std::min(index, mChildren.size());
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->mParent = this;
}

void NativeNode::removeChild(const NativeNodePtr& child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) return;
    (*it)->mParent = nullptr;
    mChildren.erase(it);
}

void NativeNode::removeFromParent() {
    if (!mParent) return;
    NativeNode* parent = mParent;
    auto it = std::find_if(parent->mChildren.begin(), parent->mChildren.end(),
                           [this](const NativeNodePtr& c) { return c.get() == this; });
    // Cleared before the erase, which may release the last reference and destroy this node.
    mParent = nullptr;
    if (it != parent->mChildren.end()) parent->mChildren.erase(it);
}

void NativeNode::removeChildren() {
    for (auto& c : mChildren) c->mParent = nullptr;
    mChildren.clear();
}

bool NativeNode::contains(const NativeNode* node) const {
    for (const NativeNode* n = node; n; n = n->mParent) {
        if (n == this) return true;
    }
    return false;
}

int NativeNode::addTouchEndListener(TouchListener listener) {
    int id = mNextListener++;
    mListeners.emplace_back(id, std::move(listener));
    return id;
}

void NativeNode::removeTouchEndListener(int id) {
    std::erase_if(mListeners, [id](const auto& entry) { return entry.first == id; });
}

void NativeNode::render(NativeCanvas& canvas, double px, double py, double psx, double psy,
                        double parentAlpha) {
    if (!visible || alpha <= 0) return;
    double ox = px + x * psx, oy = py + y * psy;
    double sx = psx * scaleX, sy = psy * scaleY;
    double a = parentAlpha * alpha;
    if (clip) canvas.pushClip(mapped(*clip, ox, oy, sx, sy));
    drawSelf(canvas, ox, oy, sx, sy, a);
    // Children may be removed by nothing during a draw, but copy anyway: it is cheap.
    auto children = mChildren;
    for (auto& child : children) child->render(canvas, ox, oy, sx, sy, a);
    if (clip) canvas.popClip();
}

NativeNode* NativeNode::hitTest(double px, double py) {
    if (!visible || !touchable || scaleX == 0 || scaleY == 0) return nullptr;
    double lx = (px - x) / scaleX, ly = (py - y) / scaleY;
    if (clip && !clip->contains(lx, ly)) return nullptr;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if (NativeNode* hit = (*it)->hitTest(lx, ly)) return hit;
    }
    auto bounds = selfBounds();
    return bounds && bounds->contains(lx, ly) ? this : nullptr;
}

void NativeNode::dispatchTouchEnd() {
    // The chain is fixed before any listener runs: a listener may take objects off the layer.
    std::vector<NativeNodePtr> chain;
    for (NativeNode* n = this; n; n = n->mParent) chain.push_back(n->shared_from_this());
    for (auto& node : chain) {
        auto listeners = node->mListeners;
        for (auto& [id, listener] : listeners) {
            // The loop runs over a copy, so a listener removed by an earlier one has to be skipped
            // here; one added meanwhile waits for the next touch.
            bool stillThere = std::any_of(node->mListeners.begin(), node->mListeners.end(),
                                          [id = id](const auto& e) { return e.first == id; });
            if (stillThere) listener(*this);
        }
    }
}
}  // namespace platform
