#include "preferences/PreferencesModule.h"

#include "preferences/CommonPreferencesModule.h"
#include "shell/App.h"

#include "platform/files/SpecialFolder.h"
#include "platform/files/TextOutputStream.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace PreferencesModule {

std::int64_t mainWindowLeft_ = 0;
std::int64_t mainWindowTop_ = 0;
std::int64_t mainWindowWidth_ = 0;
std::int64_t mainWindowHeight_ = 0;
std::int64_t preferencesWindowLeft_ = 0;
std::int64_t preferencesWindowTop_ = 0;
bool checkForUpdate_ = false;
bool resetPreferences_ = false;

namespace {

// Every key of the preferences file, in the order the file is written.
const std::string applicationNameKey = "APPLICATIONNAME";
const std::string applicationVersionKey = "APPLICATIONVERSION";

struct IntegerSetting {
    const char* key;
    std::int64_t* value;
};
const std::array<IntegerSetting, 6> integerSettings { {
    { "MAINWINDOWLEFT", &mainWindowLeft_ },
    { "MAINWINDOWTOP", &mainWindowTop_ },
    { "MAINWINDOWWIDTH", &mainWindowWidth_ },
    { "MAINWINDOWHEIGHT", &mainWindowHeight_ },
    { "PREFERENCESWINDOWLEFT", &preferencesWindowLeft_ },
    { "PREFERENCESWINDOWTOP", &preferencesWindowTop_ },
} };

const std::string checkForUpdateKey = "CHECKFORUPDATE";

const std::string noFolderMessage = "The \"Preferences\" folder does not exist.";

std::string entry(const std::string& key, const std::string& value)
{
    return key + " = " + value;
}

void writeSettings(const platform::FolderItem& file, App& app)
{
    auto stream = platform::TextOutputStream::Create(file);
    stream->WriteLine(entry(applicationNameKey, app.getName()));
    stream->WriteLine(entry(applicationVersionKey,
        platform::Str(app.MajorVersion()) + "." + platform::Str(app.MinorVersion())));
    for (const auto& setting : integerSettings)
        stream->WriteLine(entry(setting.key, platform::Str(*setting.value)));
    stream->WriteLine(
        entry(checkForUpdateKey, CommonPreferencesModule::getStringFromBoolean(checkForUpdate_)));
    stream->Flush();
    stream->Close();
}

} // namespace

int windowValue(std::int64_t stored)
{
    return static_cast<int>(std::min<std::int64_t>(stored, std::numeric_limits<int>::max()));
}

void loadPreferences()
{
    // The defaults first, so that a file that cannot be read leaves them rather than zeros.
    for (const auto& setting : integerSettings)
        *setting.value = -1;
    checkForUpdate_ = false;

    if (const auto folder = platform::SpecialFolder::Preferences())
        CommonPreferencesModule::loadFile(folder->Child(App::instance().getName(), true));
    else
        App::instance().displayMessage(noFolderMessage);

    for (const auto& setting : integerSettings) {
        *setting.value = CommonPreferencesModule::isValueOfVariableDefined(setting.key)
            ? CommonPreferencesModule::getIntegerOfVariable(setting.key)
            : -1;
    }
    checkForUpdate_ = CommonPreferencesModule::isValueOfVariableDefined(checkForUpdateKey)
        && CommonPreferencesModule::getBooleanOfVariable(checkForUpdateKey);
}

void savePreferences()
{
    App& app = App::instance();
    const auto folder = platform::SpecialFolder::Preferences();
    if (!folder) {
        app.displayMessage(noFolderMessage);
        return;
    }
    auto file = folder->Child(app.getName(), true);
    if (!file) {
        app.displayMessage("The preferences file does not exist.");
        return;
    }
    if (resetPreferences_) {
        // The file is the program's own: it goes at once, not to the trash. A link in its place
        // goes itself; the file it leads to lies outside the folder and is not ours to delete.
        // A reset chosen before any file was written has nothing to delete.
        auto entry = folder->Child(app.getName(), false);
        if (entry->Exists())
            entry->Delete();
        return;
    }
    // A folder that takes no new file, a locked file or a full disk: the old file stays whole,
    // since the new one replaces it only once it is complete.
    try {
        writeSettings(*file, app);
    } catch (const platform::IOException&) {
        app.displayMessage("The preferences file could not be created.");
    }
}

} // namespace PreferencesModule
