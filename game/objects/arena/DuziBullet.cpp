#include "objects/arena/DuziBullet.hpp"

#include <utility>

#include "Assets.hpp"
#include "gameManager/DuziMgr.hpp"
#include "platform/animation/Juggler.hpp"

DuziBullet::DuziBullet(bool myFlag, std::string code, platform::ParticleSystemPtr trail, int slot)
    : _duziCode(std::move(code)), _myFlag(myFlag), mSlot(slot), _ps(std::move(trail)) {
    if (_ps) platform::Juggler::defaultJuggler().add(_ps);
    if (_duziCode != DuziMgr::BRACHIO) return;
    _bullet = std::make_shared<platform::Image>(Assets::getFrame(Assets::getArena2(), "iceShot0000"));
    _bullet->setPivotX(_bullet->imageWidth() / 2);
    _bullet->setPivotY(_bullet->imageHeight() / 2);
    _bullet->setTouchable(false);
    addChild(_bullet);
    _qd = std::make_shared<platform::Quad>(_bullet->imageWidth(), _bullet->imageHeight());
    _qd->setPivotX(_bullet->imageWidth() / 2);
    _qd->setPivotY(_bullet->imageHeight() / 2);
    _qd->setAlpha(0);
    _qd->setTouchable(false);
    addChild(_qd);
    _spd = myFlag ? SPEED : -SPEED;
}

DuziBullet::~DuziBullet() {
    destroy();
}

void DuziBullet::init(const AttackValue& attack) {
    _attArr = attack;
    _ti = ARM_STEPS;
    _chkFlag = false;
    if (!_ps) return;
    _ps->setEmitterPosition(x(), y());
    _ps->start();
}

void DuziBullet::move() {
    if (_ti > 0) {
        _ti -= 1;
        if (_ti <= 0) _chkFlag = true;
    }
    setX(x() + _spd * speedMul);
    if (_ps) _ps->setEmitterX(x());
}

void DuziBullet::hide() {
    setVisible(false);
    if (_ps) _ps->stop();
}

void DuziBullet::destroy() {
    if (_ps) {
        platform::Juggler::defaultJuggler().remove(_ps.get());
        _ps->removeFromParent(false);
        _ps->dispose();
        _ps.reset();
    }
    for (platform::DisplayObjectPtr part :
         {platform::DisplayObjectPtr(_bullet), platform::DisplayObjectPtr(_qd)}) {
        if (!part) continue;
        part->removeFromParent(false);
        part->dispose();
    }
    _bullet.reset();
    _qd.reset();
}
