#pragma once
// Console reporter that also prints, at the end, the throughput of a measured benchmark relative to a
// reference benchmark run in the same process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter(std::string measured, std::string reference, double goal)
        : measured_(std::move(measured)), reference_(std::move(reference)), goal_(goal) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end()) rates_[run.benchmark_name()] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        auto measured = FindRate(measured_);
        auto reference = FindRate(reference_);
        if (measured > 0 && reference > 0) {
            std::printf("throughput ratio %s / %s = %.2fx (goal %.2fx)\n", measured_.c_str(),
                        reference_.c_str(), measured / reference, goal_);
        }
    }

  private:
    double FindRate(const std::string& prefix) const {
        for (const auto& [name, rate] : rates_) {
            if (name.rfind(prefix, 0) == 0) return rate;
        }
        return 0;
    }

    std::string measured_;
    std::string reference_;
    double goal_;
    std::map<std::string, double> rates_;
};

// Runs every registered benchmark and prints the ratio of the two named ones.
inline int RunWithRatio(int argc, char** argv, const std::string& measured, const std::string& reference) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(measured, reference, 0.9);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
