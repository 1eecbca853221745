#pragma once

#include <string>

/// What the server client shows while it works: the busy mark and its text, the message box
/// and the reward popup. The root implements it and hands itself to the client; without one
/// the client shows nothing.
class ConnectView {
  public:
    virtual ~ConnectView() = default;

    /// The busy mark: the dim layer that takes every touch and the turning arrow.
    virtual void showMk() = 0;
    virtual void hideMk() = 0;
    /// A text on the busy mark ("Searching").
    virtual void setMkStr(const std::string& text) = 0;
    /// Opens a message of the message box by its id, with the value its text shows.
    virtual void showMessage(const std::string& id) = 0;
    virtual void showMessage(const std::string& id, const std::string& data) = 0;
    /// The reward popup with an icon frame and its text.
    virtual void showReward(int icon, const std::string& text) = 0;
};
