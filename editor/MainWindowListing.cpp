#include "editor/MainWindow.h"

#include "editor/AttributeTexts.h"
#include "preferences/PreferencesModule.h"
#include "shell/App.h"
#include "shell/FileTypes.h"

#include "platform/errors/RuntimeException.h"
#include "platform/runtime/Application.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/OnScreen.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

// Everything the fields show of one item, read before any field changes: an item that vanishes
// half-way leaves the fields as they were.
struct Attributes {
    std::string name;
    std::string path;
    platform::DateTime created;
    platform::DateTime modified;
    std::uint64_t length;
    bool isFolder;
    bool locked;
    bool visible;
    platform::Permissions permissions;
    bool extensionVisible;
};

Attributes readAttributes(const platform::FolderItem& item)
{
    return { item.Name(), item.NativePath(), item.CreationDateTime(), item.ModificationDateTime(),
        item.Length(), item.IsFolder(), item.Locked(), item.Visible(),
        platform::Permissions(item.PermissionsMode()), item.ExtensionVisible() };
}

void showDateTime(
    platform::TextField& dateField, platform::TextField& timeField, const platform::DateTime& value)
{
    dateField.setEnabled(true);
    dateField.setText(AttributeTexts::dateText(value));
    timeField.setEnabled(true);
    timeField.setText(AttributeTexts::timeText(value));
}

void showFlag(platform::CheckBox& box, bool enabled, bool value)
{
    box.setEnabled(enabled);
    box.setValue(value);
}

// The buttons that act on the shown item.
void enableItemButtons(MainWindow& window, bool enabled)
{
    for (platform::Control* button : std::initializer_list<platform::Control*> {
             &window.ApplyPushButton(), &window.CreationDateTimeBevelButton(),
             &window.ModificationDateTimeBevelButton(), &window.DeleteBevelButton() })
        button->setEnabled(enabled);
}

// A stored position or size, as the window takes it; the store holds 64-bit values.
int windowValue(std::int64_t stored)
{
    return static_cast<int>(std::min<std::int64_t>(stored, std::numeric_limits<int>::max()));
}

void setPlace(platform::Window& window, const platform::Geometry& place)
{
    window.setLeft(place.left);
    window.setTop(place.top);
    window.setWidth(place.width);
    window.setHeight(place.height);
}

} // namespace

void MainWindow::processFolder(const platform::FolderItem& folder)
{
    folder_ = folder;
    MainGroupBox().setCaption(
        platform::Replace(FilesContainedMessage(), "%FOLDERNAME%", folder_->Name()));
    auto& list = MainListBox();
    list.setEnabled(true);
    list.RemoveAllRows();
    // Count is read again before every index; it serves the walk without reading the folder anew.
    for (std::int64_t index = 0; index <= folder_->Count() - 1; ++index) {
        list.AddRow(folder_->ChildAt(index, false).Name());
        platform::yieldToOtherThreads();
    }
    disableProperties();
    const auto parent = folder_->Parent();
    UpPopupArrow().setEnabled(parent && parent->Exists());
}

void MainWindow::disableProperties()
{
    NameTextField().setEnabled(false);
    NameTextField().setText({});
    NameTextField().setHelpTag({});
    for (platform::TextField* field : { &CreationDateTextField(), &CreationTimeTextField(),
             &ModificationDateTextField(), &ModificationTimeTextField(), &SizeTextField() }) {
        field->setEnabled(false);
        field->setText({});
    }
    for (platform::CheckBox* box : { &FolderCheckBox(), &LockedCheckBox(), &VisibleCheckBox(),
             &ReadableCheckBox(), &WritableCheckBox(), &ExtensionCheckBox() })
        showFlag(*box, false, false);
    enableItemButtons(*this, false);
}

void MainWindow::displayProperties(const std::optional<platform::FolderItem>& item)
{
    if (!item || !item->Exists())
        return;
    const Attributes shown = readAttributes(*item);

    NameTextField().setEnabled(true);
    NameTextField().setText(shown.name);
    NameTextField().setHelpTag(shown.path);
    showDateTime(CreationDateTextField(), CreationTimeTextField(), shown.created);
    showDateTime(ModificationDateTextField(), ModificationTimeTextField(), shown.modified);
    SizeTextField().setEnabled(false);
    SizeTextField().setText(AttributeTexts::sizeText(shown.length));
    showFlag(FolderCheckBox(), false, shown.isFolder);
    showFlag(LockedCheckBox(), true, shown.locked);
    showFlag(VisibleCheckBox(), true, shown.visible);
    showFlag(ReadableCheckBox(), true, shown.permissions.OwnerRead());
    showFlag(WritableCheckBox(), true, shown.permissions.OwnerWrite());
    showFlag(ExtensionCheckBox(), true, shown.extensionVisible);
    enableItemButtons(*this, true);
}

