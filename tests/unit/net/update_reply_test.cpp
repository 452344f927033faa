// What an update reply asks for: the members read, what happens to replies
// of the wrong shape, and the body's size limit.
#include <gtest/gtest.h>

#include <json/value.h>

#include <optional>
#include <string>

#include "net/http_body.h"
#include "net/update_reply.h"

namespace {

TEST(UpdateCheckUrl, CarriesTheNonce)
{
    // "pc/lastVersion?rd=" and the nonce are appended to the base.
    EXPECT_EQ(net::UpdateCheckUrl("http://update.lumivane.example", "9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3"),
              "http://update.lumivane.example/pc/lastVersion?rd=9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3");
    // A base ending in '/' gets no second slash, and an empty nonce still leaves "rd=".
    EXPECT_EQ(net::UpdateCheckUrl("http://127.0.0.1:8/base/", ""), "http://127.0.0.1:8/base/pc/lastVersion?rd=");
}

// Only the three members are read, as strings, and other members such as size are ignored.
TEST(ParseUpdateReply, ReadsTheThreeMembersAsText)
{
    const auto reply = net::ParseUpdateReply(
        R"({"newVersion":"1.2.0","newVersionDesc":"%E7%89%88","newVersionUrl":"http://x/d","size":5})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->newVersion, "1.2.0");
    // The description is kept in its percent-encoded form, not decoded.
    EXPECT_EQ(reply->newVersionDesc, "%E7%89%88");
    EXPECT_EQ(reply->newVersionUrl, "http://x/d");
}

// A document that fails to parse, or whose top level is neither an object nor null, gives nullopt.
// JSON null and {} give a reply whose members are all empty.
TEST(ParseUpdateReply, RepliesThatAreNotObjectsAskForNothing)
{
    struct Case {
        const char* document;
        bool read;  // an object (or null) whose members are read
    };
    // A truncated object counts as a document that fails to parse, not as a partial reply.
    const Case kCases[] = {
        {"", false},
        {"not json", false},
        {"<html>502</html>", false},
        {R"({"newVersion":"1.2.0")", false},
        {"[\"1.2.0\"]", false},
        {"42", false},
        {"\"1.2.0\"", false},
        {"true", false},
        {"null", true},
        {"{}", true},
    };
    for (const Case& c : kCases) {
        const auto reply = net::ParseUpdateReply(c.document);
        EXPECT_EQ(reply.has_value(), c.read) << c.document;
        if (reply) {
            EXPECT_EQ(reply->newVersion, "") << c.document;
        }
    }
}

// A member of a type other than string reads as an empty string instead of making the reply
// unreadable.
TEST(ParseUpdateReply, MembersOfOtherTypesReadAsEmpty)
{
    for (const char* value : {"2", "1.5", "true", "null", "[\"9.9\"]", "{\"v\":\"9.9\"}"}) {
        const std::string document = std::string(R"({"newVersion":)") + value + R"(,"newVersionDesc":)" + value +
                                     R"(,"newVersionUrl":)" + value + "}";
        const auto reply = net::ParseUpdateReply(document);
        ASSERT_TRUE(reply) << document;
        EXPECT_EQ(reply->newVersion, "") << document;
        EXPECT_EQ(reply->newVersionDesc, "") << document;
        EXPECT_EQ(reply->newVersionUrl, "") << document;
    }
    // A good version with an odd description still offers the update.
    const auto reply = net::ParseUpdateReply(R"({"newVersion":"3.0","newVersionDesc":7})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->newVersion, "3.0");
    EXPECT_EQ(reply->newVersionDesc, "");
}

TEST(ParseUpdateReply, NumbersElsewhereInTheReply)
{
    // Any number JSON can write leaves the reply readable; one beyond the
    // range of a double, or a malformed one, makes the whole reply unreadable.
    struct Case {
        const char* number;
        bool read;
    };
    // A number that underflows, such as 1e-400, is accepted, while one that rounds past the
    // largest double is refused.
    const Case kCases[] = {
        {"1e3", true},
        {"-0.5", true},
        {"1.5E+2", true},
        {"0.1e1", true},
        {"1.", true},
        {"1e-400", true},  // underflows to zero
        {"4.9e-324", true},
        {"1.7976931348623157e308", true},
        {"123456789012345678901234567890", true},
        {"1e400", false},
        {"-1e400", false},
        {"1.7976931348623159e308", false},
        {"1e", false},
        {"1e+", false},
        {"2.5e-3x", false},
    };
    for (const Case& c : kCases) {
        // The number sits in "size", a member that is never read, so the outcome depends only on
        // the parser.
        const std::string document = std::string(R"({"newVersion":"2.0","size":)") + c.number + "}";
        const auto reply = net::ParseUpdateReply(document);
        EXPECT_EQ(reply.has_value(), c.read) << document;
        if (reply) {
            EXPECT_EQ(reply->newVersion, "2.0") << document;
        }
    }
}

TEST(ParseUpdateReply, DeepNestingIsRefusedWithoutACrash)
{
    // 5000 nested arrays are refused rather than parsed to any depth.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    EXPECT_FALSE(net::ParseUpdateReply(deep));
    const std::string deepMember = R"({"newVersion":"2.0","x":)" + deep + "}";
    // The refusal holds even when the deep value sits in a member that is never read, and it makes
    // the whole reply unreadable.
    EXPECT_FALSE(net::ParseUpdateReply(deepMember));
}

TEST(ReadUpdateReply, TakesAnyParsedValue)
{
    // A default Json::Value is null and is accepted, just as the JSON text null is.
    EXPECT_TRUE(net::ReadUpdateReply(Json::Value()));
    EXPECT_FALSE(net::ReadUpdateReply(Json::Value(Json::arrayValue)));
    EXPECT_FALSE(net::ReadUpdateReply(Json::Value(3)));
    Json::Value root(Json::objectValue);
    root["newVersion"] = "1.2.0";
    // An array-valued URL reads as empty while newVersion is still read.
    root["newVersionUrl"] = Json::Value(Json::arrayValue);
    const auto reply = net::ReadUpdateReply(root);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->newVersion, "1.2.0");
    EXPECT_EQ(reply->newVersionUrl, "");
}

// Append returns false once the body reaches its limit. The body keeps exactly kMaxBodyBytes
// bytes, and cut() reports that the excess was dropped.
TEST(HttpBody, CutsAtTheLimitAndSaysSo)
{
    net::HttpBody body;
    const std::string chunk(4000, 'x');
    std::size_t appended = 0;
    while (body.Append(chunk.data(), chunk.size())) appended += chunk.size();
    // The loop stops within one chunk of the limit.
    EXPECT_GE(appended + chunk.size(), net::kMaxBodyBytes);
    EXPECT_TRUE(body.cut());
    EXPECT_EQ(body.bytes().size(), net::kMaxBodyBytes);
    // Once cut, the body refuses every further append and its size stays the same.
    EXPECT_FALSE(body.Append("y", 1));
    EXPECT_EQ(body.bytes().size(), net::kMaxBodyBytes);

    // A body of exactly the limit is accepted and not marked cut, and an empty append at the limit
    // still returns true.
    net::HttpBody exact;
    const std::string full(net::kMaxBodyBytes, 'z');
    EXPECT_TRUE(exact.Append(full.data(), full.size()));
    EXPECT_FALSE(exact.cut());
    EXPECT_TRUE(exact.Append("", 0));
}

}  // namespace
