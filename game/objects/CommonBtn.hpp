#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Button.hpp"
#include "platform/text/TextField.hpp"

/// The standard text button of popups and panels: a light or dark skin from the shared popup
/// atlas and a label chosen by label id, written in the player's language. Its x and y place
/// its centre. Pressing shows the pressed frame; a touch that ends over it dispatches the
/// framework's "triggered" event. It plays no sound: owners play their own.
class CommonBtn : public platform::Button {
  public:
    static constexpr const char* TYPE_LIGHT = "type_light";
    static constexpr const char* TYPE_DARK = "type_dark";

    static constexpr const char* STR_OK = "str_ok";
    static constexpr const char* STR_CLOSE = "str_close";
    static constexpr const char* STR_CANCEL = "str_cancel";
    static constexpr const char* STR_MAIN = "str_main";
    static constexpr const char* STR_CONTINUE = "str_continue";
    static constexpr const char* STR_STAGE = "str_stage";
    static constexpr const char* STR_REMATCH = "str_rematch";
    static constexpr const char* STR_WINNING = "str_winning";
    static constexpr const char* STR_RECEIVE = "str_receice";
    static constexpr const char* STR_STOP_VIEW = "str_stop_view";
    static constexpr const char* STR_MORE_BOX = "str_more_box";
    static constexpr const char* STR_UNLOCK = "str_unlock";
    static constexpr const char* STR_ADS = "str_ads";
    static constexpr const char* STR_BUY = "str_buy";
    static constexpr const char* STR_RETRY = "str_retry";

    /// Any skin but "type_light" is the dark one.
    explicit CommonBtn(const std::string& labelId, const std::string& skin = TYPE_LIGHT);
    ~CommonBtn() override;

    /// A label id gives its text in the current language; any other string is shown as it is.
    void setStr(const std::string& labelId);
    /// The label text of an id in a language ("ko", "ja", anything else English); the id
    /// itself when it is no label id.
    static std::string labelText(std::string_view labelId, std::string_view lang);
    /// The stage atlas's back button, labelled "to main" in the current language, as the
    /// selection and the stage map show it; the caller places it.
    static std::shared_ptr<platform::Button> mainBackButton();

    platform::TextField& txt() { return *mTxt; }
    const std::string& skin() const { return mSkin; }

  private:
    std::shared_ptr<platform::TextField> mTxt;
    std::string mSkin;
};

using CommonBtnPtr = std::shared_ptr<CommonBtn>;
