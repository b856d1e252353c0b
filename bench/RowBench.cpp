// Showing the attributes of a row of the main window, in a folder without ".hidden" (most
// folders) and in one with it, and raising and catching one error. Showing a row raises no error
// on the way, so a folder without the list costs no more than one with it; raising an error
// names no function until its stack is read, so it costs a few microseconds.

#include "BenchSupport.h"

#include "platform/errors/RuntimeException.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of empty files without ".hidden" and one with it, in a scratch folder.
class BenchFolders {
public:
    BenchFolders()
    {
        for (const std::filesystem::path& folder : { plain(), listed() }) {
            std::filesystem::create_directory(folder);
            for (int i = 0; i < 100; ++i)
                std::ofstream(folder / ("file-" + std::to_string(i)));
        }
        std::ofstream(listed() / ".hidden") << "file-0\n";
    }

    const std::filesystem::path& root() const { return scratch_.path(); }
    std::filesystem::path plain() const { return root() / "plain"; }
    std::filesystem::path listed() const { return root() / "listed"; }

private:
    bench::ScratchFolder scratch_ { "row-bench" };
};

void displayRow(benchmark::State& state, const std::filesystem::path& folder)
{
    auto window = MainWindow::instance();
    window->processFolder(platform::FolderItem(folder.string()));
    std::int64_t row = 0;
    for (auto _ : state) {
        window->displayProperties(window->rowItem(row));
        row = (row + 1) % window->MainListBox().RowCount();
    }
    if (window->NameTextField().Text().empty())
        state.SkipWithError("no row was shown");
}

void raiseAndCatch(benchmark::State& state)
{
    for (auto _ : state) {
        try {
            throw platform::systemError(ENOENT, "/a/.hidden");
        } catch (const platform::IOException& error) {
            benchmark::DoNotOptimize(error.ErrorNumber);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    const BenchFolders folders;
    const bench::OpenMainWindow window(folders.root());

    benchmark::RegisterBenchmark("displayRow/without .hidden", displayRow, folders.plain())
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("displayRow/with .hidden", displayRow, folders.listed())
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("raiseAndCatch", raiseAndCatch)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