std::optional<platform::FolderItem> MainWindow::rowItem(std::int64_t row) const
{
    if (!folder_)
        return std::nullopt;
    return folder_->Child(MainListBox().CellValueAt(row, 0), true);
}

platform::FolderItem MainWindow::requiredRowItem(std::int64_t row) const
{
    auto item = rowItem(row);
    if (!item)
        throw platform::NilObjectException("The selected row names no item of the folder.");
    return *item;
}

void MainWindow::MainListBox_Open(platform::Listbox& list)
{
    list.AcceptFileDrop(FileTypes::All());
}

void MainWindow::MainListBox_DropObject(
    platform::Listbox& list, const platform::DragItem& drag, std::int64_t action)
{
    (void)list, (void)action;
    if (drag.FolderItemAvailable())
        App::instance().OpenDocument(drag.folderItem());
}

void MainWindow::MainListBox_Change(platform::Listbox& list)
{
    for (std::int64_t row = 0; row <= list.RowCount() - 1; ++row) {
        if (list.Selected(row)) {
            displayProperties(rowItem(row));
            return;
        }
        platform::yieldToOtherThreads();
    }
    disableProperties();
}

void MainWindow::MainListBox_DoubleClick(platform::Listbox& list)
{
    for (std::int64_t row = 0; row <= list.RowCount() - 1; ++row) {
        if (list.Selected(row)) {
            const platform::FolderItem item = requiredRowItem(row);
            // A row whose name no longer leads to a folder is passed over like any other.
            if (item.Exists() && item.IsFolder()) {
                processFolder(item);
                return;
            }
        }
        platform::yieldToOtherThreads();
    }
    disableProperties();
}

bool MainWindow::UpPopupArrow_MouseDown(platform::PopupArrow& arrow, int x, int y)
{
    (void)arrow, (void)x, (void)y;
    return true;
}

void MainWindow::UpPopupArrow_MouseUp(platform::PopupArrow& arrow, int x, int y)
{
    (void)arrow, (void)x, (void)y;
    if (!folder_ || !folder_->Exists())
        return;
    const auto parent = folder_->Parent();
    if (parent && parent->Exists())
        processFolder(*parent);
}

void MainWindow::Event_Open()
{
    isOpening_ = true;
    // Cleared on every way out: a failure here must not stop the recording for the whole run.
    struct OpeningEnds {
        bool& flag;
        ~OpeningEnds() { flag = false; }
    } openingEnds { isOpening_ };

    setTitle(App::instance().getName());
    platform::Geometry place { Left(), Top(), Width(), Height() };
    bool stored = false;
    for (const auto& [value, part] :
        { std::pair { PreferencesModule::mainWindowLeft_, &place.left },
            std::pair { PreferencesModule::mainWindowTop_, &place.top },
            std::pair { PreferencesModule::mainWindowWidth_, &place.width },
            std::pair { PreferencesModule::mainWindowHeight_, &place.height } }) {
        if (value >= 0) {
            *part = windowValue(value);
            stored = true;
        }
    }
    // Nothing stored: the window keeps the place of its layout.
    if (!stored)
        return;
    // A place from another screen arrangement, or from a hand-edited file, must not lose the
    // window; the numbers are made safe before the window sees them.
    setPlace(*this, platform::keepOnScreen(place));
    // The window's size limits may have changed the size: keep that on a screen too.
    setPlace(*this, platform::keepOnScreen({ Left(), Top(), Width(), Height() }));
}

void MainWindow::Event_Moved()
{
    if (isOpening_)
        return;
    PreferencesModule::mainWindowLeft_ = Left();
    PreferencesModule::mainWindowTop_ = Top();
}

void MainWindow::Event_Resized()
{
    if (isOpening_)
        return;
    PreferencesModule::mainWindowWidth_ = Width();
    PreferencesModule::mainWindowHeight_ = Height();
}

bool MainWindow::Event_CancelClose(bool appQuitting)
{
    (void)appQuitting;
    if (App::instance().isQuitting())
        return false;
    App::instance().quitApplication();
    return true;
}

bool MainWindow::_FileOpen_Action()
{
    App::instance().OpenDocument(platform::ShowOpenFileDialog(FileTypes::All()));
    return false;
}
