/*
 * Percent-encodes URI text and checks by syntax whether a text is an absolute URI. The escapers
 * and the checker share the same character tests, so what EscapeUriString lets through unescaped
 * is also what the checker accepts. AbsoluteUri::Parse runs that check once and stores the text
 * unchanged, so code holding an AbsoluteUri need not check again.
 */
#include "engine/net/Uri.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsUnreserved(char c) {
    return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsReserved(char c) {
    return std::string_view(":/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// The length test comes before the digit reads, so a '%' among the last two characters is no
// escape. `i` must be a valid index.
bool IsEscapeAt(std::string_view text, size_t i) {
    return text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]);
}

void AppendEscaped(std::string& out, char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Plain char may be signed, and a negative value would index outside kHex. Byte 0xC3 gives
    // "%C3".
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// An empty port passes, which covers both "host" and "host:".
bool IsValidPort(std::string_view port) {
    for (char c : port)
        if (!IsDigit(c)) return false;
    return port.size() <= 5;
}

// host [":" port] after an optional "userinfo@"; the host may be an IPv6 literal in brackets.
bool IsValidAuthority(std::string_view authority) {
    // The userinfo goes first because it may hold a colon itself: in "user:pw@host:80" the first
    // ':' does not start the port.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    size_t hostEnd = 0;
    if (!authority.empty() && authority.front() == '[') {
        hostEnd = authority.find(']');
        if (hostEnd == std::string_view::npos) return false;
        // Counts the ']' in, so that hostEnd is the length of the host in both branches.
        ++hostEnd;
    } else {
        // find gives npos when there is no port; min turns that into the whole length.
        hostEnd = std::min(authority.find(':'), authority.size());
        if (authority.substr(0, hostEnd).find_first_of("[]") != std::string_view::npos) return false;
    }
    std::string_view afterHost = authority.substr(hostEnd);
    if (!afterHost.empty() && afterHost.front() != ':') return false;
    return hostEnd > 0 && IsValidPort(afterHost.empty() ? afterHost : afterHost.substr(1));
}

}  // namespace

// Escaping twice changes nothing more, since the output holds only allowed characters and complete
// escapes. "a b%20c%" becomes "a%20b%20c%25".
std::string EscapeUriString(std::string_view uri) {
    std::string out;
    out.reserve(uri.size());
    for (size_t i = 0; i < uri.size(); ++i) {
        const char c = uri[i];
        if (IsUnreserved(c) || IsReserved(c) || IsEscapeAt(uri, i))
            out += c;
        else
            AppendEscaped(out, c);
    }
    return out;
}

// Here '%' is encoded too, so "%20" becomes "%2520": pass the raw value, and only once.
std::string EscapeUriComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (IsUnreserved(c))
            out += c;
        else
            AppendEscaped(out, c);
    }
    return out;
}

bool IsWellFormedAbsoluteUri(std::string_view text) {
    const size_t colon = text.find(':');
    // text[0] is read only once a colon was found past index 0, so the text is not empty there.
    if (colon == 0 || colon == std::string_view::npos || !IsAlpha(text[0])) return false;
    std::string scheme;
    for (char c : text.substr(0, colon)) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
        // Lower-cased so that "HTTP:" falls under the same authority rule as "http:" below.
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (size_t i = colon + 1; i < text.size(); ++i)
        if (!IsUnreserved(text[i]) && !IsReserved(text[i]) && !IsEscapeAt(text, i)) return false;
    std::string_view rest = text.substr(colon + 1);
    const bool hasAuthority = rest.substr(0, 2) == "//";
    // "mailto:x" passes without an authority; "mailto:" and "http:x" do not.
    if (!hasAuthority) return !rest.empty() && scheme != "http" && scheme != "https";
    rest.remove_prefix(2);
    return IsValidAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

std::optional<AbsoluteUri> AbsoluteUri::Parse(std::string_view text) {
    if (!IsWellFormedAbsoluteUri(text)) return std::nullopt;
    return AbsoluteUri(std::string(text));
}

}  // namespace engine
