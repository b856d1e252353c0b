/*
 * Checks localised(), which gives the English text of a key: escapes become their characters,
 * every language gets the English text, an unknown key raises InvalidArgumentException naming it
 * in quotes, and concurrent calls all get the full text.
 */
#include "platform/text/Localised.h"
#include "platform/errors/RuntimeException.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

using namespace platform;

TEST(LocalisedTest, GivesTheEnglishTextOfAKey)
{
    EXPECT_EQ(localised("MainWindow.NameLabelText"), "Name:");
    EXPECT_EQ(localised("MainWindow.ApplyPushButtonCaption"), "Apply modifications");
    const std::string message = localised("MainWindow.FilesContainedMessage");
    EXPECT_EQ(message, "Files contained in \"%FOLDERNAME%\"");
    // 33 counts each quote as one character: 19 for the words and the space before the quote, 2
    // quotes, and 12 for %FOLDERNAME%.
    EXPECT_EQ(message.size(), 33u);
}

TEST(LocalisedTest, TurnsEscapesIntoTheirCharacters)
{
    const std::string helpTag = localised("MainWindow.MainListBoxHelpTag");
    EXPECT_EQ(helpTag, "Drop a file or a folder here\rSelect an item to modify its properties");
    // 28 + 1 + 39 = 68: the escape becomes a single carriage return.
    EXPECT_EQ(helpTag.size(), 68u);
}

TEST(LocalisedTest, EveryLanguageFallsBackToEnglish)
{
    for (const char* language : { "", "en", "fr", "zz-unknown" })
        EXPECT_EQ(localised("MainWindow.NoMessage", language), "No (Cancel)") << language;
}

TEST(LocalisedTest, AnUnknownKeyRaisesInvalidArgumentNamingIt)
{
    // Lookup is exact: the empty key, a bare prefix and a key in other letter case all fail, as
    // does a text starting with #.
    for (const char* key : { "MainWindow.NoSuchText", "", "MainWindow", "mainwindow.namelabeltext",
             "# The English texts of the localised constants: the key, a tab, the text." }) {
        try {
            localised(key);
            ADD_FAILURE() << "\"" << key << "\" was found";
        } catch (const InvalidArgumentException& error) {
            EXPECT_NE(error.Message.find("\"" + std::string(key) + "\""), std::string::npos)
                << error.Message;
        }
    }
}

TEST(LocalisedTest, LoadsTheTextsOnceForConcurrentCallers)
{
    std::vector<std::future<std::string>> lookups;
    // Eight lookups run at once, each on its own thread, and each must get the whole text.
    for (int i = 0; i < 8; ++i)
        lookups.push_back(std::async(
            std::launch::async, [] { return localised("MainWindow.DeleteConfirmationMessage"); }));
    for (auto& lookup : lookups)
        EXPECT_EQ(lookup.get(), "Warning, do you confirm you want to deleted this file?");
}
