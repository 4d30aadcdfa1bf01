#pragma once
// Digests and LZMA-alone file coding used by the bundle updater, the content tool and the player id.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/core/Delegates.h"

class LzmaFileCoder;

class CryptUtils {
  public:
    // Bounds the decoder's allocations (dictionary and state), whatever a header asks for.
    static constexpr uint64_t kLzmaMemoryLimit = 256ull << 20;
    // Default bound on the bytes one decode may write: a tiny input can expand without limit.
    static constexpr uint64_t kDefaultLzmaOutputLimit = 512ull << 20;
    // The header our writer produces and the recognition test accepts: lc3/lp0/pb2, 4 MiB dictionary.
    static constexpr uint32_t kLzmaTag = 0x4000005D;
    static constexpr uint32_t kLzmaDictionarySize = 4u << 20;

    // MD5 as 32 upper-case hexadecimal digits; text is hashed as its UTF-8 bytes.
    static std::string Md5(std::string_view text);
    // Digest of the whole file, or the empty string when it cannot be read (never equal to a digest).
    static std::string Md5FromFile(const std::string& filePath);
    // Hexadecimal digests compared without regard to case; an empty one equals nothing.
    static bool SameDigest(std::string_view a, std::string_view b);

    // True exactly when the first four bytes are 5D 00 00 40 (a shorter file reads as zero-padded).
    static bool IsLZMACompressFile(const std::string& filePath);

    // Decodes an LZMA-alone file (known size, or unknown size with an end marker). Returns the empty
    // string on success, else the reason; on failure nothing is left at outFile.
    static std::string DecompressFileLZMA(const std::string& inFile, const std::string& outFile,
                                          uint64_t outputLimit = kDefaultLzmaOutputLimit);
    // The same decode, started but run in slices by the caller (LzmaFileCoder::Step); nullptr with
    // `error` set when it cannot start.
    static std::unique_ptr<LzmaFileCoder> StartDecompressFileLZMA(const std::string& inFile,
                                                                  const std::string& outFile,
                                                                  uint64_t outputLimit, std::string& error);
    // The same decode on a worker thread (in slices on the frames where there are no threads), polled
    // each frame by an "__LZMAThread__" scene object; onFinished runs on the main thread with key and
    // the decode's error text (empty on success), at the earliest one frame after the worker ends. The output
    // limit is the settings' cap. Needs a running engine (defined with LZMAThread).
    static void DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile,
                                       const std::string& key,
                                       ED_2Param<std::string, std::string> onFinished);
    // Writes an LZMA-alone file with the tag above and the real uncompressed size in its header.
    // Returns the empty string on success, else the reason.
    static std::string CompressFileLZMA(const std::string& inFile, const std::string& outFile);
};
