/*
 * Measures two steps of answering a date: computing weekday codes across a thousand years of
 * dates, and laying out and writing one result line. The weekday case builds its date list once
 * and reports an error instead of a time when a code disagrees with the standard library, so a
 * fast wrong answer cannot pass as a gain.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "report.hpp"
#include "weekday.hpp"

namespace {

// Every day from 1753 to 2752, in order.
const std::vector<DateTriple>& every_day() {
    static const std::vector<DateTriple> dates = [] {
        std::vector<DateTriple> all;
        using namespace std::chrono;
        const sys_days last = year_month_day(year(2752), month(12), day(31));
        // Steps in sys_days, a plain count of days, because year_month_day has no arithmetic in
        // days; the calendar fields are taken back from each step.
        for (sys_days date = year_month_day(year(1753), month(1), day(1)); date <= last; date += days(1)) {
            const year_month_day ymd(date);
            all.push_back({static_cast<std::int32_t>(static_cast<unsigned>(ymd.month())),
                           static_cast<std::int32_t>(static_cast<unsigned>(ymd.day())),
                           static_cast<std::int32_t>(static_cast<int>(ymd.year()))});
        }
        return all;
    }();
    return dates;
}

// Times the weekday of every day from 1753 to 2752, after checking each against the standard library's.
void ComputeWeekdayCode(benchmark::State& state) {
    const std::vector<DateTriple>& dates = every_day();
    for (const DateTriple& date : dates) {
        using namespace std::chrono;
        const year_month_day ymd(year(date.year), month(static_cast<unsigned>(date.month)),
                                 day(static_cast<unsigned>(date.day)));
        // c_encoding() counts from Sunday as 0, the codes here from Sunday as 1: Thursday
        // 12/31/2026 gives 4 + 1 = 5.
        if (compute_weekday_code(date.month, date.day, date.year) !=
            static_cast<std::int32_t>(weekday(sys_days(ymd)).c_encoding()) + 1) {
            state.SkipWithError("a weekday differs from std::chrono's");
            return;
        }
    }
    for (auto _ : state) {
        for (const DateTriple& date : dates) {
            benchmark::DoNotOptimize(compute_weekday_code(date.month, date.day, date.year));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dates.size()));
}
BENCHMARK(ComputeWeekdayCode);

void WriteResultLine(benchmark::State& state) {
    std::string written;
    Writer out(written);
    const DateTriple date{12, 31, 2026};
    for (auto _ : state) {
        // Emptied each round, so that text which has reached the string does not pile up over the
        // iterations.
        written.clear();
        ResultLine line = lay_out_result_line(date, 5);
        write_result_line(out, '_', line);
    }
    benchmark::DoNotOptimize(written);
}
BENCHMARK(WriteResultLine);

}  // namespace
