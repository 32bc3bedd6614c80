#pragma once
// Two sides of a comparison run one after the other in every iteration of a benchmark: whatever
// else the machine does slows both alike, so the ratio of their summed times holds where the
// times of separate runs wander.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

// The calling thread's CPU time, in milliseconds.
inline double ThreadCpuMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// Wall time, in milliseconds.
inline double SteadyMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The two sides' times summed over the iterations, on one clock; reported per iteration as
// "engine_ms" and "raw_ms", and their ratio as "engine_per_raw".
class InTurnTimes
{
public:
    explicit InTurnTimes(double (*clock)()) : m_Clock(clock) {}

    template<class Engine, class Raw>
    void Run(Engine&& engine, Raw&& raw)
    {
        Run(engine, [] {}, raw);
    }

    // With an untimed step between the sides (what the raw side sets up from the engine's result).
    template<class Engine, class Between, class Raw>
    void Run(Engine&& engine, Between&& between, Raw&& raw)
    {
        const double start = m_Clock();
        engine();
        m_Engine += m_Clock() - start;
        between();
        const double rawStart = m_Clock();
        raw();
        m_Raw += m_Clock() - rawStart;
    }

    void Report(benchmark::State& state) const
    {
        const double iterations = double(state.iterations());
        state.counters["engine_ms"] = m_Engine / iterations;
        state.counters["raw_ms"] = m_Raw / iterations;
        state.counters["engine_per_raw"] = m_Raw > 0.0 ? m_Engine / m_Raw : 0.0;
    }

private:
    double (*m_Clock)();
    double m_Engine = 0.0;
    double m_Raw = 0.0;
};
