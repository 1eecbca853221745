#pragma once

#include <memory>

#include "platform/runtime/NativeShape.hpp"
#include "util/SharedSingleton.hpp"

class Main;

/// The exit dialog on the runtime's own display layer, above every screen and popup of the
/// game: the back key opens it and closes it again. While it is open the game's display tree
/// takes no touches.
class PopExit : public platform::NativeNode, public SharedSingleton<PopExit> {
  public:
    PopExit();

    /// The entry object, which lets the game take touches or not.
    void setMain(Main* main);
    /// Opens the popup, or closes it when it is open.
    void init();
    /// Quits the app at once.
    void exitFunc();

    bool isOpen() const { return visible; }

  private:
    void open();
    void close();

    Main* _main = nullptr;
    std::shared_ptr<platform::NativeShape> mDim;
};
