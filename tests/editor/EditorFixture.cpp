#include "EditorFixture.h"

#include <QApplication>

#include <sys/stat.h>

EditorFixture::EditorFixture()
    : messageBox_(platform::messageBoxSeam(), [this](const std::string& text) { messages.push_back(text); })
    , beep_(platform::beepSeam(), [] { })
    , executable_(platform::Application::executableFileSeam(), [this] {
        return std::optional<platform::FolderItem>(
            platform::FolderItem(bundleParent / "Attribute Editor.app/Contents/MacOS/attribute-editor"));
    })
{
    app.registerAsCurrent();
    window_ = MainWindow::instance();
    window_->Show();
}

EditorFixture::~EditorFixture()
{
    window_->Close();
    QApplication::processEvents();
}

std::vector<std::string> EditorFixture::rows() const
{
    std::vector<std::string> texts;
    auto& list = window().MainListBox();
    for (std::int64_t row = 0; row < list.RowCount(); ++row)
        texts.push_back(list.CellValueAt(row, 0));
    return texts;
}

std::int64_t EditorFixture::rowOf(const std::string& name) const
{
    const auto texts = rows();
    for (std::size_t row = 0; row < texts.size(); ++row) {
        if (texts[row] == name)
            return static_cast<std::int64_t>(row);
    }
    return -1;
}

void EditorFixture::selectRow(const std::string& name)
{
    const std::int64_t row = rowOf(name);
    ASSERT_GE(row, 0) << "no row " << name;
    window().MainListBox().setSelected(row, true);
}

void EditorFixture::listTemp()
{
    window().processFolder(platform::FolderItem(temp.path()));
}
