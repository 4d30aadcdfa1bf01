#pragma once
// Runs the registered benchmarks and prints, after the table, each goal as the ratio of two benchmarks
// of the same run. Every benchmark runs at least five repetitions and stands for its median, found by
// its exact name. A ratio is read from CPU time, or from wall time where the work happens outside this
// process's CPU (a timed child process, a wait on the disk); each line says which, and how many
// repetitions the medians come from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

enum class Measure {
    TimeAtMost,        // measured time / reference time, at most the goal
    ThroughputAtLeast  // reference time / measured time (the same work), at least the goal
};
enum class Clock { Cpu, Wall };

struct Goal {
    std::string label;
    std::string measured;  // benchmark function names, exactly as registered
    std::string reference;
    double goal;
    Measure measure = Measure::TimeAtMost;
    Clock clock = Clock::Cpu;
};

class GoalReporter : public benchmark::ConsoleReporter {
  public:
    struct Median {
        double cpuTime = 0, wallTime = 0;
        int repetitions = 0;
        std::map<std::string, double> counters;
    };
    using Extra = std::function<void(const GoalReporter&)>;

    GoalReporter(std::vector<Goal> goals, Extra extra) : goals_(std::move(goals)), extra_(std::move(extra)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            Median& median = medians_[run.run_name.function_name];
            median.cpuTime = run.GetAdjustedCPUTime();
            median.wallTime = run.GetAdjustedRealTime();
            median.repetitions = static_cast<int>(run.repetitions);
            for (const auto& [name, counter] : run.counters) median.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Goal& goal : goals_) PrintGoal(goal);
        if (extra_) extra_(*this);
    }

    // The median of the benchmark registered under `name`, or nullptr when it did not run.
    const Median* Find(const std::string& name) const {
        auto found = medians_.find(name);
        return found == medians_.end() ? nullptr : &found->second;
    }

  private:
    void PrintGoal(const Goal& goal) const {
        const Median* measured = Find(goal.measured);
        const Median* reference = Find(goal.reference);
        if (!measured || !reference) {
            std::printf("%s: not measured (%s or %s did not run)\n", goal.label.c_str(),
                        goal.measured.c_str(), goal.reference.c_str());
            return;
        }
        const bool cpu = goal.clock == Clock::Cpu;
        const double measuredTime = cpu ? measured->cpuTime : measured->wallTime;
        const double referenceTime = cpu ? reference->cpuTime : reference->wallTime;
        const bool time = goal.measure == Measure::TimeAtMost;
        const double ratio = time ? measuredTime / referenceTime : referenceTime / measuredTime;
        const bool met = time ? ratio <= goal.goal : ratio >= goal.goal;
        std::printf("%s: %s / %s %s = %.2fx (goal %s %.2fx: %s) [median of %d, %s time]\n",
                    goal.label.c_str(), goal.measured.c_str(), goal.reference.c_str(),
                    time ? "time" : "throughput", ratio, time ? "at most" : "at least", goal.goal,
                    met ? "met" : "MISSED", std::min(measured->repetitions, reference->repetitions),
                    cpu ? "CPU" : "wall");
    }

    std::vector<Goal> goals_;
    Extra extra_;
    std::map<std::string, Median> medians_;
};

// benchmark::Initialize with five repetitions reported as aggregates, unless the command line sets them.
inline void Initialize(int& argc, char**& argv) {
    static std::vector<std::string> storage;
    static std::vector<char*> arguments;
    storage.assign(argv, argv + argc);
    auto given = [&](const std::string& flag) {
        for (const std::string& argument : storage)
            if (argument.rfind(flag, 0) == 0) return true;
        return false;
    };
    if (!given("--benchmark_repetitions")) storage.push_back("--benchmark_repetitions=5");
    if (!given("--benchmark_report_aggregates_only"))
        storage.push_back("--benchmark_report_aggregates_only=true");
    arguments.clear();
    for (std::string& argument : storage) arguments.push_back(argument.data());
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
}

// Runs every registered benchmark and prints the goals, then whatever `extra` prints.
inline int RunWithGoals(int argc, char** argv, std::vector<Goal> goals, GoalReporter::Extra extra = {}) {
    Initialize(argc, argv);
    GoalReporter reporter(std::move(goals), std::move(extra));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
