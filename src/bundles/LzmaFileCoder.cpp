/*
 * Pumps a file through liblzma into another file using one input and one output block, for
 * encoding and decoding alike. Each round of Step refills the input if it is used up, calls
 * lzma_code, and flushes the output block when it is full or the stream has ended. Position and
 * status live in the object, so a later Step resumes where the last one stopped. Finished and
 * Failed are final: further calls do no work.
 */
#include "bundles/LzmaFileCoder.h"

#include <algorithm>

namespace {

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

}  // namespace

LzmaFileCoder::LzmaFileCoder(const lzma_stream& stream, ScopedFd in, ScopedFd out, std::string outFile,
                             uint64_t outputLimit)
    : stream_(stream),
      in_(std::move(in)),
      out_(std::move(out)),
      outFile_(std::move(outFile)),
      outputLimit_(outputLimit),
      inBlock_(new uint8_t[BundleFiles::kBlockSize]),
      outBlock_(new uint8_t[BundleFiles::kBlockSize]) {
    stream_.avail_in = 0;
    // next_out doubles as the fill mark: its distance from the start of outBlock_ is the number of
    // bytes not yet written to the file.
    stream_.next_out = outBlock_.get();
}

LzmaFileCoder::~LzmaFileCoder() {
    lzma_end(&stream_);
}

LzmaFileCoder::Status LzmaFileCoder::Fail(std::string error) {
    error_ = std::move(error);
    status_ = Status::Failed;
    out_ = ScopedFd();
    BundleFiles::Remove(outFile_);  // partial output is never kept
    return status_;
}

bool LzmaFileCoder::Refill() {
    if (stream_.avail_in != 0 || action_ != LZMA_RUN) return true;
    const long got = in_.ReadSome(inBlock_.get(), BundleFiles::kBlockSize);
    if (got < 0) return false;
    stream_.next_in = inBlock_.get();
    stream_.avail_in = static_cast<size_t>(got);
    // Relies on ReadSome returning a short count only at the end of the file. An input of exactly
    // one block therefore needs a second read, which gets 0. After LZMA_FINISH no more input may
    // be supplied, hence the early return above.
    if (static_cast<size_t>(got) < BundleFiles::kBlockSize) action_ = LZMA_FINISH;
    return true;
}

bool LzmaFileCoder::Flush() {
    // total_out includes the block still in memory, so the block that crosses the limit is refused
    // before it is written. Reaching the limit exactly is allowed.
    if (stream_.total_out > outputLimit_) {
        Fail("LZMA output exceeds the limit");
        return false;
    }
    const size_t ready = static_cast<size_t>(stream_.next_out - outBlock_.get());
    if (!out_.WriteAll(outBlock_.get(), ready)) {
        Fail("cannot write the output file");
        return false;
    }
    stream_.next_out = outBlock_.get();
    return true;
}

LzmaFileCoder::Status LzmaFileCoder::Step(uint64_t outputBudget) {
    const bool bounded = outputBudget != UINT64_MAX;
    // Wraps around for an unbounded call, where it is not used.
    const uint64_t stopAt = stream_.total_out + outputBudget;
    while (status_ == Status::Running) {
        if (!Refill()) return Fail("cannot read the input file");
        // The coder writes no more than the slice has left, so a slice ends on its budget.
        const size_t space =
            BundleFiles::kBlockSize - static_cast<size_t>(stream_.next_out - outBlock_.get());
        // With 64 KiB free in the block and 30 KiB left in the slice, the coder is offered 30 KiB.
        stream_.avail_out =
            bounded ? static_cast<size_t>(std::min<uint64_t>(space, stopAt - stream_.total_out)) : space;
        const lzma_ret ret = lzma_code(&stream_, action_);
        const bool blockFull = stream_.next_out == outBlock_.get() + BundleFiles::kBlockSize;
        if ((blockFull || ret == LZMA_STREAM_END) && !Flush()) return status_;
        if (ret == LZMA_STREAM_END) {
            out_ = ScopedFd();
            status_ = Status::Finished;
        } else if (ret != LZMA_OK) {
            return Fail(DescribeCoderError(ret));
        } else if (bounded && stream_.total_out >= stopAt) {
            // A partly filled block stays in memory for the next Step, so bytesOut() can be ahead
            // of the file.
            break;
        }
    }
    return status_;
}

std::string LzmaFileCoder::RunToEnd() {
    // The status can be dropped: an unbounded Step ends only as Finished, with error_ empty, or as
    // Failed, with it set.
    Step(UINT64_MAX);
    return error_;
}
