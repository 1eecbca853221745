#include "platform/skeleton/Bone.hpp"

#include <cmath>
#include <numbers>

namespace platform {

namespace {
constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kDegrees = 180.0 / std::numbers::pi;
}  // namespace

Bone::Bone(const BoneData& data, Bone* parent) : mData(&data), mParent(parent) {
    setToSetupPose();
}

void Bone::setToSetupPose() {
    x = mData->x;
    y = mData->y;
    rotation = mData->rotation;
    scaleX = mData->scaleX;
    scaleY = mData->scaleY;
    shearX = mData->shearX;
    shearY = mData->shearY;
}

void Bone::updateWorldTransform() {
    // The local matrix: x axis turned by rotation + shearX, y axis by rotation + 90 + shearY.
    // Skeletons are measured and drawn right after each step, so the angles are often unchanged.
    if (rotation != mLocalFor[0] || shearX != mLocalFor[1] || shearY != mLocalFor[2] ||
        scaleX != mLocalFor[3] || scaleY != mLocalFor[4]) {
        double rx = (rotation + shearX) * kRadians;
        double ry = (rotation + 90 + shearY) * kRadians;
        mLocal[0] = std::cos(rx) * scaleX;
        mLocal[1] = std::cos(ry) * scaleY;
        mLocal[2] = std::sin(rx) * scaleX;
        mLocal[3] = std::sin(ry) * scaleY;
        mLocalFor[0] = rotation;
        mLocalFor[1] = shearX;
        mLocalFor[2] = shearY;
        mLocalFor[3] = scaleX;
        mLocalFor[4] = scaleY;
    }
    const double la = mLocal[0], lb = mLocal[1], lc = mLocal[2], ld = mLocal[3];
    if (!mParent) {
        mA = la;
        mB = lb;
        mC = lc;
        mD = ld;
        mWorldX = x;
        mWorldY = y;
        return;
    }
    const Bone& p = *mParent;
    mWorldX = p.mA * x + p.mB * y + p.mWorldX;
    mWorldY = p.mC * x + p.mD * y + p.mWorldY;

    // What the bone takes on of its parent's transform.
    double pa = p.mA, pb = p.mB, pc = p.mC, pd = p.mD;
    switch (mData->transformMode) {
        case TransformMode::NORMAL:
            break;
        case TransformMode::ONLY_TRANSLATION:
            pa = 1;
            pb = 0;
            pc = 0;
            pd = 1;
            break;
        case TransformMode::NO_ROTATION_OR_REFLECTION: {
            // The parent's stretch along the world axes, without its turn or any mirroring.
            double sx = std::hypot(pa, pc);
            double sy = sx > 1e-9 ? std::abs(pa * pd - pb * pc) / sx : std::hypot(pb, pd);
            pa = sx;
            pb = 0;
            pc = 0;
            pd = sy;
            break;
        }
        case TransformMode::NO_SCALE:
        case TransformMode::NO_SCALE_OR_REFLECTION: {
            // The parent's turn (and, for NO_SCALE, its mirroring) at unit size.
            double turn = std::atan2(pc, pa);
            double cosT = std::cos(turn), sinT = std::sin(turn);
            double flip = mData->transformMode == TransformMode::NO_SCALE && pa * pd - pb * pc < 0 ? -1 : 1;
            pa = cosT;
            pb = -sinT * flip;
            pc = sinT;
            pd = cosT * flip;
            break;
        }
    }
    mA = pa * la + pb * lc;
    mB = pa * lb + pb * ld;
    mC = pc * la + pd * lc;
    mD = pc * lb + pd * ld;
}

double Bone::worldRotationX() const {
    return std::atan2(mC, mA) * kDegrees;
}
double Bone::worldScaleX() const {
    return std::hypot(mA, mC);
}
double Bone::worldScaleY() const {
    return std::hypot(mB, mD);
}

}  // namespace platform
