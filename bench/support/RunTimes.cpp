/*
 * Collects benchmark results as they are reported and answers queries about them by case name.
 * ReportRuns files each successful repetition's times and counters in samples_, then lets the
 * console reporter print the runs. The queries look up the same key and reduce the stored values
 * on each call, so they reflect just the runs reported so far.
 */
#include "bench/support/RunTimes.h"

#include <algorithm>

namespace bench_support {

void RunTimesReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregate runs (mean, median, deviation) arrive here too and would otherwise be stored
        // as if they were repetitions.
        if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
        const std::string& args = run.run_name.args;
        // Repetitions share this key, so their samples gather in one entry: "BM_X" with args "64"
        // becomes "BM_X/64".
        Samples& samples = samples_[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
        samples.real.push_back(run.GetAdjustedRealTime());
        samples.cpu.push_back(run.GetAdjustedCPUTime());
        for (const auto& [counter, value] : run.counters) {
            // The first value seeds the maximum, so a counter that stays negative keeps its true
            // largest value rather than 0.
            auto [it, added] = samples.counterMax.try_emplace(counter, value.value);
            if (!added) it->second = std::max(it->second, value.value);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

const RunTimesReporter::Samples* RunTimesReporter::Find(const std::string& name) const {
    // A lookup with find adds no empty entry, which Names would then list as a case that ran.
    auto it = samples_.find(name);
    return it == samples_.end() ? nullptr : &it->second;
}

std::vector<std::string> RunTimesReporter::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : samples_) names.push_back(entry.first);
    return names;
}

namespace {

// `reduce` of one clock's values of a case; 0 when the case did not run.
template <typename Reduce>
double Reduced(const RunTimesReporter::Samples* samples, std::vector<double> RunTimesReporter::Samples::*clock, Reduce reduce) {
    return samples ? reduce(samples->*clock) : 0.0;
}

}  // namespace

double RunTimesReporter::MinReal(const std::string& name) const { return Reduced(Find(name), &Samples::real, Min); }
double RunTimesReporter::MedianReal(const std::string& name) const { return Reduced(Find(name), &Samples::real, Median); }
double RunTimesReporter::MinCpu(const std::string& name) const { return Reduced(Find(name), &Samples::cpu, Min); }
double RunTimesReporter::MedianCpu(const std::string& name) const { return Reduced(Find(name), &Samples::cpu, Median); }

double RunTimesReporter::CounterMax(const std::string& name, const std::string& counter) const {
    const Samples* samples = Find(name);
    if (!samples) return 0.0;
    auto it = samples->counterMax.find(counter);
    return it == samples->counterMax.end() ? 0.0 : it->second;
}

double Min(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// Taken by value because nth_element reorders the elements; the caller's samples keep their order.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    // With an even count this is the upper of the two middle values, not their average: 1, 2, 3, 4
    // gives index 2, hence 3.
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace bench_support
