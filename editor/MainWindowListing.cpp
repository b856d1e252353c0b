#include "editor/MainWindow.h"

#include "editor/AttributeTexts.h"
#include "preferences/PreferencesModule.h"
#include "shell/App.h"
#include "shell/FileTypes.h"

#include "platform/errors/RuntimeException.h"
#include "platform/text/Text.h"
#include "platform/thread/Yield.h"
#include "platform/ui/Dialogs.h"

#include <cerrno>
#include <initializer_list>
#include <utility>

namespace {

// Everything the fields show of one item, read before any field changes. A link row's name is
// the link's own, the entry this folder lists; its other attributes are the target's.
struct Attributes {
    AttributeFields fields;
    std::string path;
    std::uint64_t length = 0;
    bool isFolder = false;
    platform::FolderItem::Identity entry;
    platform::FolderItem::Identity item;
};

Attributes readAttributes(const platform::FolderItem& item)
{
    const platform::FolderItem entry = item.AliasItem().value_or(item);
    return { AttributeFields::of(item, entry), entry.NativePath(), item.Length(), item.IsFolder(),
        entry.identity(), item.identity() };
}

// A row's item is nil where the row's text cannot name a child of the folder.
void requireRowNamesItem(const std::optional<platform::FolderItem>& item)
{
    if (!item)
        throw platform::NilObjectException("The selected row names no item of the folder.");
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
    // Held open from here on: what is shown and acted on is reached through this folder, never
    // through its path again.
    folder_ = folder.held();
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
    shown_.reset();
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
    // The fields never keep another item's values: Apply would write them onto this one.
    if (!item || !item->Exists()) {
        disableProperties();
        if (const auto link = item ? item->AliasItem() : std::nullopt; link && link->Exists())
            showLinkLeadingNowhere(*link);
        return;
    }
    Attributes shown;
    try {
        shown = readAttributes(*item);
    } catch (const platform::RuntimeException&) {
        disableProperties();
        throw;
    }
    showFields(shown.fields);
    NameTextField().setHelpTag(shown.path);
    SizeTextField().setEnabled(false);
    SizeTextField().setText(AttributeTexts::sizeText(shown.length));
    showFlag(FolderCheckBox(), false, shown.isFolder);
    enableItemButtons(*this, true);
    shown_ = ShownItem { shown.entry, shown.item, shown.fields };
}

void MainWindow::showLinkLeadingNowhere(const platform::FolderItem& link)
{
    // Still an entry of the folder: it shows its own name, and can be deleted.
    AttributeFields fields;
    fields.name = link.Name();
    NameTextField().setText(fields.name);
    NameTextField().setHelpTag(link.NativePath());
    DeleteBevelButton().setEnabled(true);
    shown_ = ShownItem { link.identity(), std::nullopt, fields };
}

void MainWindow::showFields(const AttributeFields& fields)
{
    for (const auto& [field, text] : { std::pair { &NameTextField(), &fields.name },
             std::pair { &CreationDateTextField(), &fields.creationDate },
             std::pair { &CreationTimeTextField(), &fields.creationTime },
             std::pair { &ModificationDateTextField(), &fields.modificationDate },
             std::pair { &ModificationTimeTextField(), &fields.modificationTime } }) {
        field->setEnabled(true);
        field->setText(*text);
    }
    showFlag(LockedCheckBox(), true, fields.locked);
    showFlag(VisibleCheckBox(), true, fields.visible);
    showFlag(ReadableCheckBox(), true, fields.readable);
    showFlag(WritableCheckBox(), true, fields.writable);
    showFlag(ExtensionCheckBox(), true, fields.extensionVisible);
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
    requireRowNamesItem(item);
    return *item;
}

void MainWindow::requireShown(const std::optional<platform::FolderItem>& item) const
{
    if (!folder_)
        throw platform::NilObjectException("No folder is listed.");
    if (!shown_)
        throw platform::NilObjectException("No item is shown.");
    requireRowNamesItem(item);
    // A folder put in the listed one's place, a link to another folder say, is no place to act in.
    if (!folder_->isAtItsPath())
        throw platform::IOException(
            "\"" + folder_->NativePath() + "\" no longer leads to the folder that was listed.",
            ESTALE);
    const std::string& name = shown_->fields.name;
    const platform::FolderItem entry = item->AliasItem().value_or(*item);
    if (!entry.Exists())
        throw platform::IOException("\"" + name + "\" no longer exists.", ENOENT);
    if (entry.identity() != shown_->entry
        || (shown_->item && (!item->Exists() || item->identity() != *shown_->item)))
        throw platform::IOException("\"" + name
                + "\" is no longer the item that was shown: another item has taken its place.",
            ESTALE);
}

void MainWindow::selectRowNamed(const std::string& name)
{
    auto& list = MainListBox();
    for (std::int64_t row = 0; row <= list.RowCount() - 1; ++row) {
        if (list.CellValueAt(row, 0) == name) {
            list.setSelected(row, true);
            return;
        }
        platform::yieldToOtherThreads();
    }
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
    using PreferencesModule::mainWindowHeight_, PreferencesModule::mainWindowLeft_,
        PreferencesModule::mainWindowTop_, PreferencesModule::mainWindowWidth_;
    // Nothing stored: the window keeps the place of its layout.
    if (mainWindowLeft_ < 0 && mainWindowTop_ < 0 && mainWindowWidth_ < 0 && mainWindowHeight_ < 0)
        return;
    const auto apply = [](std::int64_t stored, int& part) {
        if (stored >= 0)
            part = PreferencesModule::windowValue(stored);
    };
    // The size first: a coordinate that is not stored stays where a first launch puts a window
    // of that size.
    platform::Geometry place { Left(), Top(), Width(), Height() };
    apply(mainWindowWidth_, place.width);
    apply(mainWindowHeight_, place.height);
    setWidth(place.width);
    setHeight(place.height);
    place = { Left(), Top(), Width(), Height() };
    apply(mainWindowLeft_, place.left);
    apply(mainWindowTop_, place.top);
    // A place from another screen arrangement, or from a hand-edited file, must not lose the
    // window; the numbers are made safe before the window sees them.
    setPlace(*this, keptOnScreen(place));
    // The window's size limits may have changed the size: keep that on a screen too.
    setPlace(*this, keptOnScreen({ Left(), Top(), Width(), Height() }));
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
