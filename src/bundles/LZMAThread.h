#pragma once
// Polls one LZMA decoding worker from the main thread and reports its end there. A build without
// threads (ZORBLY_NO_THREADS, the browser) decodes in bounded slices on the frames instead.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "bundles/LzmaFileCoder.h"

#include "engine/Component.h"
#include "ui/core/Delegates.h"

class LZMAThread : public engine::Component {
  public:
    // Called with the key and the empty string on success, else the reason the decode failed.
    using Finished = ED_2Param<std::string, std::string>;

    LZMAThread(std::string key, std::string inFile, std::string outFile, uint64_t outputLimit,
               Finished onFinished);
    // Waits for a worker that is still running, so that no thread outlives its files' owner.
    ~LZMAThread() override;

    void Start() override;
    void Update() override;

    std::string mName;
    Finished onFinished;
    std::string mFilePaths[2];

  private:
    // Once the decode ended: removes the poller and calls onFinished.
    void ReportEnd();

    struct Outcome {
        std::atomic<bool> done{false};
        std::string error;
    };

#if ZORBLY_NO_THREADS
    // Output decoded per frame: a few milliseconds of work, so the frame rate holds.
    static constexpr uint64_t kSliceBytes = 512u << 10;
    std::unique_ptr<LzmaFileCoder> mCoder;
#else
    std::thread mThread;
#endif
    uint64_t mOutputLimit;
    std::shared_ptr<Outcome> mOutcome = std::make_shared<Outcome>();
};
