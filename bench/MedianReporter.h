#pragma once

// The console report of Google Benchmark, keeping each benchmark's median
// (or its single run when it is not repeated) for a closing table.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            std::string name = run.run_name.str();
            for (const char* tail : {"/iterations:", "/real_time"})
                if (const std::size_t at = name.find(tail); at != std::string::npos)
                    name.resize(at);
            if (median || !m_times.count(name)) {
                m_times[name] = run.GetAdjustedRealTime();
                m_cpuTimes[name] = run.GetAdjustedCPUTime();
            }
        }
    }

    // The median of the benchmark registered under name (without its
    // "/iterations:" and "/real_time" tails) in its unit; -1 when it did not run.
    double time(const std::string& name) const {
        const auto it = m_times.find(name);
        return name.empty() || it == m_times.end() ? -1.0 : it->second;
    }

    // The same for the CPU time.
    double cpuTime(const std::string& name) const {
        const auto it = m_cpuTimes.find(name);
        return name.empty() || it == m_cpuTimes.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_cpuTimes;
};
