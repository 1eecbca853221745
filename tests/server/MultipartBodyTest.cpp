/*
 * Checks the two steps of reading a multipart form: boundaryOf takes the boundary from the content
 * type, and decode uses it to split the body into a JSON object with one text per part. Either
 * step gives nothing when its input is not a proper form, and one bad part refuses the whole body.
 */
#include "server/MultipartBody.hpp"

#include <gtest/gtest.h>

namespace server {
namespace {

// Builds one part for the boundary XyZ. The last line break belongs to the delimiter that follows,
// not to the content, and the caller must add the closing --XyZ-- itself.
std::string part(const std::string& disposition, const std::string& content) {
    return "--XyZ\r\nContent-Disposition: " + disposition + "\r\n\r\n" + content + "\r\n";
}

TEST(MultipartBodyTest, ReadsTheBoundaryOfAMultipartForm) {
    EXPECT_EQ(MultipartBody::boundaryOf("multipart/form-data; boundary=XyZ"), "XyZ");
    // The type matches in any letter case, other parameters are skipped, and quotes are taken off,
    // which lets a boundary hold a space.
    EXPECT_EQ(MultipartBody::boundaryOf("Multipart/Form-Data; charset=utf-8; boundary=\"a b\""), "a b");
    EXPECT_FALSE(MultipartBody::boundaryOf("application/x-www-form-urlencoded"));
    EXPECT_FALSE(MultipartBody::boundaryOf("multipart/form-data"));
    EXPECT_FALSE(MultipartBody::boundaryOf("multipart/form-data; boundary="));
}

TEST(MultipartBodyTest, GivesOneTextPerPartEmptyOnesToo) {
    const std::string body = part("form-data; name=\"flag\"", "new_user_db") +
                             part("form-data; name=\"adid\"", "") +
                             part("form-data; name=\"t_nick\"", "Re\r\nxy --XY") + "--XyZ--\r\n";
    auto object = MultipartBody::decode(body, "XyZ");
    ASSERT_TRUE(object);
    // The nickname holds a line break and the start of a delimiter, and both stay in the text
    // because only the full boundary ends a part.
    EXPECT_EQ(*object, (nlohmann::json{{"flag", "new_user_db"}, {"adid", ""}, {"t_nick", "Re\r\nxy --XY"}}));
}

TEST(MultipartBodyTest, RefusesWhatIsNotAFormOfTexts) {
    // A good part: where a case puts it first, the refusal must come from what follows.
    const std::string flag = part("form-data; name=\"flag\"", "x");
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"a file", flag + part("form-data; name=\"t_nick\"; filename=\"n.txt\"", "Rexy") + "--XyZ--"},
        {"a repeated name", flag + flag + "--XyZ--"},
        {"a part without a name", flag + part("form-data", "x") + "--XyZ--"},
        {"an empty name", flag + part("form-data; name=", "x") + "--XyZ--"},
        {"an empty quoted name", flag + part("form-data; name=\"\"", "x") + "--XyZ--"},
        {"only a part with an empty name", "--XyZ\r\nContent-Disposition:form-data;name=\r\n\r\n\r\n--XyZ--"},
        {"not form data", part("attachment; name=\"flag\"", "x") + "--XyZ--"},
        {"cut off", flag + "--XyZ"},
        {"cut off in a part", "--XyZ\r\nContent-Disposition: form-data; name=\"flag\"\r\n\r\nx"},
        {"another boundary", "--Other\r\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) EXPECT_FALSE(MultipartBody::decode(c.body, "XyZ")) << c.what;
}

}  // namespace
}  // namespace server
