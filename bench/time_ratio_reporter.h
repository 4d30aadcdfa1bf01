#pragma once
// Console reporter that prints, after the table, how many times longer measured benchmarks take than a
// reference benchmark of the same run. With --benchmark_repetitions each benchmark is stood for by its
// median, so a noisy machine can be measured with several repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TimeRatioReporter : public benchmark::ConsoleReporter {
  public:
    struct Ratio {
        std::string label, measured;
    };

    TimeRatioReporter(std::string reference, std::vector<Ratio> ratios, double goal)
        : reference_(std::move(reference)), ratios_(std::move(ratios)), goal_(goal) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration)
                nanoseconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const double reference = nanoseconds_[reference_];
        for (const Ratio& ratio : ratios_) {
            const double measured = nanoseconds_[ratio.measured];
            if (measured > 0 && reference > 0)
                std::printf("%s / %s = %.2fx (goal at most %.1fx)\n", ratio.label.c_str(), reference_.c_str(),
                            measured / reference, goal_);
        }
    }

  private:
    std::string reference_;
    std::vector<Ratio> ratios_;
    double goal_;
    std::map<std::string, double> nanoseconds_;
};
