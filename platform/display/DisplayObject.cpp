/*
 * Computes where an object stands by composing local matrices along the chain of parents, and
 * derives bounds, size and hit tests from that. Matrices are worked out afresh on each call, so
 * the setters have no cache to clear. The parent link is a raw pointer that the container sets and
 * clears through setParent, which also carries the subtree's enter-frame count from the old
 * ancestors to the new ones. Disposing releases the filter and the listeners, then tells the
 * process-wide observers.
 */
#include "platform/display/DisplayObject.hpp"

#include <atomic>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/base/GlobalState.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Stage.hpp"
#include "platform/filters/FragmentFilter.hpp"
#include "platform/render/Painter.hpp"

namespace platform {

namespace {
std::atomic<long> gLiveObjects{0};

// Built on first use, so other files' static initialisers can register regardless of their order.
// Being keyed by rising ids, the map calls observers in the order they were added.
std::map<int, DisplayObject::DisposeObserver>& disposeObservers() {
    static std::map<int, DisplayObject::DisposeObserver> observers;
    return observers;
}

// A fresh start hears no one's disposes. The animation clocks and the tween index listen again
// in their own resets, which run after this one (same layer, later names). Ids keep counting,
// so a late remove of an old id never takes a new observer.
const GlobalState::Registration DISPOSE_OBSERVERS_STATE{
    "DisplayObject.disposeObservers", GlobalState::Layer::SLOTS, [] { disposeObservers().clear(); }};
}  // namespace

DisplayObject::DisplayObject() {
    ++gLiveObjects;
}

DisplayObject::~DisplayObject() {
    --gLiveObjects;
}

long DisplayObject::liveCount() {
    return gLiveObjects.load();
}

int DisplayObject::addDisposeObserver(DisposeObserver observer) {
    static int nextId = 1;
    int id = nextId++;
    disposeObservers()[id] = std::move(observer);
    return id;
}

void DisplayObject::removeDisposeObserver(int id) {
    disposeObservers().erase(id);
}

// Whole turns are added or taken off until the angle fits: 3/2 pi becomes -1/2 pi. Exactly -pi and
// pi both stay as given.
void DisplayObject::setRotation(double radians) {
    constexpr double pi = std::numbers::pi;
    while (radians < -pi) radians += 2 * pi;
    while (radians > pi) radians -= 2 * pi;
    mRotation = radians;
}

Matrix DisplayObject::transformationMatrix() const {
    Matrix m;
    if (mRotation == 0 && mSkewX == 0 && mSkewY == 0) {
        // Without rotation or skew no sine or cosine is needed. The translation puts the pivot on
        // the object's position: x 100, pivot 10 and scale 2 give tx 80, and local 10 lands on 20
        // + 80 = 100.
        m = {mScaleX, 0, 0, mScaleY, mX - mPivotX * mScaleX, mY - mPivotY * mScaleY};
        return m;
    }
    // skewY turns the x axis and skewX the y axis, the latter the opposite way; with both at zero
    // this is a plain rotation.
    double cosY = std::cos(mRotation + mSkewY), sinY = std::sin(mRotation + mSkewY);
    double cosX = std::cos(mRotation - mSkewX), sinX = std::sin(mRotation - mSkewX);
    m.a = mScaleX * cosY;
    m.b = mScaleX * sinY;
    m.c = -mScaleY * sinX;
    m.d = mScaleY * cosX;
    m.tx = mX - mPivotX * m.a - mPivotY * m.c;
    m.ty = mY - mPivotX * m.b - mPivotY * m.d;
    return m;
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* current = this;
    while (current->mParent) current = current->mParent;
    return const_cast<DisplayObject*>(current);
}

Stage* DisplayObject::stage() const {
    return root()->asStage();
}

void DisplayObject::setParent(DisplayObjectContainer* parent) {
    // The old ancestors must lose the count while mParent still points at them. One number stands
    // for the whole subtree, so its objects need not be visited.
    countInTree(mParent, -mEnterFrameInTree);
    mParent = parent;
    countInTree(mParent, mEnterFrameInTree);
}

void DisplayObject::enterFrameListeningChanged(bool listening) {
    countInTree(this, listening ? 1 : -1);
}

// Starts at `from` itself and climbs to the top; each count must equal the sum over its subtree,
// or the per-frame walk would skip listeners.
void DisplayObject::countInTree(DisplayObject* from, int delta) {
    if (delta == 0) return;
    for (DisplayObject* o = from; o; o = o->mParent) o->mEnterFrameInTree += delta;
}

// The transform from an object's space into the space above its topmost ancestor.
static Matrix matrixToTop(const DisplayObject* object) {
    Matrix m;
    for (const DisplayObject* o = object; o; o = o->parent()) m = o->transformationMatrix() * m;
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    if (targetSpace && targetSpace == mParent) return transformationMatrix();
    if (!targetSpace) {
        // The top of the tree (the stage when on stage) is the target space itself.
        Matrix m;
        // Stops below the top object, whose own transform is therefore left out, unlike in
        // matrixToTop.
        for (const DisplayObject* o = this; o->parent(); o = o->parent()) m = o->transformationMatrix() * m;
        return m;
    }
    if (targetSpace->parent() == this) return targetSpace->transformationMatrix().inverted();
    // Goes up to the space above the top and back down into the target. The top's own transform
    // cancels out, which requires both objects to be in the same tree.
    return matrixToTop(targetSpace).inverted() * matrixToTop(this);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    // The base class has no content, so its bounds are an empty rectangle at its origin.
    Point origin = getTransformationMatrix(targetSpace).transform(0, 0);
    return {origin.x, origin.y, 0, 0};
}

Rectangle DisplayObject::boundsInParent() const {
    if (mParent) return getBounds(mParent);
    // Without a parent the space above is this object's own transform (widgets are measured
    // before they are added).
    return transformationMatrix().transformRect(getBounds(this));
}

double DisplayObject::width() const {
    return boundsInParent().width;
}
double DisplayObject::height() const {
    return boundsInParent().height;
}

void DisplayObject::setWidth(double value) {
    // Measure at unit scale so that a mirrored object stays mirrored.
    double sign = mScaleX < 0 ? -1 : 1;
    double saved = mScaleX;
    mScaleX = sign;
    double actual = width();
    // Content 50 wide asked to be 75 gets scale 1.5, or -1.5 if mirrored. An object that measures
    // 0 wide cannot be stretched and keeps its old scale. Since the old scale takes no part in
    // measuring, an object flattened to 0 can be widened again.
    mScaleX = actual != 0 ? sign * value / actual : saved;
}

void DisplayObject::setHeight(double value) {
    double sign = mScaleY < 0 ? -1 : 1;
    double saved = mScaleY;
    mScaleY = sign;
    double actual = height();
    mScaleY = actual != 0 ? sign * value / actual : saved;
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

DisplayObject* DisplayObject::hitTest(const Point& localPoint, bool forTouch) {
    // With forTouch off, hidden and untouchable objects can be hit too.
    if (forTouch && (!mVisible || !mTouchable)) return nullptr;
    return getBounds(this).contains(localPoint) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool disposeIt) {
    if (mParent) {
        // The parent may hold the last reference; the guard keeps this object alive until the call
        // returns.
        auto guard = self();
        mParent->removeChild(this, disposeIt);
    } else if (disposeIt) {
        dispose();
    }
}

// The flag is set first, so a dispose called again from in here returns at once. The object stays
// under its parent; detaching is up to the caller.
void DisplayObject::dispose() {
    if (mDisposed) return;
    mDisposed = true;
    if (mFilter) {
        mFilter->dispose();
        mFilter.reset();
    }
    removeEventListeners();
    // Observers may remove themselves while being told.
    auto observers = disposeObservers();
    for (auto& [id, observer] : observers) observer(this);
}

void DisplayObject::setFilter(std::shared_ptr<FragmentFilter> filter) {
    // The object owns its filter: a replaced one is disposed even if others still hold it, while
    // setting the same one again leaves it intact.
    if (mFilter && mFilter != filter) mFilter->dispose();
    mFilter = std::move(filter);
}

void DisplayObject::render(Painter&, double) {}

EventDispatcher* DisplayObject::bubbleParent() const {
    return mParent;
}

// Empty when no shared_ptr owns the object, as during construction.
std::shared_ptr<const void> DisplayObject::keepAlive() const {
    return weak_from_this().lock();
}

}  // namespace platform
