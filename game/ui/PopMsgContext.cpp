/*
 * Hands every request of a button's action to the message box it was built on. It owns nothing but
 * the reference to that box, so it must not outlive it.
 */
#include "ui/PopMsgContext.hpp"

#include <utility>

#include "net/ConnectMgr.hpp"
#include "ui/PopMsg.hpp"

const PopMsgValue& PopMsgContext::data() const {
    return mBox.mData;
}

const PopMsgValue& PopMsgContext::data2() const {
    return mBox.mData2;
}

Game* PopMsgContext::game() const {
    return mBox.game();
}

InGame* PopMsgContext::inGame() const {
    return mBox.inGame();
}

InArena* PopMsgContext::inArena() const {
    return mBox.inArena();
}

ConnectMgr& PopMsgContext::connect() const {
    return ConnectMgr::getInstance();
}

void PopMsgContext::close() {
    mBox.destroy();
}

void PopMsgContext::clear() {
    mBox.clearData();
}

// data() and data2() return references into the box, so an action must copy what it still needs
// before calling this.
void PopMsgContext::clearAndClose() {
    mBox.clearData();
    mBox.destroy();
}

void PopMsgContext::open(const std::string& type, PopMsgValue data, PopMsgValue data2) {
    mBox.init(type, std::move(data), std::move(data2));
}

void PopMsgContext::followUp(const std::string& type, PopMsgValue data, PopMsgValue data2) {
    mBox.closeAndFollowUp(type, std::move(data), std::move(data2));
}

void PopMsgContext::changeScreen(const std::string& id) {
    mBox.changeScreen(id);
}
