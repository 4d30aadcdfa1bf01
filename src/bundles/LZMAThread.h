#pragma once
// Polls one LZMA decoding worker from the main thread and reports its end there.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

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
    struct Outcome {
        std::atomic<bool> done{false};
        std::string error;
    };

    std::thread mThread;
    uint64_t mOutputLimit;
    std::shared_ptr<Outcome> mOutcome = std::make_shared<Outcome>();
};
