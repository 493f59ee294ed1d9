#pragma once
// A console reporter that also keeps every repetition of every case, so that a benchmark
// program can print its cases against their baselines once the run is over.
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

class RunTimesReporter : public benchmark::ConsoleReporter {
public:
    // Per iteration, in the case's own time unit, one entry per repetition.
    struct Samples {
        std::vector<double> real, cpu;
        std::map<std::string, double> counterMax;  // the largest value each counter reached
    };

    void ReportRuns(const std::vector<Run>& runs) override;

    // A case is named by its function name, then "/" and its arguments when it has any.
    const Samples* Find(const std::string& name) const;
    // Every case that ran, in name order.
    std::vector<std::string> Names() const;
    // 0 when the case did not run (filtered out, or it failed).
    double MinReal(const std::string& name) const;
    double MedianReal(const std::string& name) const;
    double MinCpu(const std::string& name) const;
    double MedianCpu(const std::string& name) const;
    double CounterMax(const std::string& name, const std::string& counter) const;

private:
    std::map<std::string, Samples> samples_;
};

// The fastest of the values (the least disturbed by other work on the machine), and the median.
double Min(const std::vector<double>& values);
double Median(std::vector<double> values);

}  // namespace bench_support
