#pragma once

#include <string>

#include "ui/PopMsgValue.hpp"

class PopMsg;
class Game;
class InGame;
class InArena;
class ConnectMgr;

/// What an OK or Cancel action of the catalogue works with: the box on show, the values it
/// kept for its buttons, the objects around it, and the box's own ways to close or go on.
/// An action does the whole answer itself, closing included (or not, where the box stays).
class PopMsgContext {
  public:
    explicit PopMsgContext(PopMsg& box) : mBox(box) {}

    const PopMsgValue& data() const;
    const PopMsgValue& data2() const;
    /// The root, base screen and battle screen; none before they are given or once freed.
    Game* game() const;
    InGame* inGame() const;
    InArena* inArena() const;
    /// The server client.
    ConnectMgr& connect() const;

    /// Closes the box (a queued message comes up).
    void close();
    /// Empties the kept values.
    void clear();
    void clearAndClose();
    /// Opens another message at once in place of this one, without closing first.
    void open(const std::string& type, PopMsgValue data = {}, PopMsgValue data2 = {});
    /// Closes, then opens a follow-up message ahead of whatever the close brought up.
    void followUp(const std::string& type, PopMsgValue data = {}, PopMsgValue data2 = {});
    /// A screen change, climbing the tree from the box to the root.
    void changeScreen(const std::string& id);

  private:
    PopMsg& mBox;
};
