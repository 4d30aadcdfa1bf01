#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads, the caller's among them, that share out numbered tasks. The other threads
// start with the first round of enough work to pay for them; smaller rounds run on the caller. With
// one worker no thread is started, so it runs where threads cannot.
class WorkerPool {
  public:
    using Task = std::function<void(std::size_t task, std::size_t worker)>;

    explicit WorkerPool(std::size_t workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    std::size_t Workers() const { return workers_; }

    // Runs `task` once for every number in [0, tasks), on whichever worker is free (worker 0 is the
    // caller), and returns when all have run. `work` is what the tasks do together, in expansions of a
    // board state (about a microsecond each).
    void Run(std::size_t tasks, const Task& task, std::size_t work);

  private:
    static constexpr std::size_t kWorkForThreads = 4096;

    void Serve(std::size_t worker);
    void TakeTasks(std::size_t worker);

    std::size_t workers_;
    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const Task* task_ = nullptr;
    std::size_t tasks_ = 0;
    std::atomic<std::size_t> next_{0};
    std::size_t running_ = 0;  // threads still at the current round
    std::size_t round_ = 0;    // counts the calls of Run, so that a thread joins each once
    bool stopping_ = false;
};
