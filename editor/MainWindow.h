#pragma once

#include "editor/AttributeFields.h"
#include "editor/MainWindowControls.h"

#include "platform/files/FolderItem.h"
#include "platform/text/Localised.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>

// The localised texts of the main window, each looked up under "MainWindow." and its name.
#define MAIN_WINDOW_TEXTS(X)                                                                       \
    X(SelectionGroupBoxCaption)                                                                    \
    X(NameLabelText)                                                                               \
    X(CreationDateLabelText)                                                                       \
    X(CreationTimeLabelText)                                                                       \
    X(CreationDateTimeBevelButtonCaption)                                                          \
    X(ModificationDateLabelText)                                                                   \
    X(ModificationTimeLabelText)                                                                   \
    X(ModificationDateTimeBevelButtonCaption)                                                      \
    X(FolderCheckBoxCaption)                                                                       \
    X(LockedCheckBoxCaption)                                                                       \
    X(VisibleCheckBoxCaption)                                                                      \
    X(ReadableCheckBoxCaption)                                                                     \
    X(WritableCheckBoxCaption)                                                                     \
    X(ExtensionCheckBoxCaption)                                                                    \
    X(RelaunchBevelButtonCaption)                                                                  \
    X(RelaunchBevelButtonHelpTag)                                                                  \
    X(SizeLabelText)                                                                               \
    X(DeleteBevelButtonCaption)                                                                    \
    X(BytesLabelText)                                                                              \
    X(MainGroupBoxCaption)                                                                         \
    X(MainListBoxHelpTag)                                                                          \
    X(ApplyPushButtonCaption)                                                                      \
    X(UpPopupArrowHelpTag)                                                                         \
    X(FilesContainedMessage)                                                                       \
    X(DeleteConfirmationMessage)                                                                   \
    X(YesMessage)                                                                                  \
    X(NoMessage)

// The main window: lists one folder, shows the selected item's attributes and writes them back.
class MainWindow : public platform::Window {
public:
    MainWindow();

    // The open main window, or a new hidden one.
    static std::shared_ptr<MainWindow> instance();

#define MAIN_WINDOW_TEXT(name)                                                                     \
    static std::string name(const std::string& language = {})                                      \
    {                                                                                              \
        return platform::localised("MainWindow." #name, language);                                 \
    }
    MAIN_WINDOW_TEXTS(MAIN_WINDOW_TEXT)
#undef MAIN_WINDOW_TEXT

#define MAIN_WINDOW_ACCESSOR(name, kind, ...)                                                      \
    platform::kind& name() const                                                                   \
    {                                                                                              \
        return *typedControls_.name;                                                               \
    }
    MAIN_WINDOW_CONTROLS(MAIN_WINDOW_ACCESSOR)
#undef MAIN_WINDOW_ACCESSOR

    // Lists the folder's items in MainListBox and empties the attribute fields.
    void processFolder(const platform::FolderItem& folder);
    void disableProperties();
    // Shows the item's attributes; a link's Name field is the link's own. An item that cannot be
    // shown (nil, missing, unreadable) empties and disables the fields instead, and what made it
    // unreadable is raised; a link that leads nowhere shows only its name, and can be deleted.
    void displayProperties(const std::optional<platform::FolderItem>& item);
    // Writes what the user changed in the fields to the item, all or nothing, then lists the
    // folder again. Nothing is written unless the item is still the one shown.
    void applyProperties(std::optional<platform::FolderItem> item);

    // The item row `row` stands for: the listed folder's child named by the row's text, aliases
    // resolved, looked up anew each time.
    std::optional<platform::FolderItem> rowItem(std::int64_t row) const;
    // The same, raising NilObjectException when the row's text names no item.
    platform::FolderItem requiredRowItem(std::int64_t row) const;
    // Raises unless the row item is still the item the fields show: the listed folder's path
    // still leads to the folder listed, and the row's entry (a link row's link itself) and the
    // item it stands for are still those shown. Apply and Delete act on nothing else.
    void requireShown(const std::optional<platform::FolderItem>& item) const;

    const std::optional<platform::FolderItem>& folder() const
    {
        return folder_;
    }

    void CreationDateTimeBevelButton_Action(platform::BevelButton& button);
    void ModificationDateTimeBevelButton_Action(platform::BevelButton& button);
    void DeleteBevelButton_Action(platform::BevelButton& button);
    // Quits the desktop's file manager, pauses the main thread for a second, then starts it again.
    void RelaunchBevelButton_Action(platform::BevelButton& button);
    void MainListBox_DoubleClick(platform::Listbox& list);
    void MainListBox_Change(platform::Listbox& list);
    void MainListBox_Open(platform::Listbox& list);
    void MainListBox_DropObject(
        platform::Listbox& list, const platform::DragItem& drag, std::int64_t action);
    void ApplyPushButton_Action(platform::PushButton& button);
    void UpPopupArrow_MouseUp(platform::PopupArrow& arrow, int x, int y);
    bool UpPopupArrow_MouseDown(platform::PopupArrow& arrow, int x, int y);

    void Event_Open() override;
    void Event_Moved() override;
    void Event_Resized() override;
    bool Event_CancelClose(bool appQuitting) override;
    bool _FileOpen_Action();

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override;

private:
    // The item the fields show, and what they showed of it.
    struct ShownItem {
        // The row's entry (a link row's link itself), and the item it stands for: nil for a link
        // that leads nowhere.
        platform::FolderItem::Identity entry;
        std::optional<platform::FolderItem::Identity> item;
        AttributeFields fields;
    };

    void showFields(const AttributeFields& fields);
    void showLinkLeadingNowhere(const platform::FolderItem& link);
    // Selects the row of exactly that name, which shows its item; none when no row bears it.
    void selectRowNamed(const std::string& name);
    AttributeFields typedFields() const;

    // Each control as its kind, kept as it is created. `window`, the parent of the controls that
    // lie on the window itself, is none.
    struct TypedControls {
        platform::Control* window = nullptr;
#define MAIN_WINDOW_CONTROL(name, kind, ...) platform::kind* name = nullptr;
        MAIN_WINDOW_CONTROLS(MAIN_WINDOW_CONTROL)
#undef MAIN_WINDOW_CONTROL
    };

    TypedControls typedControls_;
    std::optional<platform::FolderItem> folder_;
    bool isOpening_ = false;
    // Nil while the fields show no item.
    std::optional<ShownItem> shown_;
};
