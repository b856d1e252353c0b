#pragma once

#include "platform/ui/Control.h"

#include <string>

// The main window's controls, declared once. Each row gives a control's name (its accessor's and
// the one it is registered under), its kind, its parent (`window`, or the group box that holds
// it), its place (left, top, width, height in points from the content area's top left corner,
// also inside a group box), the window edges it keeps its distance from when the window is
// resized, its tab index among its parent's controls, whether it is enabled at creation, the
// localised constants of its caption (a label's text) and of its help tag, and the alignment of
// a label's or a field's text. The controls are created in this order: a later one lies over an
// earlier one.
#define MAIN_WINDOW_CONTROLS(X)                                                                    \
    X(SelectionGroupBox, GroupBox, window, (10, 220, 530, 290), leftBottom, 1, on,                 \
        SelectionGroupBoxCaption, noText, plain)                                                   \
    X(NameLabel, Label, SelectionGroupBox, (20, 240, 170, 20), leftBottom, 0, on, NameLabelText,   \
        noText, right)                                                                             \
    X(NameTextField, TextField, SelectionGroupBox, (200, 240, 330, 20), leftBottom, 1, off,        \
        noText, noText, plain)                                                                     \
    X(CreationDateLabel, Label, SelectionGroupBox, (20, 270, 170, 20), leftBottom, 2, on,          \
        CreationDateLabelText, noText, right)                                                      \
    X(CreationDateTextField, TextField, SelectionGroupBox, (200, 270, 90, 20), leftBottom, 3, off, \
        noText, noText, centre)                                                                    \
    X(CreationTimeLabel, Label, SelectionGroupBox, (20, 300, 170, 20), leftBottom, 5, on,          \
        CreationTimeLabelText, noText, right)                                                      \
    X(CreationTimeTextField, TextField, SelectionGroupBox, (200, 300, 90, 20), leftBottom, 6, off, \
        noText, noText, centre)                                                                    \
    X(CreationDateTimeBevelButton, BevelButton, SelectionGroupBox, (300, 270, 230, 50),            \
        leftBottom, 4, off, CreationDateTimeBevelButtonCaption, noText, plain)                     \
    X(ModificationDateLabel, Label, SelectionGroupBox, (20, 330, 170, 20), leftBottom, 7, on,      \
        ModificationDateLabelText, noText, right)                                                  \
    X(ModificationDateTextField, TextField, SelectionGroupBox, (200, 330, 90, 20), leftBottom, 8,  \
        off, noText, noText, centre)                                                               \
    X(ModificationTimeLabel, Label, SelectionGroupBox, (20, 360, 170, 20), leftBottom, 10, on,     \
        ModificationTimeLabelText, noText, right)                                                  \
    X(ModificationTimeTextField, TextField, SelectionGroupBox, (200, 359, 90, 20), leftBottom, 11, \
        off, noText, noText, centre)                                                               \
    X(ModificationDateTimeBevelButton, BevelButton, SelectionGroupBox, (300, 330, 230, 50),        \
        leftBottom, 9, off, ModificationDateTimeBevelButtonCaption, noText, plain)                 \
    X(FolderCheckBox, CheckBox, SelectionGroupBox, (20, 420, 120, 20), leftBottom, 15, off,        \
        FolderCheckBoxCaption, noText, plain)                                                      \
    X(LockedCheckBox, CheckBox, SelectionGroupBox, (150, 420, 120, 20), leftBottom, 16, off,       \
        LockedCheckBoxCaption, noText, plain)                                                      \
    X(VisibleCheckBox, CheckBox, SelectionGroupBox, (20, 450, 120, 20), leftBottom, 18, off,       \
        VisibleCheckBoxCaption, noText, plain)                                                     \
    X(ReadableCheckBox, CheckBox, SelectionGroupBox, (150, 450, 120, 20), leftBottom, 19, off,     \
        ReadableCheckBoxCaption, noText, plain)                                                    \
    X(WritableCheckBox, CheckBox, SelectionGroupBox, (280, 450, 120, 20), leftBottom, 20, off,     \
        WritableCheckBoxCaption, noText, plain)                                                    \
    X(ExtensionCheckBox, CheckBox, SelectionGroupBox, (280, 420, 120, 20), leftBottom, 17, off,    \
        ExtensionCheckBoxCaption, noText, plain)                                                   \
    X(RelaunchBevelButton, BevelButton, SelectionGroupBox, (20, 480, 140, 20), leftBottom, 21, on, \
        RelaunchBevelButtonCaption, RelaunchBevelButtonHelpTag, plain)                             \
    X(SizeLabel, Label, SelectionGroupBox, (20, 390, 170, 20), leftBottom, 12, on, SizeLabelText,  \
        noText, right)                                                                             \
    X(DeleteBevelButton, BevelButton, SelectionGroupBox, (390, 480, 140, 20), leftBottom, 22, off, \
        DeleteBevelButtonCaption, noText, plain)                                                   \
    X(SizeTextField, TextField, SelectionGroupBox, (200, 390, 160, 20), leftBottom, 13, off,       \
        noText, noText, centre)                                                                    \
    X(BytesLabel, Label, SelectionGroupBox, (370, 390, 50, 20), leftBottom, 14, on,                \
        BytesLabelText, noText, plain)                                                             \
    X(MainGroupBox, GroupBox, window, (10, 10, 530, 200), leftTopBottom, 0, on,                    \
        MainGroupBoxCaption, noText, plain)                                                        \
    X(MainListBox, Listbox, MainGroupBox, (20, 30, 510, 170), leftTopBottom, 1, off, noText,       \
        MainListBoxHelpTag, plain)                                                                 \
    X(ApplyPushButton, PushButton, window, (380, 520, 160, 20), leftBottom, 2, off,                \
        ApplyPushButtonCaption, noText, plain)                                                     \
    X(UpPopupArrow, PopupArrow, window, (525, 10, 10, 10), leftTop, 3, off, noText,                \
        UpPopupArrowHelpTag, plain)

// The words the rows are written in.
namespace MainWindowControls {

using Text = std::string (*)(const std::string& language);
inline constexpr Text noText = nullptr;

inline constexpr int leftTop = platform::LockLeft | platform::LockTop;
inline constexpr int leftBottom = platform::LockLeft | platform::LockBottom;
inline constexpr int leftTopBottom = platform::LockLeft | platform::LockTop | platform::LockBottom;

inline constexpr bool on = true;
inline constexpr bool off = false;

inline constexpr int plain = platform::AlignDefault;
inline constexpr int right = platform::AlignRight;
inline constexpr int centre = platform::AlignCenter;

} // namespace MainWindowControls
