/*
 * Keeps the ordered list of children, where a later child lies above an earlier one, and runs the
 * recursive work over it: bounds, hit tests, drawing, disposal and the enter-frame walk. The list
 * owns the children through shared pointers, while each child points back with a raw parent link,
 * so list and link must change together. Adding links the child before the events go out; removing
 * sends the events while the child is still linked. Handlers may change the tree at those moments,
 * so the code holds references and looks positions up again.
 */
#include "platform/display/DisplayObjectContainer.hpp"

#include <algorithm>

#include "platform/display/Stage.hpp"
#include "platform/render/Painter.hpp"

namespace platform {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere outlive the container and must not keep a pointer to it.
    for (auto& child : mChildren) child->setParent(nullptr);
}

DisplayObject* DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    return addChildAt(child, numChildren());
}

// Returns the child, or null if it is missing or would close a loop. An index out of range is
// clamped rather than refused.
DisplayObject* DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child) return nullptr;
    // A container cannot hold itself or one of its own ancestors: the tree would become a loop.
    for (const DisplayObject* o = this; o; o = o->parent())
        if (o == child.get()) return nullptr;
    auto keep = child;  // the old parent may hold the only other reference
    // Already here: the child only changes its place, and no events are sent.
    if (child->parent() == this) {
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child.get();
    }
    if (child->parent()) child->parent()->removeChild(child.get(), false);
    // Clamped after the removal above, whose handlers may have changed this list.
    index = std::clamp(index, 0, numChildren());
    mChildren.insert(mChildren.begin() + index, child);
    // List and parent link are both in place before ADDED, so the event can bubble up through the
    // new ancestors.
    child->setParent(this);
    child->dispatchEventWith(Event::ADDED, true);
    if (stage()) broadcastStageChange(child.get(), Event::ADDED_TO_STAGE);
    return child.get();
}

void DisplayObjectContainer::broadcastStageChange(DisplayObject* object, const char* type) {
    // Collect first: handlers may change the tree while they hear the event.
    std::vector<DisplayObjectPtr> objects;
    // A stack replaces recursion. Children are pushed last to first, so parents come before
    // children and siblings in order: A holding B and C, with D inside B, gives A, B, D, C.
    std::vector<DisplayObject*> pending{object};
    while (!pending.empty()) {
        DisplayObject* current = pending.back();
        pending.pop_back();
        // The shared handles keep the collected objects alive until they are told; an object
        // without a shared owner is left out.
        if (auto shared = current->self()) objects.push_back(shared);
        if (auto* container = current->asContainer())
            for (auto it = container->mChildren.rbegin(); it != container->mChildren.rend(); ++it)
                pending.push_back(it->get());
    }
    // No bubbling, because each object in the subtree gets its own event.
    for (auto& o : objects) o->dispatchEventWith(type, false);
}

void DisplayObjectContainer::removeChild(DisplayObject* child, bool disposeIt) {
    int index = getChildIndex(child);
    if (index >= 0) removeChildAt(index, disposeIt);
}

void DisplayObjectContainer::removeChildAt(int index, bool disposeIt) {
    if (index < 0 || index >= numChildren()) return;
    // This reference keeps the child alive after it leaves the list.
    DisplayObjectPtr child = mChildren[index];
    if (child->mBeingRemoved) {
        // A handler of this very removal removes it again: detach now, without telling anyone twice.
        mChildren.erase(mChildren.begin() + index);
        child->setParent(nullptr);
        if (disposeIt) child->dispose();
        return;
    }
    child->mBeingRemoved = true;
    // Sent before detaching, so the event can still bubble through the ancestors and handlers can
    // still reach the stage.
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage()) broadcastStageChange(child.get(), Event::REMOVED_FROM_STAGE);
    child->mBeingRemoved = false;
    // A handler may already have moved or removed the child.
    int now = getChildIndex(child.get());
    // Looked up by pointer because `index` may be out of date; if the nested call above has
    // detached the child, nothing is left to erase.
    if (now >= 0) {
        mChildren.erase(mChildren.begin() + now);
        child->setParent(nullptr);
    }
    if (disposeIt) child->dispose();
}

