#pragma once
// URI text helpers.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Percent-encodes the characters that may not appear anywhere in a URI (spaces, quotes, braces,
// non-ASCII bytes ...). Reserved characters such as "/", ":" and "?" and existing escapes stay.
std::string EscapeUriString(std::string_view uri);

// Percent-encodes every byte but the unreserved characters, for one query value.
std::string EscapeUriComponent(std::string_view text);

// True for a well-formed absolute URI: a scheme, ":", only characters a URI may hold, valid
// escapes, and for http and https an authority with a host and an optional numeric port.
bool IsWellFormedAbsoluteUri(std::string_view text);

// A text checked to be a well-formed absolute URI.
class AbsoluteUri {
  public:
    static std::optional<AbsoluteUri> Parse(std::string_view text);
    const std::string& Text() const { return text_; }

  private:
    explicit AbsoluteUri(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace engine
