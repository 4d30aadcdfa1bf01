// LZMA-alone coding: 13-byte header (properties, dictionary size, uncompressed size) and a raw stream.
#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "bundles/BundleFiles.h"
#include "bundles/CryptUtils.h"
#include "bundles/LzmaFileCoder.h"

namespace {

constexpr size_t kHeaderSize = 13;
constexpr uint64_t kUnknownSize = UINT64_MAX;
// The properties byte packs three settings as (pb * 5 + lp) * 9 + lc, so pb 2, lp 0 and lc 3 give
// 93. Encode sets the same three values in its options; if only one side changes, decoders misread
// the stream.
constexpr uint8_t kPropertiesLc3Lp0Pb2 = (2 * 5 + 0) * 9 + 3;

uint64_t ReadLittleEndian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

void WriteLittleEndian(uint8_t* bytes, uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A declared size above the limit is refused before any work is done.
std::string CheckDeclaredSize(const ScopedFd& in, uint64_t outputLimit) {
    uint8_t header[kHeaderSize];
    // pread leaves the file offset at 0, so the decoder still receives the header it has to parse.
    // An empty or shorter file fails here.
    if (::pread(in.Get(), header, kHeaderSize, 0) != static_cast<ssize_t>(kHeaderSize)) {
        return "LZMA stream is truncated";
    }
    uint64_t declared = ReadLittleEndian(header + 5, 8);
    // A size equal to the limit passes. An unknown size passes too and is held to the limit by
    // LzmaFileCoder::Flush during decoding.
    if (declared != kUnknownSize && declared > outputLimit) return "LZMA output exceeds the limit";
    return {};
}

std::unique_ptr<LzmaFileCoder> StartDecode(const std::string& inFile, const std::string& outFile,
                                           uint64_t outputLimit, std::string& error) {
    ScopedFd in = ScopedFd::OpenForReading(inFile);
    if (!in.IsOpen()) {
        error = "cannot open " + inFile;
        return nullptr;
    }
    if (error = CheckDeclaredSize(in, outputLimit); !error.empty()) return nullptr;
    lzma_stream stream = LZMA_STREAM_INIT;
    // The memory limit takes effect later: lzma_code compares it with what the header's dictionary
    // size needs and returns LZMA_MEMLIMIT_ERROR.
    if (lzma_ret ret = lzma_alone_decoder(&stream, CryptUtils::kLzmaMemoryLimit); ret != LZMA_OK) {
        lzma_end(&stream);
        error = ret == LZMA_MEM_ERROR ? "out of memory" : "LZMA decoder unavailable";
        return nullptr;
    }
    ScopedFd out = ScopedFd::OpenForWriting(outFile);
    if (!out.IsOpen()) {
        lzma_end(&stream);
        error = "cannot create " + outFile;
        return nullptr;
    }
    // The coder copies the stream struct and ends it in its destructor, so lzma_end must not be
    // called on the local one from here on; the failure returns above still have to.
    return std::make_unique<LzmaFileCoder>(stream, std::move(in), std::move(out), outFile, outputLimit);
}

std::string Encode(const std::string& inFile, const std::string& outFile) {
    ScopedFd in = ScopedFd::OpenForReading(inFile);
    struct stat info {};
    if (!in.IsOpen() || ::fstat(in.Get(), &info) != 0) return "cannot open " + inFile;
    const uint64_t size = static_cast<uint64_t>(info.st_size);

    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT)) return "LZMA preset unavailable";
    // Must equal the dictionary size written to the header below, because a decoder sizes its
    // window from that field.
    options.dict_size = CryptUtils::kLzmaDictionarySize;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.ext_flags = 0;  // the header carries the size, so no end marker
    // The EXT filter id obeys ext_flags; with plain LZMA_FILTER_LZMA1 the raw encoder would add an
    // end marker.
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) {
        lzma_end(&stream);
        return "LZMA encoder unavailable";
    }
    ScopedFd out = ScopedFd::OpenForWriting(outFile);
    if (!out.IsOpen()) {
        lzma_end(&stream);
        return "cannot create " + outFile;
    }
    uint8_t header[kHeaderSize];
    header[0] = kPropertiesLc3Lp0Pb2;
    WriteLittleEndian(header + 1, CryptUtils::kLzmaDictionarySize, 4);
    WriteLittleEndian(header + 5, size, 8);
    // Written before the coder takes the descriptor, so the raw stream follows at offset 13.
    if (!out.WriteAll(header, kHeaderSize)) {
        lzma_end(&stream);
        return "cannot write the output file";
    }
    LzmaFileCoder coder(stream, std::move(in), std::move(out), outFile, kUnknownSize);
    if (std::string error = coder.RunToEnd(); !error.empty()) return error;
    // The header already promises the size fstat gave, so an input that grew or shrank since then
    // yields a stream that contradicts it.
    if (coder.bytesIn() != size) return inFile + " changed while it was compressed";
    return {};
}

}  // namespace

std::unique_ptr<LzmaFileCoder> CryptUtils::StartDecompressFileLZMA(const std::string& inFile,
                                                                   const std::string& outFile,
                                                                   uint64_t outputLimit, std::string& error) {
    std::unique_ptr<LzmaFileCoder> coder = StartDecode(inFile, outFile, outputLimit, error);
    if (!coder) BundleFiles::Remove(outFile);
    return coder;
}

std::string CryptUtils::DecompressFileLZMA(const std::string& inFile, const std::string& outFile,
                                           uint64_t outputLimit) {
    std::string error;
    std::unique_ptr<LzmaFileCoder> coder = StartDecompressFileLZMA(inFile, outFile, outputLimit, error);
    return coder ? coder->RunToEnd() : error;
}

std::string CryptUtils::CompressFileLZMA(const std::string& inFile, const std::string& outFile) {
    std::string error = Encode(inFile, outFile);
    // Encode has returned, so its descriptors are closed. This also covers failures the coder does
    // not clean up itself: a failed header write and an input that changed size.
    if (!error.empty()) BundleFiles::Remove(outFile);
    return error;
}
