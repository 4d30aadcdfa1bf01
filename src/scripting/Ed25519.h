#pragma once
// Ed25519 signatures of configuration texts. Public keys and signatures travel as base64 text (of the
// 32 raw key bytes and the 64 signature bytes); private keys as PKCS#8 PEM.
#include <optional>
#include <string>
#include <string_view>

namespace scripting {

class Ed25519 {
  public:
    struct KeyPair {
        std::string privatePem;
        std::string publicKey;  // base64
    };

    static std::optional<KeyPair> Generate(std::string& error);
    // The base64 signature of `message`, or none with `error` set.
    static std::optional<std::string> Sign(std::string_view message, std::string_view privatePem,
                                           std::string& error);
    // Empty when `signature` is a valid signature of `message` by `publicKey`; else the reason.
    // Whitespace around either base64 text is ignored.
    static std::string Verify(std::string_view message, std::string_view signature,
                              std::string_view publicKey);
};

}  // namespace scripting
