/*
 * Checks that URL-encoded bodies decode into name and value pairs in their order, that broken
 * escapes are refused, and that single() accepts only a name that occurs once.
 */
#include "server/FormBody.hpp"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(FormBodyTest, DecodesFieldsInOrder) {
    auto fields = FormBody::decode("myObject=%7B%22flag%22%3A%22a+b%22%7D&ran=0.5&empty=&bare");
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->size(), 4u);
    EXPECT_EQ((*fields)[0].first, "myObject");
    // Escapes become their characters and the plus in "a+b" becomes a space.
    EXPECT_EQ((*fields)[0].second, R"({"flag":"a b"})");
    EXPECT_EQ((*fields)[2].second, "");
    EXPECT_EQ((*fields)[3].first, "bare");
}

TEST(FormBodyTest, RefusesBrokenEscapes) {
    for (const char* body : {"a=%", "a=%4", "a=%zz", "%G1=b"}) EXPECT_FALSE(FormBody::decode(body)) << body;
    // An empty body is a valid form.
    EXPECT_TRUE(FormBody::decode(""));
}

TEST(FormBodyTest, SingleWantsExactlyOneField) {
    auto fields = FormBody::decode("a=1&b=2&b=3");
    ASSERT_TRUE(fields);
    EXPECT_EQ(FormBody::single(*fields, "a"), "1");
    // A repeated name gives nothing rather than its first value, just like a missing one.
    EXPECT_FALSE(FormBody::single(*fields, "b"));
    EXPECT_FALSE(FormBody::single(*fields, "c"));
}

}  // namespace
}  // namespace server
