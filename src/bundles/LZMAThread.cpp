/*
 * Carries one file decode from request to callback without blocking the frame loop. With threads,
 * Start launches a worker that fills a shared Outcome and Update polls its done flag; without
 * them, Start opens a coder and Update advances it slice by slice. Both ways finish in ReportEnd.
 * The error text may be read only once done is set.
 */
#include "bundles/LZMAThread.h"

#include "bundles/CryptUtils.h"
#include "engine/SceneObject.h"
#include "engine/data/Settings.h"

LZMAThread::LZMAThread(std::string key, std::string inFile, std::string outFile, uint64_t outputLimit,
                       Finished onFinished)
    : mName(std::move(key)),
      onFinished(std::move(onFinished)),
      mFilePaths{std::move(inFile), std::move(outFile)},
      mOutputLimit(outputLimit) {}

LZMAThread::~LZMAThread() {
#if !ZORBLY_NO_THREADS
    // Not joinable if Start never ran or Update has already joined. Destroying a thread that is
    // still joinable would terminate the program.
    if (mThread.joinable()) mThread.join();
#endif
}

#if ZORBLY_NO_THREADS
void LZMAThread::Start() {
    mCoder = CryptUtils::StartDecompressFileLZMA(mFilePaths[0], mFilePaths[1], mOutputLimit, mOutcome->error);
    // A failed opening leaves no coder, so the next Update goes straight to ReportEnd.
    if (!mCoder) mOutcome->done = true;
}

void LZMAThread::Update() {
    // An output of 1280 KiB takes steps of 512, 512 and 256 KiB, and the fourth Update reports it.
    if (mCoder) {
        // The end is reported on the next frame, as a worker's end is.
        if (mCoder->Step(kSliceBytes) != LzmaFileCoder::Status::Running) {
            mOutcome->error = mCoder->error();
            mOutcome->done = true;
            mCoder.reset();
        }
        return;
    }
    ReportEnd();
}
#else
void LZMAThread::Start() {
    // Captures copies and a share of the Outcome, not this, so the worker never touches the
    // component.
    mThread =
        std::thread([outcome = mOutcome, in = mFilePaths[0], out = mFilePaths[1], limit = mOutputLimit] {
            outcome->error = CryptUtils::DecompressFileLZMA(in, out, limit);
            // The release store publishes the error written before it to the acquire load in
            // Update.
            outcome->done.store(true, std::memory_order_release);
        });
}

void LZMAThread::Update() {
    if (!mOutcome->done.load(std::memory_order_acquire)) return;
    mThread.join();
    ReportEnd();
}
#endif

void LZMAThread::ReportEnd() {
    if (!mOutcome->done.load(std::memory_order_acquire)) return;
    // Copied to locals because destroying the scene object takes this component with it; no member
    // may be used afterwards.
    Finished finished = onFinished;
    std::string key = mName;
    std::string error = mOutcome->error;
    engine::Object::DestroyNow(sceneObject());
    if (finished) finished(key, error);
}

// Lives here rather than in CryptUtils.cpp so that programs using only the file coding need no engine.
void CryptUtils::DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile,
                                        const std::string& key,
                                        ED_2Param<std::string, std::string> onFinished) {
    engine::SceneObject* poller = engine::SceneObject::Create("__LZMAThread__");
    poller->KeepAcrossScenes();  // a scene load must not drop a decode the updater waits for
    poller->AddComponent<LZMAThread>(key, inFile, outFile, engine::Settings::Current().LzmaOutputCap(),
                                     std::move(onFinished));
}
