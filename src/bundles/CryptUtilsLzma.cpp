// LZMA-alone coding: 13-byte header (properties, dictionary size, uncompressed size) and a raw stream.
#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "bundles/BundleFiles.h"
#include "bundles/CryptUtils.h"

namespace {

// One properties byte, four bytes of dictionary size and eight of uncompressed size.
constexpr size_t kHeaderSize = 13;
// All eight size bytes set to FF mean that the size is unknown. Encode also passes this value to
// Pump as an output limit that can never be exceeded.
constexpr uint64_t kUnknownSize = UINT64_MAX;
// The format packs the properties as (pb * 5 + lp) * 9 + lc, here 10 * 9 + 3 = 93 = 0x5D, the
// first byte of kLzmaTag.
constexpr uint8_t kPropertiesLc3Lp0Pb2 = (2 * 5 + 0) * 9 + 3;

// Frees the coder's memory on each return path. lzma_end accepts a stream that was initialised but
// never given a coder.
struct StreamGuard {
    lzma_stream stream = LZMA_STREAM_INIT;
    ~StreamGuard() { lzma_end(&stream); }
};

std::string DescribeCoderError(lzma_ret ret) {
    switch (ret) {
        case LZMA_MEMLIMIT_ERROR:
            return "LZMA stream needs more memory than allowed";
        case LZMA_FORMAT_ERROR:
            return "not an LZMA-alone stream";
        case LZMA_OPTIONS_ERROR:
            return "unsupported LZMA options";
        case LZMA_DATA_ERROR:
            return "corrupt LZMA data";
        case LZMA_BUF_ERROR:
            return "LZMA stream is truncated";
        case LZMA_MEM_ERROR:
            return "out of memory";
        default:
            return "LZMA coder error " + std::to_string(static_cast<int>(ret));
    }
}

// Feeds the whole input through the coder. Anything but a clean end of stream is a failure.
std::string Pump(lzma_stream& stream, const ScopedFd& in, const ScopedFd& out, uint64_t outputLimit) {
    std::unique_ptr<uint8_t[]> inBlock(new uint8_t[BundleFiles::kBlockSize]);
    std::unique_ptr<uint8_t[]> outBlock(new uint8_t[BundleFiles::kBlockSize]);
    lzma_action action = LZMA_RUN;
    // Starting with no input makes the first pass of the loop read a block.
    stream.avail_in = 0;
    stream.next_out = outBlock.get();
    stream.avail_out = BundleFiles::kBlockSize;
    for (;;) {
        if (stream.avail_in == 0 && action == LZMA_RUN) {
            long got = in.ReadSome(inBlock.get(), BundleFiles::kBlockSize);
            if (got < 0) return "cannot read the input file";
            stream.next_in = inBlock.get();
            stream.avail_in = static_cast<size_t>(got);
            // ReadSome returns a short count only at the end of the file, so this block is the
            // last. An input of exactly 1 MiB fills the first block, and the next read returns 0
            // and switches to LZMA_FINISH.
            if (static_cast<size_t>(got) < BundleFiles::kBlockSize) action = LZMA_FINISH;
        }
        lzma_ret ret = lzma_code(&stream, action);
        // Output is written when the block is full or the stream ends, so the final partial block
        // is not lost.
        if (stream.avail_out == 0 || ret == LZMA_STREAM_END) {
            // Checked before the write, so the output file never grows past the limit. It also
            // covers streams of unknown size, which CheckDeclaredSize lets through.
            if (stream.total_out > outputLimit) return "LZMA output exceeds the limit";
            size_t ready = BundleFiles::kBlockSize - stream.avail_out;
            if (!out.WriteAll(outBlock.get(), ready)) return "cannot write the output file";
            stream.next_out = outBlock.get();
            stream.avail_out = BundleFiles::kBlockSize;
        }
        if (ret == LZMA_STREAM_END) return {};
        // LZMA_OK means more work remains. A truncated stream ends here with LZMA_BUF_ERROR,
        // because under LZMA_FINISH the coder can make no further progress.
        if (ret != LZMA_OK) return DescribeCoderError(ret);
    }
}

uint64_t ReadLittleEndian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    // Goes from the last byte to the first, since the last is the most significant: 00 00 40 00
    // gives 0x00400000.
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

void WriteLittleEndian(uint8_t* bytes, uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A declared size above the limit is refused before any work is done.
std::string CheckDeclaredSize(const ScopedFd& in, uint64_t outputLimit) {
    uint8_t header[kHeaderSize];
    // pread leaves the file offset at 0, which matters because the decoder must receive the header
    // again from Pump.
    if (::pread(in.Get(), header, kHeaderSize, 0) != static_cast<ssize_t>(kHeaderSize)) {
        return "LZMA stream is truncated";
    }
    uint64_t declared = ReadLittleEndian(header + 5, 8);
    if (declared != kUnknownSize && declared > outputLimit) return "LZMA output exceeds the limit";
    return {};
}

std::string Decode(const std::string& inFile, const std::string& outFile, uint64_t outputLimit) {
    ScopedFd in = ScopedFd::OpenForReading(inFile);
    if (!in.IsOpen()) return "cannot open " + inFile;
    // Tested before the output is opened, so an oversized or too short input never creates or
    // truncates outFile.
    if (std::string error = CheckDeclaredSize(in, outputLimit); !error.empty()) return error;
    StreamGuard guard;
    lzma_ret ret = lzma_alone_decoder(&guard.stream, CryptUtils::kLzmaMemoryLimit);
    if (ret != LZMA_OK) return DescribeCoderError(ret);
    ScopedFd out = ScopedFd::OpenForWriting(outFile);
    if (!out.IsOpen()) return "cannot create " + outFile;
    return Pump(guard.stream, in, out, outputLimit);
}

// Writes the header by hand and then a raw LZMA stream, because the size has to be in the header
// before any data is coded.
std::string Encode(const std::string& inFile, const std::string& outFile) {
    ScopedFd in = ScopedFd::OpenForReading(inFile);
    struct stat info {};
    if (!in.IsOpen() || ::fstat(in.Get(), &info) != 0) return "cannot open " + inFile;
    const uint64_t size = static_cast<uint64_t>(info.st_size);

    lzma_options_lzma options;
    // The preset call returns true on failure. It fills in the match-finder settings, and the
    // fields that the header describes are then fixed below.
    if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT)) return "LZMA preset unavailable";
    options.dict_size = CryptUtils::kLzmaDictionarySize;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.ext_flags = 0;  // the header carries the size, so no end marker
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    StreamGuard guard;
    lzma_ret ret = lzma_raw_encoder(&guard.stream, filters);
    if (ret != LZMA_OK) return DescribeCoderError(ret);

