/*
 * Creates Ed25519 key pairs, signs texts and checks signatures through OpenSSL's EVP interface.
 * Keys, contexts and memory buffers sit in unique_ptr wrappers, so early returns free them too.
 * Generate gives a PEM private key for Sign and a base64 public key for Verify, and Sign's base64
 * output is what Verify takes as the signature. Generate and Sign report failure through an empty
 * optional and `error`, while Verify returns the reason as text.
 */
#include "scripting/Ed25519.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <vector>

namespace scripting {
namespace {

constexpr size_t kPublicKeySize = 32;
constexpr size_t kSignatureSize = 64;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::string_view Trim(std::string_view text) {
    const char* kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string Base64(const unsigned char* data, size_t size) {
    // Each started group of 3 bytes becomes 4 characters: 32 bytes give 44, 64 give 88.
    // EVP_EncodeBlock also writes a zero after them, which lands on the string's own terminator.
    std::string text(4 * ((size + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data, static_cast<int>(size));
    return text;
}

// Decodes padded base64 of exactly `expected` bytes.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text, size_t expected) {
    text = Trim(text);
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), Bytes(text), static_cast<int>(text.size()));
    if (decoded < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: 44 characters ending in one '=' decode to 33,
    // and dropping 1 leaves the 32 of a key; 88 ending in '==' give 66, then 64.
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    bytes.resize(static_cast<size_t>(decoded) - padding);
    if (bytes.size() != expected) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<Ed25519::KeyPair> Ed25519::Generate(std::string& error) {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    unsigned char publicKey[kPublicKeySize];
    size_t publicSize = sizeof publicKey;
    Bio pem(BIO_new(BIO_s_mem()));
    // The null checks come first because the calls after them use both handles. With no cipher
    // given, the PEM text is unencrypted.
    if (!key || !pem || EVP_PKEY_get_raw_public_key(key.get(), publicKey, &publicSize) != 1 ||
        PEM_write_bio_PrivateKey(pem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        error = "cannot generate an Ed25519 key";
        return std::nullopt;
    }
    char* pemData = nullptr;
    // Points into the BIO's own buffer, so the text has to be copied out before `pem` is freed.
    const long pemSize = BIO_get_mem_data(pem.get(), &pemData);
    return KeyPair{std::string(pemData, static_cast<size_t>(pemSize)), Base64(publicKey, publicSize)};
}

std::optional<std::string> Ed25519::Sign(std::string_view message, std::string_view privatePem,
                                         std::string& error) {
    Bio pem(BIO_new_mem_buf(privatePem.data(), static_cast<int>(privatePem.size())));
    Key key(pem ? PEM_read_bio_PrivateKey(pem.get(), nullptr, nullptr, nullptr) : nullptr);
    // PEM can hold other kinds of key, such as RSA, which would parse without an error.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) {
        error = "not an Ed25519 private key in PEM form";
        return std::nullopt;
    }
    Context context(EVP_MD_CTX_new());
    unsigned char signature[kSignatureSize];
    size_t signatureSize = sizeof signature;
    // No digest is named because Ed25519 does its own hashing; it takes the whole message in one
    // call rather than in updates.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature, &signatureSize, Bytes(message), message.size()) != 1) {
        error = "signing failed";
        return std::nullopt;
    }
    return Base64(signature, signatureSize);
}

std::string Ed25519::Verify(std::string_view message, std::string_view signature,
                            std::string_view publicKey) {
    const auto keyBytes = FromBase64(publicKey, kPublicKeySize);
    if (!keyBytes) return "the public key is not base64 of 32 bytes";
    const auto signatureBytes = FromBase64(signature, kSignatureSize);
    if (!signatureBytes) return "the signature is not base64 of 64 bytes";
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, keyBytes->data(), keyBytes->size()));
    Context context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return "the public key is not a valid Ed25519 key";
    // Anything but 1 is a failure: 0 means a mismatch, other values an error, and both give the
    // same answer.
    if (EVP_DigestVerify(context.get(), signatureBytes->data(), signatureBytes->size(), Bytes(message),
                         message.size()) != 1)
        return "the signature does not match the text";
    return {};
}

}  // namespace scripting
