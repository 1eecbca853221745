#include "server/JsonText.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace server {
namespace {

// The answers written as text parse to what the JSON library's own tree would have given, so
// every text is escaped exactly as the library escapes it.
TEST(JsonTextTest, TextsComeOutAsTheLibraryWritesThem) {
    const std::string cases[] = {
        "",
        "Rexy",
        "say \"hi\"",
        "back\\slash",
        "tab\tline\nreturn\r",
        std::string("nul\0byte", 8),
        "\x01\x1f\x7f",
        "가나다라",
        "ティラノ",
        "broken \xC3 UTF-8",
        "\xED\xA0\x80 surrogate",
    };
    for (const std::string& text : cases) {
        std::string written;
        JsonText::appendText(written, text);
        EXPECT_EQ(written,
                  nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
            << text;
    }
}

// Long texts are checked a word at a time: a byte to escape is found wherever it stands.
TEST(JsonTextTest, AByteToEscapeIsFoundAtAnyPlaceOfALongText) {
    const std::string plain = "0123456789abcdefghijklmnopqrstuv";
    for (const char special : {'"', '\\', '\n', '\x01', '\x1f', '\xC3'}) {
        for (std::size_t at = 0; at < plain.size(); ++at) {
            std::string text = plain;
            text[at] = special;
            JsonText out;
            out.openList().text(text).text(plain).closeList();
            const auto expected = nlohmann::json::array({text, plain});
            EXPECT_EQ(out.take(), expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
                << "byte " << static_cast<int>(static_cast<unsigned char>(special)) << " at " << at;
        }
    }
}

TEST(JsonTextTest, ObjectsAndListsNestWithTheirCommas) {
    JsonText out;
    out.openObject().field("a", std::int64_t{1}).key("list").openList();
    out.openObject().closeObject().text("x").number(-7).openList().closeList();
    out.closeList().key("r").real(0.5).field("s", "t").closeObject();
    const std::string text = out.take();
    EXPECT_EQ(text, R"({"a":1,"list":[{},"x",-7,[]],"r":0.5,"s":"t"})");
    EXPECT_EQ(nlohmann::json::parse(text)["list"][2], -7);
}

}  // namespace
}  // namespace server
