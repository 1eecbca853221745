#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/PopMsgValue.hpp"

class PopMsgContext;

/// The message ids the message box knows: for each its button set, its sound, which of the two
/// values given on opening it keeps for its buttons, what its OK and Cancel do, and its title
/// and body in Korean, Japanese and English. `compose` turns an id and the values it was opened
/// with into what the box shows.
class PopMsgCatalog {
  public:
    PopMsgCatalog() = delete;

    /// The sound an id plays on top of the box's opening sound.
    enum class Sound {
        NONE,
        COMMON_WARN,  // the common warning sound (C_WARN)
        SOUND_WARN,
        SOUND_BUY,
        SOUND_DEV_UPG,
    };

    /// Which given values an id takes over as its kept values.
    enum class Keep {
        NONE,
        DATA,
        DATA2,
        BOTH,
        DATA2_WHEN_GIVEN,  // data2 only when it is not null
    };

    /// How the given values fill a text's {1} and {2}.
    enum class Fill {
        NONE,
        DATA,        // {1} the first value
        PRICE_NAME,  // {1} and {2} the two items of the first value
        SLOT_PRICE,  // {1} the crystals of one slot expansion
        LOCK_PRICE,  // {1} the unlock price of the dinobot given first
        NOTICE,      // {1} the first value with every carriage return removed
        BUY_EQP,     // the draw's name as title, its price or the free coupon in the body
    };

    /// The button set that depends on whether a second value was given ("notice").
    static constexpr int BUTTONS_BY_DATA2 = -1;

    /// The answer to a button: it gets the box on show and does all of it, closing included.
    /// None is the answer of most ids: empty the kept values and close.
    using Action = void (*)(PopMsgContext& box);

    struct Message {
        std::string_view id;
        int buttons;  // 0 to 3, or BUTTONS_BY_DATA2
        Sound sound;
        Keep keep;
        Fill fill;
        /// OK's answer; Cancel's, after the box's closing sound.
        Action ok = nullptr;
        Action cancel = nullptr;
        /// Another id whose texts this one shows; empty when it has its own.
        std::string_view textsOf = {};
        /// Labels of button set 3, as label ids of the common button.
        std::string_view okLabel = {};
        std::string_view cancelLabel = {};
        /// The close button of set 3 answers as Cancel does, for a box whose Cancel goes on
        /// with something it held back; otherwise it only closes.
        bool closeIsCancel = false;
    };

    struct Text {
        std::string_view id;
        std::string_view lang;
        std::string_view title;
        std::string_view body;
    };

    /// What the box shows for one opening.
    struct Shown {
        std::string title;
        std::string body;
        int buttons = 1;
    };

    /// "ko", "ja" or "en" for a language code: anything but "ko" and "ja" reads English.
    static std::string_view textLang(std::string_view lang);

    static std::span<const Message> messages();
    static std::span<const Text> texts();
    /// The entry of an id, or none for an id the box does not know.
    static const Message* find(std::string_view id);
    /// The title and body of an id in a language, through `textsOf`; an id written only in
    /// Korean and one other language shows the English row in Japanese. None when absent.
    static const Text* findText(std::string_view id, std::string_view lang);

    /// Title, body and button set of a known message opened with these values.
    static Shown compose(const Message& message, std::string_view lang, const PopMsgValue& data,
                         const PopMsgValue& data2);
};
