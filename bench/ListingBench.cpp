// Listing a folder in the main window against a bare opendir/readdir loop over the same folder,
// for folders of 1,000, 10,000 and 100,000 empty files: the time per entry of both and their
// ratio. The listing should cost a small constant factor over reading the folder, whatever its
// size.

#include "editor/MainWindow.h"
#include "shell/App.h"

#include "platform/runtime/Seam.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::vector<std::int64_t> sizes = { 1'000, 10'000, 100'000 };

struct CloseFolder {
    void operator()(DIR* folder) const { closedir(folder); }
};
using FolderHandle = std::unique_ptr<DIR, CloseFolder>;

std::string fileName(std::int64_t index)
{
    return "file-" + std::to_string(index);
}

// A folder under /tmp holding the benchmark's folders, removed with them at the end.
class BenchFolders {
public:
    BenchFolders()
    {
        char pattern[] = "/tmp/listing-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("cannot create a folder under /tmp");
        root_ = pattern;
    }
    ~BenchFolders()
    {
        for (const auto& [count, path] : folders_) {
            for (std::int64_t i = 0; i < count; ++i)
                unlink((path + "/" + fileName(i)).c_str());
            rmdir(path.c_str());
        }
        rmdir(root_.c_str());
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

    // A folder of `count` empty files, made on first use.
    const std::string& holding(std::int64_t count)
    {
        if (auto found = folders_.find(count); found != folders_.end())
            return found->second;
        const std::string path = root_ + "/" + std::to_string(count);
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

    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::map<std::int64_t, std::string> folders_;
};

BenchFolders* folders = nullptr;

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

void readFolder(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const std::string& path = folders->holding(count);
    std::int64_t listed = 0;
    for (auto _ : state) {
        const FolderHandle folder(opendir(path.c_str()));
        listed = 0;
        while (const dirent* entry = readdir(folder.get())) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                benchmark::DoNotOptimize(entry->d_name);
                ++listed;
            }
        }
    }
    if (listed != count)
        state.SkipWithError("readdir did not see every entry");
    countEntries(state, count);
}

// The console report, keeping each run's time per entry for the final table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto entries = static_cast<std::int64_t>(run.counters.at("entries").value);
            const double nanoseconds = run.counters.at("per_entry").value * 1e9;
            auto& best
                = (run.run_name.function_name == "processFolder" ? listing_ : reading_)[entries];
            if (best == 0 || nanoseconds < best)
                best = nanoseconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printTable() const
    {
        std::printf("\n%10s  %28s  %20s  %6s\n", "entries", "processFolder ns/entry",
            "readdir ns/entry", "ratio");
        for (const auto& [entries, listing] : listing_) {
            const auto reading = reading_.find(entries);
            if (reading == reading_.end())
                continue;
            std::printf("%10lld  %28.1f  %20.1f  %6.2f\n", static_cast<long long>(entries), listing,
                reading->second, listing / reading->second);
        }
    }

private:
    std::map<std::int64_t, double> listing_;
    std::map<std::int64_t, double> reading_;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    BenchFolders made;
    folders = &made;

    // The application object as the program has it, its bundle somewhere that need not exist.
    App app;
    const platform::SeamOverride<std::optional<platform::FolderItem>()> executable(
        platform::Application::executableFileSeam(), [&made] {
            return std::optional<platform::FolderItem>(platform::FolderItem(
                made.root() + "/Attribute Editor.app/Contents/MacOS/attribute-editor"));
        });
    app.registerAsCurrent();
    MainWindow::instance()->Show();

    for (const std::int64_t count : sizes) {
        benchmark::RegisterBenchmark("processFolder", processFolder)
            ->Arg(count)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("readdir", readFolder)
            ->Arg(count)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }

    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();

    MainWindow::instance()->Close();
    return 0;
}