    ScopedFd out = ScopedFd::OpenForWriting(outFile);
    if (!out.IsOpen()) return "cannot create " + outFile;
    uint8_t header[kHeaderSize];
    header[0] = kPropertiesLc3Lp0Pb2;
    // Must equal options.dict_size. 4 MiB is stored as 00 00 40 00, so together with the
    // properties byte the file starts with 5D 00 00 40, which IsLZMACompressFile looks for.
    WriteLittleEndian(header + 1, CryptUtils::kLzmaDictionarySize, 4);
    WriteLittleEndian(header + 5, size, 8);
    if (!out.WriteAll(header, kHeaderSize)) return "cannot write the output file";
    if (std::string error = Pump(guard.stream, in, out, kUnknownSize); !error.empty()) return error;
    // The header already holds the size taken by fstat, so a file that grew or shrank meanwhile
    // would yield a header that contradicts its data.
    if (guard.stream.total_in != size) return inFile + " changed while it was compressed";
    return {};
}

}  // namespace

std::string CryptUtils::DecompressFileLZMA(const std::string& inFile, const std::string& outFile,
                                           uint64_t outputLimit) {
    std::string error = Decode(inFile, outFile, outputLimit);
    // This runs for every failure, including one before the output was opened, so an older file at
    // outFile is removed too.
    if (!error.empty()) BundleFiles::Remove(outFile);  // partial output is never kept
    return error;
}

std::string CryptUtils::CompressFileLZMA(const std::string& inFile, const std::string& outFile) {
    std::string error = Encode(inFile, outFile);
    // As with decoding, an older file at outFile does not survive a failed attempt.
    if (!error.empty()) BundleFiles::Remove(outFile);
    return error;
}
