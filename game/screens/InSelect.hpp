#pragma once

#include "screens/DuziSelectScreen.hpp"

/// The main dinobot selection, entered from the title and from the base screen's top bar. OK
/// on a locked dinobot offers its purchase ("buy_duzi"); on an open one it saves the choice
/// ("save_char"), and the server's answer plays the choice and leaves for the base screen.
/// The stage-progress line closes the description.
class InSelect : public DuziSelectScreen {
  public:
    explicit InSelect(Game& game);

    /// The server took the new main dinobot: input stops, the selected actor plays its choice
    /// and the screen leaves for the base screen ("selectToGame") 2 s later. Nothing while
    /// the screen is not drawn (an answer that arrives after the player left).
    void afterAni() override;
    int afterAniCount() const { return mAfterAniCount; }
    static constexpr double LEAVE_DELAY = 2.0;

  protected:
    std::string titleFrame() const override;
    void showExtras() override;
    std::string thirdLine(int index, const ArenaDuziData& record) const override;
    void iconTouched(int index) override;
    void okPressed(const std::shared_ptr<ArenaDuziData>& record) override;

  private:
    int mAfterAniCount = 0;
};
