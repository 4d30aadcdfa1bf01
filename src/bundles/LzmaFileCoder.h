#pragma once
// One LZMA coding pass from a file into a file, run to its end at once or in slices of output, so a
// program without threads can decode across frames. Anything but a clean end of stream is a
// failure, and a failed pass removes its output file.
#include <lzma.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bundles/BundleFiles.h"

class LzmaFileCoder {
  public:
    enum class Status { Running, Finished, Failed };

    // Codes `in` into `outFile` (already open as `out`) through `stream`, an initialised coder that
    // the pass now owns; output beyond `outputLimit` fails the pass.
    LzmaFileCoder(const lzma_stream& stream, ScopedFd in, ScopedFd out, std::string outFile,
                  uint64_t outputLimit);
    ~LzmaFileCoder();
    LzmaFileCoder(const LzmaFileCoder&) = delete;
    LzmaFileCoder& operator=(const LzmaFileCoder&) = delete;

    // Codes until about `outputBudget` more bytes were written, the stream ended or it failed.
    Status Step(uint64_t outputBudget);
    // Codes to the end; the empty string on success, else why it failed.
    std::string RunToEnd();

    Status status() const { return status_; }
    const std::string& error() const { return error_; }
    uint64_t bytesIn() const { return stream_.total_in; }
    uint64_t bytesOut() const { return stream_.total_out; }

  private:
    Status Fail(std::string error);
    // Reads the next input block when the coder has used the last one.
    bool Refill();
    // Writes the coded block out; false (failed) on a write error or past the limit.
    bool Flush();

    lzma_stream stream_;
    ScopedFd in_;
    ScopedFd out_;
    std::string outFile_;
    uint64_t outputLimit_;
    std::unique_ptr<uint8_t[]> inBlock_;
    std::unique_ptr<uint8_t[]> outBlock_;
    lzma_action action_ = LZMA_RUN;
    Status status_ = Status::Running;
    std::string error_;
};
