#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

/** The median and the largest time of one step, in microseconds. */
struct StepFigures
{
    double median = 0.0, max = 0.0;
};

/** Runs the step the given number of times (each after its preparation, which is not timed), prints
    the median and largest time of one step under the name, and returns them.
*/
inline StepFigures measureStep (const char* what, int runs, const std::function<void()>& prepare,
                                const std::function<void()>& step)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;

    for (int i = 0; i < runs; ++i)
    {
        prepare();
        const auto start = Clock::now();
        step();
        times.push_back (std::chrono::duration<double, std::micro> (Clock::now() - start).count());
    }

    std::sort (times.begin(), times.end());
    const StepFigures figures { times[times.size() / 2], times.back() };
    std::printf ("%-44s median %9.1f us, max %9.1f us over %d runs\n", what, figures.median, figures.max, runs);
    return figures;
}
