/*
 * Turns the bytes of an Ogg Vorbis file held in memory into an AudioClip with one or two
 * interleaved float channels. DecodeOgg opens a VorbisStream, whose MemoryStream feeds vorbisfile
 * through C callbacks, then checks the header and lets DecodeAll collect the samples. Failures
 * travel as text in result.error, and a clip is made only while that text is empty. The input is
 * viewed, not copied, so it has to stay valid until DecodeOgg returns.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/audio/AudioDecoding.h"

namespace engine {
namespace {

// About six minutes at 48 kHz: 128 MiB of stereo samples, whatever the stream claims.
constexpr int64_t kMaxFrames = int64_t{1} << 24;
// The highest rate a Vorbis encoder writes; anything above is a damaged header.
constexpr long kMaxSampleRate = 192000;
constexpr int kFramesPerRead = 4096;

// The file's bytes as the stream the decoder pulls from.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t offset = 0;

    // Follows the fread convention: only whole items are copied and 0 means the end. With 100
    // bytes left, size 1 and count 4096, it copies 100. A size of 0 is caught before the division.
    static size_t Read(void* out, size_t size, size_t count, void* source) {
        auto* stream = static_cast<MemoryStream*>(source);
        const size_t items = size == 0 ? 0 : std::min(count, (stream->bytes.size() - stream->offset) / size);
        if (items == 0) return 0;
        std::memcpy(out, stream->bytes.data() + stream->offset, items * size);
        stream->offset += items * size;
        return items;
    }
    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto* stream = static_cast<MemoryStream*>(source);
        const int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<int64_t>(stream->offset)
                                                  : static_cast<int64_t>(stream->bytes.size());
        // Compares offset with the room on either side of base instead of adding first, so a huge
        // offset cannot overflow. In a 100-byte stream at position 40, SEEK_CUR with -50 is
        // refused (-50 < -40), while 60 is accepted and lands exactly on the end.
        if (offset < -base || offset > static_cast<int64_t>(stream->bytes.size()) - base) return -1;
        stream->offset = static_cast<size_t>(base + offset);
        return 0;
    }
    static long Tell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->offset); }
};

std::string OpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis stream";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "damaged Vorbis header";
        default:
            return "unreadable Ogg stream (decoder error " + std::to_string(code) + ")";
    }
}

// An opened stream, cleared when it goes.
class VorbisStream {
  public:
    explicit VorbisStream(std::span<const uint8_t> bytes) : source_{bytes} {
        // The null close callback leaves the bytes to their owner; with seek and tell present,
        // vorbisfile can treat the stream as seekable.
        const ov_callbacks callbacks{&MemoryStream::Read, &MemoryStream::Seek, nullptr, &MemoryStream::Tell};
        openResult_ = ov_open_callbacks(&source_, &file_, nullptr, 0, callbacks);
    }
    ~VorbisStream() {
        // A failed open has already released what vorbisfile allocated, so only an opened file is
        // cleared.
        if (openResult_ == 0) ov_clear(&file_);
    }
    // file_ holds the address of source_, so a copy would read through another object's stream.
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int OpenResult() const { return openResult_; }
    OggVorbis_File* File() { return &file_; }

  private:
    MemoryStream source_;
    OggVorbis_File file_{};
    int openResult_ = -1;
};

// Appends the whole stream to samples, interleaved, keeping the first `channels` channels. Returns
// the reason of a failure, empty on success.
std::string DecodeAll(OggVorbis_File* file, const vorbis_info& format, int channels,
                      std::vector<float>& samples) {
    int64_t frames = 0;
    int link = 0;
    float** pcm = nullptr;
    // A read may give fewer frames than asked for; 0 is the end of the stream and stops the loop.
    // pcm points to one array per channel, owned by the decoder and good only until the next read.
    while (long got = ov_read_float(file, &pcm, kFramesPerRead, &link)) {
        if (got == OV_HOLE) continue;  // a lost page: the decoder picks up at the next one
        if (got < 0) return "damaged Vorbis audio (decoder error " + std::to_string(got) + ")";
        // A chained Ogg file may switch format at each link, but a clip has a single rate and
        // channel count.
        const vorbis_info* current = ov_info(file, link);
        if (!current || current->channels != format.channels || current->rate != format.rate)
            return "the sample format changes inside the stream";
        frames += got;
        // Checked before the append, so samples never holds more than kMaxFrames * channels
        // values.
        if (frames > kMaxFrames) return "longer than " + std::to_string(kMaxFrames) + " frames";
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c) samples.push_back(std::clamp(pcm[c][i], -1.0f, 1.0f));
    }
    return {};
}

}  // namespace

ClipDecodeResult DecodeOgg(std::span<const uint8_t> bytes, std::string name) {
    ClipDecodeResult result;
    VorbisStream stream(bytes);
    if (stream.OpenResult() != 0) {
        result.error = OpenError(stream.OpenResult());
        return result;
    }
    const vorbis_info* format = ov_info(stream.File(), -1);
    if (!format || format->channels < 1 || format->rate < 1 || format->rate > kMaxSampleRate) {
        result.error = "Vorbis header gives no usable channel count and sample rate";
        return result;
    }
    // Mono stays mono and 6 channels become 2, which keeps to the one or two channels AddResampled
    // is made for.
    const int channels = std::min(format->channels, 2);
    std::vector<float> samples;
    try {
        result.error = DecodeAll(stream.File(), *format, channels, samples);
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    }
    if (result.error.empty() && samples.empty()) result.error = "Ogg Vorbis stream holds no audio";
    // Samples decoded before a failure are dropped here, so a caller never gets a partial clip.
    if (!result.error.empty()) return result;
    result.clip = std::make_shared<AudioClip>(std::move(name), static_cast<int>(format->rate), channels,
                                              std::move(samples));
    return result;
}

}  // namespace engine
