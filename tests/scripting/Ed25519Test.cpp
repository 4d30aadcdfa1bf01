#include "scripting/Ed25519.h"

#include <gtest/gtest.h>

namespace {

using scripting::Ed25519;

class Ed25519Test : public testing::Test {
  protected:
    Ed25519Test() {
        std::string error;
        auto generated = Ed25519::Generate(error);
        EXPECT_TRUE(generated) << error;
        if (generated) keys = *generated;
    }
    std::string SignOrEmpty(std::string_view message) {
        std::string error;
        return Ed25519::Sign(message, keys.privatePem, error).value_or("");
    }

    Ed25519::KeyPair keys;
    const std::string text = "<HotfixConfig><GameCore/></HotfixConfig>";
};

TEST_F(Ed25519Test, SignatureOfTheTextVerifiesWithItsPublicKeyOnly) {
    const std::string signature = SignOrEmpty(text);
    ASSERT_FALSE(signature.empty());
    EXPECT_EQ(Ed25519::Verify(text, signature, keys.publicKey), "");
    EXPECT_EQ(Ed25519::Verify(text, "  " + signature + "\n", keys.publicKey + "\n"), "");

    std::string error;
    const auto otherKeys = Ed25519::Generate(error);
    ASSERT_TRUE(otherKeys);
    EXPECT_EQ(Ed25519::Verify(text, signature, otherKeys->publicKey),
              "the signature does not match the text");
    std::string tampered = text;
    tampered[1] = 'h';
    EXPECT_EQ(Ed25519::Verify(tampered, signature, keys.publicKey), "the signature does not match the text");
}

TEST_F(Ed25519Test, MalformedInputsAreRefusedWithTheReason) {
    const std::string signature = SignOrEmpty(text);
    const struct {
        std::string signature, publicKey, reason;
    } cases[] = {
        {signature, "", "the public key is not base64 of 32 bytes"},
        {signature, keys.publicKey.substr(4), "the public key is not base64 of 32 bytes"},
        {signature, keys.privatePem, "the public key is not base64 of 32 bytes"},
        {"", keys.publicKey, "the signature is not base64 of 64 bytes"},
        {signature.substr(0, 84), keys.publicKey, "the signature is not base64 of 64 bytes"},
        {"!" + signature.substr(1), keys.publicKey, "the signature is not base64 of 64 bytes"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ed25519::Verify(text, c.signature, c.publicKey), c.reason);

    std::string error;
    EXPECT_FALSE(
        Ed25519::Sign(text, "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n", error));
    EXPECT_EQ(error, "not an Ed25519 private key in PEM form");
}

}  // namespace
