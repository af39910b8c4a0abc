// The decoder of client messages: what it takes and what it refuses, with a reason.
#include <gtest/gtest.h>

#include "Protocol.h"

namespace iv::server {
namespace {

// Each text goes through the decoder as a text frame (the false argument), and its verdict is
// compared with the table. A refusal must also leave a reason in error, so an empty one fails the
// case.
TEST(ServerProtocol, ControlMessagesAreCheckedAgainstTheirType) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Joined into a message at run time, so the hello that uses it is checked after the table of
    // literals.
    const std::string secret(64, 'a');
    const Case cases[] = {
        {R"({"v":1,"t":"hello","device":"d","nick":"Ann"})", true},
        {R"({"v":1,"t":"ping"})", true},
        {R"({"v":1,"t":"friend_request","id":"000000000001"})", true},
        {R"({"v":1,"t":"rating_submit","level":3,"score":1200,"recording":"x"})", true},
        {R"({"v":1,"t":"match_join","match":"m","token":"t","from":10})", true},
        {R"({"v":2,"t":"ping"})", false},                // another version
        {R"({"t":"ping"})", false},                      // no version
        {R"({"v":"1","t":"ping"})", false},              // version as text
        {R"({"v":1})", false},                           // no type
        {R"({"v":1,"t":"launch_missiles"})", false},     // unknown type
        {R"({"v":1,"t":"hello","device":"d"})", false},  // neither way of signing in
        {R"({"v":1,"t":"hello","id":"1","secret":"short"})", false},
        {R"({"v":1,"t":"friend_request","id":5})", false},  // id as a number
        {R"({"v":1,"t":"friend_request"})", false},         // id missing
        {R"({"v":1,"t":"search","query":""})", false},      // empty query
        {R"({"v":1,"t":"rating_submit","level":3,"score":-1,"recording":"x"})", false},
        {R"({"v":1,"t":"rating_submit","level":3,"score":1.5,"recording":"x"})", false},
        {R"({"v":1,"t":"match_join","match":"m","token":"t","from":-1})", false},
        {R"([1,2,3])", false},
        {R"({"v":1,"t":"ping")", false},  // cut short
        {"\xff\xfe", false},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by an earlier refusal cannot pass for this one's.
        std::string error;
        const auto m = DecodeClientMessage(c.text, false, error);
        EXPECT_EQ(m.has_value(), c.ok) << c.text << " -> " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    std::string error;
    // The raw literal stops just after the secret's opening quote; the last piece adds the closing
    // quote and brace.
    EXPECT_TRUE(DecodeClientMessage(R"({"v":1,"t":"hello","id":"1","secret":")" + secret + "\"}", false, error));
    Limits small;
    // The recording below has five characters, one over this limit. The table accepts a message of
    // the same shape under the default limits.
    small.maxRecording = 4;
    EXPECT_FALSE(DecodeClientMessage(R"({"v":1,"t":"rating_submit","level":3,"score":1,"recording":"12345"})", false,
                                     error, small));
}

TEST(ServerProtocol, BinaryMessagesHaveExactSizes) {
    std::string error;
    // 70000 does not fit in 16 bits: a frame cut to two bytes would come back as 4464. The
    // buttons' two bytes differ, so swapping them would give 0x3412.
    const auto in = EncodeInput(70000, 0x1234);
    auto m = DecodeClientMessage(std::string_view(reinterpret_cast<const char*>(in.data()), in.size()), true, error);
    ASSERT_TRUE(m);
    EXPECT_EQ(std::get<InputMessage>(*m).frame, 70000u);
    EXPECT_EQ(std::get<InputMessage>(*m).buttons, 0x1234);
    // All eight bytes differ, so a lost or misplaced one changes the value.
    const auto h = EncodeHash(9, 0x0123456789abcdefULL);
    m = DecodeClientMessage(std::string_view(reinterpret_cast<const char*>(h.data()), h.size()), true, error);
    ASSERT_TRUE(m);
    EXPECT_EQ(std::get<HashMessage>(*m).hash, 0x0123456789abcdefULL);
    // The lengths are given because a view made from a bare literal ends at its first zero byte:
    // the two-byte case would shrink to one.
    for (std::string_view bad : {std::string_view(""), std::string_view("\x01\x00", 2), std::string_view("\x09", 1),
                                 std::string_view("\x01\x00\x00\x00\x00\x00\x00\x00", 8)}) {
        // The string is shared by the whole test; clearing it makes each refusal supply its own
        // reason.
        error.clear();
        EXPECT_FALSE(DecodeClientMessage(bad, true, error));
        EXPECT_FALSE(error.empty());
    }
    // Three different values, so fields swapped on the way back would show.
    const auto r = EncodeRelayedInput(1, 42, 7);
    const auto back = DecodeRelayedInput(std::string_view(reinterpret_cast<const char*>(r.data()), r.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->side, 1);
    EXPECT_EQ(back->frame, 42u);
    EXPECT_EQ(back->buttons, 7);
}

TEST(ServerProtocol, Nicks) {
    EXPECT_TRUE(ValidNick("Ann"));
    // Letters outside ASCII and a space between words are accepted, while spaces alone are refused
    // below.
    EXPECT_TRUE(ValidNick("Ærø Ünß"));
    EXPECT_FALSE(ValidNick(""));
    EXPECT_FALSE(ValidNick("   "));
    EXPECT_FALSE(ValidNick("tab\there"));
    // The two sides of the limit: 33 is refused, 32 accepted. In ASCII, bytes and characters count
    // the same.
    EXPECT_FALSE(ValidNick(std::string(33, 'x')));
    EXPECT_TRUE(ValidNick(std::string(32, 'x')));
}

}  // namespace
}  // namespace iv::server
