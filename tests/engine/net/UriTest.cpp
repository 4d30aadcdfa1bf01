/*
 * Checks two percent-encoders and an absolute-URI validator against literal inputs and results.
 * The first encoder must leave a whole URI usable, so it keeps delimiters such as / ? & and #,
 * while the second treats its input as one piece and escapes those delimiters too. The validator
 * is given no base, so relative references count as malformed, as does a scheme with nothing
 * behind it.
 */
#include "engine/net/Uri.h"

#include <gtest/gtest.h>

namespace {

// A percent sign stays when two hex digits follow it, as in %41, and otherwise becomes %25, so %zz
// turns into %25zz.
TEST(UriTest, EscapeUriStringEncodesOnlyWhatAUriCannotHold) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://a.test/api/services/app/GUser/Login", "http://a.test/api/services/app/GUser/Login"},
        {"http://a.test/a b?q=1&r=[x]#f", "http://a.test/a%20b?q=1&r=[x]#f"},
        {"http://a.test/\"{|}\\^`<>", "http://a.test/%22%7B%7C%7D%5C%5E%60%3C%3E"},
        {"http://a.test/关", "http://a.test/%E5%85%B3"},
        {"http://a.test/%41%zz%", "http://a.test/%41%25zz%25"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(engine::EscapeUriString(input), expected) << input;
}

// The full-width mark is three UTF-8 bytes, EF BC 81, and each byte gets its own escape.
TEST(UriTest, EscapeUriComponentKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(engine::EscapeUriComponent("https://s.test/a?b=1 ！"),
              "https%3A%2F%2Fs.test%2Fa%3Fb%3D1%20%EF%BC%81");
}

TEST(UriTest, WellFormedAbsoluteUris) {
    const std::pair<const char*, bool> cases[] = {
        {"https://store.example.com/apps/zorbly", true},
        {"http://127.0.0.1:8080/x?y#z", true},
        {"http://user@[::1]:80/", true},
        {"mailto:someone@example.com", true},
        {"", false},
        {"store.example.com/apps", false},
        {"/relative/path", false},
        {"https://", false},
        {"https:store", false},
        {"https://host:port/", false},
        {"https://exa mple.com/", false},
        {"https://example.com/%zz", false},
        {"1http://example.com/", false},
        {"http://[::1/", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(engine::IsWellFormedAbsoluteUri(text), expected) << text;
}

}  // namespace
