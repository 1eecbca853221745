#include "ui/PopExit.hpp"

#include "Main.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/runtime/AppRuntime.hpp"

PopExit::PopExit() {
    // The dim layer reaches past every screen edge, whatever the popup's scale.
    mDim = platform::NativeShape::create();
    mDim->fillRect({-1500, -1000, 3000, 2000}, 0x000000, 0.7);
    addChild(mDim);
    visible = false;
}

void PopExit::setMain(Main* main) {
    _main = main;
}

void PopExit::init() {
    if (visible)
        close();
    else
        open();
}

void PopExit::open() {
    if (_main) _main->touchableGame(false);
    visible = true;
    SoundMgr::getInstance().playCSound(SoundMgr::C_WARN);
}

void PopExit::close() {
    if (_main) _main->touchableGame(true);
    visible = false;
}

void PopExit::exitFunc() {
    platform::AppRuntime::instance().requestQuit();
}
