/*
 * Resolves a touch's target and converts its stage positions into an object's own space.
 */
#include "platform/events/Touch.hpp"

#include "platform/display/DisplayObject.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace platform {

DisplayObject* Touch::targetObject() const {
    // The temporary lock ends here, so the caller owns nothing; null means the target no longer
    // exists.
    return target.lock().get();
}

Point Touch::getLocation(const DisplayObject* space) const {
    if (!space) return {globalX, globalY};
    return space->globalToLocal({globalX, globalY});
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    if (!space) return {previousGlobalX, previousGlobalY};
    return space->globalToLocal({previousGlobalX, previousGlobalY});
}

Point Touch::getMovement(const DisplayObject* space) const {
    // Both points use the object's present transform, so its own motion since the last report is
    // not included.
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* object) const {
    auto locked = target.lock();
    // Climbs from the target to the root; a vanished target or a null object gives false.
    for (const DisplayObject* o = locked.get(); o; o = o->parent())
        if (o == object) return true;
    return false;
}

}  // namespace platform
