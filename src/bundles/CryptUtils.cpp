/*
 * Computes MD5 digests of text and files, compares digests and recognises LZMA-tagged files by
 * their first four bytes. Both digest methods start from the same context helper and end in the
 * same hexadecimal formatter. Failure is reported as an empty string, which the comparison treats
 * as equal to nothing. No state is kept between calls.
 */
#include "bundles/CryptUtils.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "bundles/BundleFiles.h"

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Gives a context ready for updates, or null when it cannot be created or initialised; callers
// test for null.
DigestContext NewMd5Context() {
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) context.reset();
    return context;
}

std::string FinishAsUpperHex(EVP_MD_CTX* context) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest, &length) != 1) return {};
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Two digits per byte, high half first: 0xA7 becomes "A7", and MD5's 16 bytes become 32
    // characters.
    std::string hex(length * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace

std::string CryptUtils::Md5(std::string_view text) {
    DigestContext context = NewMd5Context();
    if (!context || EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1) return {};
    return FinishAsUpperHex(context.get());
}

bool CryptUtils::SameDigest(std::string_view a, std::string_view b) {
    // Checking a alone is enough: an empty b differs in length from a non-empty a, and this form
    // of std::equal then returns false.
    return !a.empty() && std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

std::string CryptUtils::Md5FromFile(const std::string& filePath) {
    ScopedFd file = ScopedFd::OpenForReading(filePath);
    DigestContext context = NewMd5Context();
    if (!file.IsOpen() || !context) return {};
    // The one-megabyte block lives on the heap because it could overflow a thread's stack.
    std::unique_ptr<char[]> block(new char[BundleFiles::kBlockSize]);
    for (;;) {
        long got = file.ReadSome(block.get(), BundleFiles::kBlockSize);
        // A read error discards the partial digest, so a half-read file never yields a plausible
        // value.
        if (got < 0) return {};
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), block.get(), static_cast<size_t>(got)) != 1) return {};
    }
    return FinishAsUpperHex(context.get());
}

bool CryptUtils::IsLZMACompressFile(const std::string& filePath) {
    ScopedFd file = ScopedFd::OpenForReading(filePath);
    unsigned char head[4] = {0, 0, 0, 0};
    if (!file.IsOpen() || file.ReadSome(head, sizeof head) < 0) return false;
    // Assembled lowest byte first, whatever the machine's byte order: 5D 00 00 40 gives
    // 0x4000005D. Widening before the shift keeps a high last byte out of the sign bit.
    uint32_t tag =
        uint32_t{head[0]} | uint32_t{head[1]} << 8 | uint32_t{head[2]} << 16 | uint32_t{head[3]} << 24;
    return tag == kLzmaTag;
}
