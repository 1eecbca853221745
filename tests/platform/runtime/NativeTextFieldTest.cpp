/*
 * Drives a text field the way a window would: touches go in through the layer's pointerUp() and
 * keyboard or input-method events through textInput(), which hands them to the focused field.
 * Gaining and losing the focus also switches the shared TextInput state, and with it the area
 * where a candidate list opens. The fixture collects change and focus-out events in one list, so
 * the tests can check their order as well as their text. Text is UTF-8, while limits and deletion
 * count characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TextInput.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/NativeTextField.hpp"

using platform::InputEvent;
using platform::NativeLayer;
using platform::NativeTextField;

namespace {

/// A 210 x 30 field at (100, 50) on the native layer, at most 12 characters, every event noted.
class NativeTextFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NativeLayer::resetForTests();
        // TextInput is shared state outside the layer, so it is cleared separately from the
        // layer's reset.
        platform::TextInput::setWanted(false);
        mField = NativeTextField::create(210, 30);
        mField->x = 100;
        mField->y = 50;
        mField->setMaxChars(12);
        // The text is read inside the listener, so the list shows that the field already holds the
        // new text when the event arrives.
        mField->addChangeListener([this](NativeTextField& f) { mEvents.push_back("change " + f.text()); });
        mField->addFocusOutListener([this](NativeTextField& f) { mEvents.push_back("out " + f.text()); });
        layer().root().addChild(mField);
    }
    void TearDown() override {
        mField.reset();
        NativeLayer::resetForTests();
        platform::TextInput::setWanted(false);
    }
    static NativeLayer& layer() { return NativeLayer::instance(); }
    // Returns what the layer answers: false means that no field took the event.
    static bool send(InputEvent::Kind kind, const std::string& text = "", int key = 0) {
        InputEvent e;
        e.kind = kind;
        e.text = text;
        e.keyCode = key;
        return layer().textInput(e);
    }
    static bool type(const std::string& text) { return send(InputEvent::Kind::TextInput, text); }
    static bool compose(const std::string& text) { return send(InputEvent::Kind::TextEditing, text); }
    static bool key(int code) { return send(InputEvent::Kind::KeyDown, "", code); }

    std::shared_ptr<NativeTextField> mField;
    std::vector<std::string> mEvents;
};

TEST_F(NativeTextFieldTest, ATouchGivesTheFocusAndATouchElsewhereTakesItWithAFocusOut) {
    EXPECT_FALSE(type("x")) << "no field has the focus";
    // The field spans x 100 to 310 and y 50 to 80, so this point is inside it.
    EXPECT_TRUE(layer().pointerUp(150, 60));
    EXPECT_TRUE(mField->hasFocus());
    EXPECT_TRUE(platform::TextInput::wanted()) << "the window turns text input on";
    EXPECT_EQ(platform::TextInput::area(), (platform::Rectangle{100, 50, 210, 30}))
        << "the candidate list opens by it";
    // A string that arrives in one event gives one change event, not one per character.
    EXPECT_TRUE(type("Rex"));
    // The touch hits nothing and returns false, yet it still ends the focus.
    EXPECT_FALSE(layer().pointerUp(500, 400));
    EXPECT_FALSE(mField->hasFocus());
    EXPECT_FALSE(platform::TextInput::wanted());
    EXPECT_EQ(mEvents, (std::vector<std::string>{"change Rex", "out Rex"}));
    EXPECT_FALSE(type("y"));
    EXPECT_EQ(mField->text(), "Rex");
}

TEST_F(NativeTextFieldTest, TypedTextStopsAtTheLimitInCharactersNotBytes) {
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        std::string text;
    } cases[] = {
        {"ASCII", {"abcdefghij", "klmnop"}, "abcdefghijkl"},
        {"Hangul", {"가나다라마바사아자차카타파하"}, "가나다라마바사아자차카타"},
        {"Japanese after ASCII", {"Rex", "ダイノボットです"}, "Rexダイノボットです"},
        {"one at a time", {"a", "b", "c"}, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The field is shared by the cases, so each starts from empty text; otherwise the limit of
        // 12 would already be used up.
        mField->setText("");
        mField->focus();
        for (const auto& t : c.typed) type(t);
        // Input that crosses the limit is cut, not refused: "abcdefghij" leaves room for two, so
        // "klmnop" adds "kl". The 14 Hangul characters stop at 12, which are 36 bytes.
        EXPECT_EQ(mField->text(), c.text);
        EXPECT_LE(NativeTextField::charCount(mField->text()), 12);
    }
}

TEST_F(NativeTextFieldTest, CompositionShowsWhileTypedAndCommitsAsText) {
    mField->focus();
    EXPECT_TRUE(compose("ㅎ"));
    // Each composition event replaces the one before it; the pieces are not joined.
    EXPECT_TRUE(compose("하"));
    EXPECT_EQ(mField->composition(), "하");
    EXPECT_EQ(mField->text(), "");
    EXPECT_TRUE(mEvents.empty()) << "composing changes nothing yet";
    // Committed text clears the composition and only now changes the field.
    type("한");
    EXPECT_EQ(mField->composition(), "");
    EXPECT_EQ(mField->text(), "한");
    compose("ㄱ");
    key(NativeTextField::KEY_BACKSPACE);
    EXPECT_EQ(mField->text(), "한") << "the input method takes Backspace while it composes";
    // An empty composition ends composing, so the next Backspace reaches the field again.
    compose("");
    key(NativeTextField::KEY_BACKSPACE);
    EXPECT_EQ(mField->text(), "") << "one character, three bytes";
    EXPECT_EQ(mEvents, (std::vector<std::string>{"change 한", "change "}));
}

TEST_F(NativeTextFieldTest, AFullFieldTakesNoCompositionAndEnterEndsTheFocus) {
    mField->focus();
    type("abcdefghijkl");
    // With 12 of 12 characters used, a composition could never be committed, so it is not shown
    // either.
    compose("가");
    EXPECT_EQ(mField->composition(), "");
    EXPECT_TRUE(key(NativeTextField::KEY_ENTER));
    EXPECT_FALSE(mField->hasFocus());
    EXPECT_EQ(mEvents.back(), "out abcdefghijkl");
}

TEST_F(NativeTextFieldTest, SetTextTellsNoOneAndAFieldThatLeavesTheLayerLosesTheFocus) {
    mField->setText("0123456789abcdef");
    EXPECT_EQ(mField->text(), "0123456789ab");
    EXPECT_TRUE(mEvents.empty());
    mField->focus();
    // Leaving the layer must also switch text input off, or the window would go on collecting text
    // for a field that is gone.
    mField->removeFromParent();
    EXPECT_FALSE(mField->hasFocus());
    EXPECT_FALSE(type("x"));
    EXPECT_FALSE(platform::TextInput::wanted());
    mField->focus();
    EXPECT_FALSE(mField->hasFocus()) << "only a field on the layer takes the focus";
}

}  // namespace