// `end` is inclusive, and a negative or too large one means the last child.
void DisplayObjectContainer::removeChildren(int begin, int end, bool disposeIt) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    // Removes at `begin` each time because the list closes up: with five children, 1 to 3 removes
    // index 1 three times and leaves the first and the last. The second condition stops the loop
    // if handlers have shortened the list.
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, disposeIt);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    // Negative indices count from the end: of four children, -1 is index 3, while -5 becomes -1
    // and gives null.
    if (index < 0) index += numChildren();
    if (index < 0 || index >= numChildren()) return nullptr;
    return mChildren[index].get();
}

// Unlike getChildAt, negative indices are not counted from the end here.
DisplayObjectPtr DisplayObjectContainer::getChildPtrAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return mChildren[index];
}

// Looks at direct children only; the first of several with the same name wins.
DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& child : mChildren)
        if (child->name() == name) return child.get();
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (mChildren[i].get() == child) return i;
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) return;
    // The index is the place after the move: A moved to 2 in A, B, C, D gives B, C, A, D.
    index = std::clamp(index, 0, numChildren() - 1);
    if (old == index) return;
    // Erasing drops the list's reference, which may be the last one.
    DisplayObjectPtr keep = mChildren[old];
    mChildren.erase(mChildren.begin() + old);
    mChildren.insert(mChildren.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    // Unless both are children of this container, nothing changes.
    if (ia < 0 || ib < 0) return;
    std::swap(mChildren[ia], mChildren[ib]);
}

// An object counts as containing itself; null is contained nowhere.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    // An empty container still has a place, so it reports the empty rectangle at its origin.
    if (mChildren.empty()) return DisplayObject::getBounds(targetSpace);
    bool first = true;
    Rectangle result;
    for (const auto& child : mChildren) {
        Rectangle r = child->getBounds(targetSpace);
        // The union begins with the first child's bounds rather than the default rectangle, which
        // is no child's. Hidden children count as well.
        result = first ? r : result.united(r);
        first = false;
    }
    return result;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // Last to first, so the child drawn on top gets the touch. The container itself is never the
    // hit: a gap between children returns null.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = mChildren[i].get();
        Matrix m = child->transformationMatrix();
        if (!m.isInvertible()) continue;  // a flattened child covers no area
        // Brings the point into the child's own space: for a child at x 100 with scale 2, 130
        // becomes 15.
        Point childPoint = m.inverted().transform(localPoint);
        if (DisplayObject* hit = child->hitTest(childPoint, forTouch)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::renderChildren(Painter& painter, double parentAlpha) {
    // Clamped before multiplying: an own alpha of 1.4 under a parent at 0.5 draws at 0.5, not 0.7.
    double alpha = parentAlpha * std::clamp(this->alpha(), 0.0, 1.0);
    // Copy: drawing never changes the tree, but a child must outlive its own draw.
    for (size_t i = 0; i < mChildren.size(); ++i) {
        DisplayObjectPtr child = mChildren[i];
        // Such a child would leave no pixels, so its whole branch is skipped.
        if (!child->visible() || child->alpha() <= 0 || child->scaleX() == 0 || child->scaleY() == 0)
            continue;
        painter.drawObject(*child, alpha);
    }
}

void DisplayObjectContainer::render(Painter& painter, double parentAlpha) {
    renderChildren(painter, parentAlpha);
}

void DisplayObjectContainer::dispose() {
    if (isDisposed()) return;
    // Disposing runs observers that may change the list, so a copy is walked. The children go
    // before the container and stay in its list afterwards.
    auto children = mChildren;
    for (auto& child : children) child->dispose();
    DisplayObject::dispose();
}

void DisplayObjectContainer::collectEnterFrameListeners(std::vector<DisplayObjectPtr>& out) {
    // The counts kept by countInTree let branches without listeners be passed over unvisited.
    if (enterFrameListenersInTree() == 0) return;
    // The container goes in before its children. The list holds shared handles, so a collected
    // object stays alive while the caller keeps the list.
    if (hasEnterFrameListener())
        if (auto shared = self()) out.push_back(shared);
    for (auto& child : mChildren) {
        if (child->enterFrameListenersInTree() == 0) continue;
        if (auto* container = child->asContainer())
            container->collectEnterFrameListeners(out);
        else if (child->hasEnterFrameListener())
            out.push_back(child);
    }
}

}  // namespace platform
