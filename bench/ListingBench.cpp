// Listing a folder in the main window against GNU `ls -1` sorting the same folder, for folders of
// 1,000 to 1,000,000 empty files, both in en_US.UTF-8: the CPU time per entry of the listing (this
// process) and of ls (the child), and their ratio. ls compares names through strcoll at every step
// of its sort; the listing computes one collation key per name, so it should cost at most half of
// ls at a million entries, and its time per entry should grow no faster than log N.

#include "BenchSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <locale.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::vector<std::int64_t> sizes = { 1'000, 10'000, 100'000, 1'000'000 };
constexpr const char* benchLocale = "en_US.UTF-8";

std::string fileName(std::int64_t index)
{
    return "file-" + std::to_string(index);
}

// The benchmark's folders, made in a scratch folder on first use.
class BenchFolders {
public:
    // A folder of `count` empty files, made on first use.
    const std::string& holding(std::int64_t count)
    {
        if (auto found = folders_.find(count); found != folders_.end())
            return found->second;
        const std::string path = root() + "/" + std::to_string(count);
        if (mkdir(path.c_str(), 0755) != 0)
            throw std::runtime_error("cannot create " + path);
        const std::string& made = folders_.emplace(count, path).first->second;
        for (std::int64_t i = 0; i < count; ++i) {
            // mknod makes an empty file without a descriptor to close.
            if (mknod((path + "/" + fileName(i)).c_str(), S_IFREG | 0644, 0) != 0)
                throw std::runtime_error("cannot create a file in " + path);
        }
        return made;
    }

    std::string root() const { return scratch_.path().string(); }

private:
    bench::ScratchFolder scratch_ { "listing-bench" };
    std::map<std::int64_t, std::string> folders_;
};

BenchFolders* folders = nullptr;

// Why ls cannot be the baseline here, or nothing when it can.
std::string lsUnavailable;

// The time per entry, in seconds, as a counter.
void countEntries(benchmark::State& state, std::int64_t entries)
{
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(entries),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["entries"] = static_cast<double>(entries);
}

void processFolder(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const platform::FolderItem folder(folders->holding(count));
    auto window = MainWindow::instance();
    for (auto _ : state) {
        window->processFolder(folder);
        // Work the list defers to the event loop belongs to the listing too.
        QApplication::processEvents();
    }
    if (window->MainListBox().RowCount() != count)
        state.SkipWithError("the list does not hold every entry");
    countEntries(state, count);
}

// The CPU time, in seconds, that `ls -1 folder` takes with its output thrown away; negative when
// it cannot be run or fails.
double lsCpuSeconds(const std::string& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "ls", option = "-1", path = folder;
    char* const arguments[] = { program.data(), option.data(), path.data(), nullptr };
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "ls", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // The CPU time of one ls run: far below where a double loses whole microseconds.
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void lsSorting(benchmark::State& state)
{
    if (!lsUnavailable.empty()) {
        state.SkipWithError(lsUnavailable.c_str());
        return;
    }
    const std::int64_t count = state.range(0);
    const std::string& path = folders->holding(count);
    for (auto _ : state) {
        const double seconds = lsCpuSeconds(path);
        if (seconds < 0) {
            state.SkipWithError("ls -1 could not be run or failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    countEntries(state, count);
}

// The console report, keeping each run's best time per entry for the final table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto entries = static_cast<std::int64_t>(run.counters.at("entries").value);
            const double nanoseconds = run.counters.at("per_entry").value * 1e9;
            auto& best = (run.run_name.function_name == "processFolder" ? listing_ : ls_)[entries];
            if (best == 0 || nanoseconds < best)
                best = nanoseconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printTable() const
    {
        std::printf("\nCPU time in %s\n%10s  %24s  %26s  %18s  %6s\n", benchLocale, "entries",
            "processFolder ns/entry", "ns/entry/log2(entries)", "ls -1 ns/entry", "ratio");
        for (const auto& [entries, listing] : listing_) {
            std::printf("%10lld  %24.1f  %26.2f", static_cast<long long>(entries), listing,
                listing / std::log2(static_cast<double>(entries)));
            if (const auto ls = ls_.find(entries); ls != ls_.end())
                std::printf("  %18.1f  %6.2f\n", ls->second, listing / ls->second);
            else
                std::printf("  %18s  %6s\n", "-", "-");
        }
        if (!lsUnavailable.empty())
            std::printf("no ls baseline: %s\n", lsUnavailable.c_str());
    }

private:
    std::map<std::int64_t, double> listing_;
    std::map<std::int64_t, double> ls_;
};

} // namespace

int main(int argc, char** argv)
{
    // The listing follows the collation locale of the environment, and so does ls.
    setenv("LC_ALL", benchLocale, 1);
    if (locale_t generated = newlocale(LC_ALL_MASK, benchLocale, nullptr))
        freelocale(generated);
    else
        lsUnavailable = std::string(benchLocale)
            + " is not generated, so ls would sort bytes; scripts/setup.sh run as root makes it";
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    BenchFolders made;
    folders = &made;

    const bench::OpenMainWindow window(made.root());

    for (const std::int64_t count : sizes) {
        benchmark::RegisterBenchmark("processFolder", processFolder)
            ->Arg(count)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ls -1", lsSorting)
            ->Arg(count)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }

    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    return 0;
}
