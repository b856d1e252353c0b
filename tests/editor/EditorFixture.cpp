/*
 * Drives the editor's main window as a user would, for tests. The constructor puts seam overrides
 * in place so message box texts land in messages, beeps do nothing and the executable is reported
 * inside bundleParent's app bundle; then it registers the App and shows the window. The helpers
 * find rows by their first-column text and send real Qt mouse and drag-and-drop events to the
 * list's widget.
 */
#include "EditorFixture.h"

#include "platform/files/Bundle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

EditorFixture::EditorFixture()
    : messageBox_(
        platform::messageBoxSeam(), [this](const std::string& text) { messages.push_back(text); })
    , beep_(platform::beepSeam(), [] {})
    , executable_(platform::executableFileSeam(), [this] {
        // The executable is reported inside bundleParent's app bundle, so tests can lay files out
        // around it.
        return std::optional<platform::FolderItem>(platform::FolderItem(
            bundleParent / "Attribute Editor.app/Contents/MacOS/attribute-editor"));
    })
{
    // The App is registered before MainWindow::instance() is asked for the window.
    app.registerAsCurrent();
    window_ = MainWindow::instance();
    window_->Show();
}

EditorFixture::~EditorFixture()
{
    // Processing events after Close lets the queued work from closing run before the fixture's
    // members are destroyed.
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
    // Returns the first match, so with duplicate names the later rows are never found.
    for (std::size_t row = 0; row < texts.size(); ++row) {
        if (texts[row] == name)
            return static_cast<std::int64_t>(row);
    }
    return -1;
}

void EditorFixture::selectRow(const std::string& name)
{
    const std::int64_t row = rowOf(name);
    // A failed ASSERT in a helper leaves only this helper, not the test; the test goes on after
    // the failure is recorded.
    ASSERT_GE(row, 0) << "no row " << name;
    window().MainListBox().setSelected(row, true);
}

void EditorFixture::listTemp()
{
    window().processFolder(platform::FolderItem(temp.path()));
}

void EditorFixture::doubleClickRow(const std::string& name)
{
    const std::int64_t row = rowOf(name);
    ASSERT_GE(row, 0) << "no row " << name;
    auto* view = qobject_cast<QAbstractItemView*>(window().MainListBox().widget());
    ASSERT_NE(view, nullptr);
    const QModelIndex index = view->model()->index(static_cast<int>(row), 0);
    // Scrolling first keeps the row's rectangle inside the viewport, where the clicks land.
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // The single click comes first because a real double-click begins with a press and release,
    // which select the row before the double-click event.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void EditorFixture::clickArrow()
{
    QTest::mouseClick(window().UpPopupArrow().widget(), Qt::LeftButton);
}

void EditorFixture::dropFiles(const std::vector<std::string>& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
    data.setUrls(urls);
    QWidget* target = static_cast<QAbstractItemView*>(window().MainListBox().widget())->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    // Qt delivers a drop only to a widget that accepted the drag enter, so the drop is not sent
    // when it is refused.
    ASSERT_TRUE(enter.isAccepted()) << "the list refuses the drag";
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}
