// Showing the attributes of a row of the main window, in a folder without ".hidden" (most
// folders) and in one with it, and raising and catching one error. Showing a row raises no error
// on the way, so a folder without the list costs no more than one with it; raising an error
// names no function until its stack is read, so it costs a few microseconds.

#include "editor/MainWindow.h"
#include "shell/App.h"

#include "platform/base/Seam.h"
#include "platform/errors/RuntimeException.h"
#include "platform/files/Bundle.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// A folder under /tmp holding a folder of empty files without ".hidden" and one with it, removed
// at the end.
class BenchFolders {
public:
    BenchFolders()
    {
        char pattern[] = "/tmp/row-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("cannot create a folder under /tmp");
        root_ = pattern;
        for (const std::filesystem::path& folder : { plain(), listed() }) {
            std::filesystem::create_directory(folder);
            for (int i = 0; i < 100; ++i)
                std::ofstream(folder / ("file-" + std::to_string(i)));
        }
        std::ofstream(listed() / ".hidden") << "file-0\n";
    }
    ~BenchFolders() { std::filesystem::remove_all(root_); }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path plain() const { return root_ / "plain"; }
    std::filesystem::path listed() const { return root_ / "listed"; }

private:
    std::filesystem::path root_;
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

    // The application object as the program has it, its bundle somewhere that need not exist.
    App app;
    const platform::SeamOverride<std::optional<platform::FolderItem>()> executable(
        platform::executableFileSeam(), [&folders] {
            return std::optional<platform::FolderItem>(platform::FolderItem(
                folders.root() / "Attribute Editor.app/Contents/MacOS/attribute-editor"));
        });
    app.registerAsCurrent();
    MainWindow::instance()->Show();

    benchmark::RegisterBenchmark("displayRow/without .hidden", displayRow, folders.plain())
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("displayRow/with .hidden", displayRow, folders.listed())
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("raiseAndCatch", raiseAndCatch)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    MainWindow::instance()->Close();
    return 0;
}
