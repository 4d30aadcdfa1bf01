#include "engine/net/HttpRequest.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
HttpRequest::HttpRequest(std::string url, HttpOptions options)
    : url_(std::move(url)), options_(std::move(options)) {}

HttpRequest::~HttpRequest() {
    CloseTransfer();
}

float HttpRequest::progress() const {
    if (done_ && error_.empty()) return 1.0f;
    // Covers both an unknown size (-1) and an announced size of 0, avoiding a division by zero.
    // With 50 of 200 bytes received the result is 0.25.
    if (expectedBytes_ <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(downloadedBytes_) / static_cast<double>(expectedBytes_));
}

fs::path HttpRequest::PartialFile() const {
    return fs::path(options_.downloadFile).concat(".part");
}

size_t HttpRequest::Receive(const char* data, size_t size) {
    if (file_) {
        const size_t written = std::fwrite(data, 1, size, file_);
        // The transfer's own message would only say that writing failed, not why (a full disk).
        if (written < size && writeError_.empty())
            writeError_ = "cannot write " + PartialFile().string() + ": " + std::strerror(errno);
        size = written;
    } else {
        body_.append(data, size);
    }
    downloadedBytes_ += size;
    return size;
}

bool HttpRequest::OpenPartialFile() {
    if (options_.downloadFile.empty()) return true;
    file_ = std::fopen(PartialFile().c_str(), "wb");
    if (file_) return true;
    Fail("cannot write " + PartialFile().string() + ": " + std::strerror(errno));
    return false;
}

void HttpRequest::FinishFile() {
    if (file_ && std::fclose(file_) != 0 && error_.empty())
        error_ = "cannot write " + PartialFile().string() + ": " + std::strerror(errno);
    file_ = nullptr;
    std::error_code fileError;
    if (!options_.downloadFile.empty()) {
        if (error_.empty()) fs::rename(PartialFile(), options_.downloadFile, fileError);
        if (fileError) error_ = "cannot write " + options_.downloadFile.string() + ": " + fileError.message();
        if (!error_.empty()) fs::remove(PartialFile(), fileError);
    }
}

void HttpRequest::Fail(std::string reason) {
    // Closes the file before the partial copy is deleted; handles that were never opened are
    // skipped.
    CloseTransfer();
    if (!options_.downloadFile.empty()) {
        std::error_code ignored;
        fs::remove(PartialFile(), ignored);
    }
    error_ = std::move(reason);
    done_ = true;
}

}  // namespace engine
