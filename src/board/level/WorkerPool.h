#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads, the caller's among them, that share out numbered tasks. With one worker no
// thread is started, so it runs where threads cannot.
class WorkerPool {
  public:
    using Task = std::function<void(std::size_t task, std::size_t worker)>;

    explicit WorkerPool(std::size_t workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    std::size_t Workers() const { return threads_.size() + 1; }

    // Runs `task` once for every number in [0, tasks), on whichever worker is free (worker 0 is the
    // caller), and returns when all have run.
    void Run(std::size_t tasks, const Task& task);

  private:
    void Serve(std::size_t worker);
    void TakeTasks(std::size_t worker);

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
