#pragma once

#include "platform/text/Localised.h"

#include <string>

// The menus' localised texts, each looked up under its module's name, a point and its own name.
#define MENU_TEXT(module, name)                                                                    \
    inline std::string name(const std::string& language = {})                                      \
    {                                                                                              \
        return platform::localised(#module "." #name, language);                                   \
    }

// The texts of this program's own File menu.
namespace MenuModule {
MENU_TEXT(MenuModule, FileText)
MENU_TEXT(MenuModule, FileOpenText)
} // namespace MenuModule

// The texts of the items that are not particular to this program.
namespace CommonMenuModule {
MENU_TEXT(CommonMenuModule, EditText)
MENU_TEXT(CommonMenuModule, EditCutText)
MENU_TEXT(CommonMenuModule, EditCopyText)
MENU_TEXT(CommonMenuModule, EditPasteText)
MENU_TEXT(CommonMenuModule, EditClearText)
MENU_TEXT(CommonMenuModule, EditSelectAllText)
MENU_TEXT(CommonMenuModule, HelpText)
MENU_TEXT(CommonMenuModule, HelpWebsiteText)
MENU_TEXT(CommonMenuModule, HelpContactText)
MENU_TEXT(CommonMenuModule, HelpDocumentationText)
MENU_TEXT(CommonMenuModule, HelpTranslateText)
MENU_TEXT(CommonMenuModule, AppleAboutText)
MENU_TEXT(CommonMenuModule, ApplePreferencesText)
MENU_TEXT(CommonMenuModule, AppleQuitText)
} // namespace CommonMenuModule

#undef MENU_TEXT
