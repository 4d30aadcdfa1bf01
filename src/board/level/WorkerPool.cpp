/*
 * Shares numbered tasks out through one atomic counter. Run publishes a round under the lock,
 * wakes the threads and takes numbers itself as worker 0. It returns once the started threads have
 * left the round, so the caller's task outlives its use. Calls of Run must not overlap, since
 * rounds share one set of fields.
 */
#include "board/level/WorkerPool.h"

#include <algorithm>

WorkerPool::WorkerPool(std::size_t workers) : workers_(std::max<std::size_t>(1, workers)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Set under the lock, so that a thread between testing its condition and going to sleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Run(std::size_t tasks, const Task& task, std::size_t work) {
    if (workers_ == 1 || tasks < 2 || work < kWorkForThreads) {
        for (std::size_t number = 0; number < tasks; ++number) task(number, 0);
        return;
    }
    for (std::size_t worker = threads_.size() + 1; worker < workers_; ++worker)
        threads_.emplace_back([this, worker] { Serve(worker); });
    {
        std::lock_guard<std::mutex> hold(lock_);
        task_ = &task;
        tasks_ = tasks;
        next_.store(0, std::memory_order_relaxed);
        // Counts threads, not tasks: one that wakes late and gets no number must still check out
        // before next_ is reset.
        running_ = threads_.size();
        ++round_;
    }
    wake_.notify_all();
    TakeTasks(0);
    std::unique_lock<std::mutex> hold(lock_);
    finished_.wait(hold, [this] { return running_ == 0; });
    task_ = nullptr;
}

void WorkerPool::Serve(std::size_t worker) {
    std::size_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
        }
        TakeTasks(worker);
        std::lock_guard<std::mutex> hold(lock_);
        if (--running_ == 0) finished_.notify_one();
    }
}

void WorkerPool::TakeTasks(std::size_t worker) {
    for (std::size_t number = next_.fetch_add(1, std::memory_order_relaxed); number < tasks_;
         number = next_.fetch_add(1, std::memory_order_relaxed)) {
        (*task_)(number, worker);
    }
}
