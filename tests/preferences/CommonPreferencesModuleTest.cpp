/*
 * Tests CommonPreferencesModule's key-value store: loadText writes a file into a temporary folder
 * and passes it to loadFile, and the getters then read back what it stored. The line cases fix the
 * parsing rules. The value cases fix how the double, integer and boolean getters read the same
 * stored text. LaterFilesAddToTheStore shows that a later load merges into the store: its keys
 * override earlier ones and the rest stay.
 */
#include "preferences/CommonPreferencesModule.h"
#include "NamedCase.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace CommonPreferencesModule;

namespace {

void loadText(const TempFolder& folder, const std::string& name, const std::string& text)
{
    loadFile(platform::FolderItem(folder.file(name, text)));
}

// What one file stores under one key.
struct LineCase : NamedCase {
    std::string text;
    std::string key;
    std::string stored;
    // Whether isValueOfVariableDefined reports the key; an empty stored value counts as not
    // defined.
    bool defined;
};

class StoredLineTest : public ::testing::TestWithParam<LineCase> { };

TEST_P(StoredLineTest, StoresWhatTheLinesGive)
{
    const LineCase& line = GetParam();
    TempFolder folder;
    loadText(folder, "prefs", line.text);
    EXPECT_EQ(getStringOfVariable(line.key), line.stored);
    EXPECT_EQ(isValueOfVariableDefined(line.key), line.defined);
}

// A line splits at its first " = " and both sides are trimmed. A line without " = " goes to the
// empty key, with the value taken from its third character on: "KEY=value" stores "Y=value" and
// "no separator" stores "separator". Only a "#" in the first column marks a comment.
INSTANTIATE_TEST_SUITE_P(Lines, StoredLineTest,
    ::testing::Values(LineCase { "Entry", "KEY = value\n", "KEY", "value", true },
        LineCase { "SpacesTrimmed", "  KEY   =   two words \t\n", "KEY", "two words", true },
        LineCase { "SeparatorInsideValue", "KEY = a = b\n", "KEY", "a = b", true },
        LineCase { "EmptyValueIsNotDefined", "KEY = \n", "KEY", "", false },
        LineCase { "LastOfAKeyWins", "KEY = first\nKEY = second\n", "KEY", "second", true },
        LineCase { "HashFirstIsAComment", "#KEY = value\n", "#KEY", "", false },
        LineCase { "SpaceBeforeHashIsAnEntry", " #KEY = value\n", "#KEY", "value", true },
        LineCase {
            "EmptyAndCommentLinesSkipped", "\n# note\n\nKEY = value\n\n", "KEY", "value", true },
        LineCase { "NoSeparatorGoesToTheEmptyKey", "no separator\n", "", "separator", true },
        LineCase { "EqualsWithoutSpacesIsNoSeparator", "KEY=value\n", "", "Y=value", true },
        LineCase { "OneCharacterLine", "x\n", "", "", false },
        LineCase { "SpacesOnly", "     \n", "", "", false },
        LineCase { "CarriageReturnLineFeed", "A = 1\r\nKEY = value\r\n", "KEY", "value", true },
        LineCase { "LastLineWithoutEnding", "A = 1\nKEY = value", "KEY", "value", true },
        LineCase { "Utf8Kept", "KEY = Grüße\n", "KEY", "Grüße", true }),
    CaseName());

// How the typed getters read one stored text.
struct ValueCase : NamedCase {
    std::string text;
    double number;
    std::int64_t integer;
    bool boolean;
};

class TypedValueTest : public ::testing::TestWithParam<ValueCase> { };

TEST_P(TypedValueTest, GettersReadTheText)
{
    const ValueCase& value = GetParam();
    TempFolder folder;
    loadText(folder, "prefs", "KEY = " + value.text + "\n");
    EXPECT_DOUBLE_EQ(getDoubleOfVariable("KEY"), value.number);
    EXPECT_EQ(getIntegerOfVariable("KEY"), value.integer);
    EXPECT_EQ(getBooleanOfVariable("KEY"), value.boolean);
}

constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();

// The integer getter truncates toward zero (-3.7 gives -3) and clamps at the int64 limits, so 1e30
// gives the maximum. The boolean getter is true only for "true" in any letter case, so "1", "yes"
// and "Truely" give false.
INSTANTIATE_TEST_SUITE_P(Values, TypedValueTest,
    ::testing::Values(ValueCase { "Whole", "640", 640, 640, false },
        ValueCase { "Negative", "-1", -1, -1, false },
        ValueCase { "FractionTruncated", "12.9", 12.9, 12, false },
        ValueCase { "NegativeFractionTowardZero", "-3.7", -3.7, -3, false },
        ValueCase { "NotANumber", "abc", 0, 0, false },
        ValueCase { "LeadingNumber", "42px", 42, 42, false },
        ValueCase { "Empty", "", 0, 0, false },
        ValueCase { "BeyondTheRange", "1e30", 1e30, int64Max, false },
        ValueCase { "BeyondTheRangeBelow", "-1e30", -1e30, int64Min, false },
        ValueCase { "True", "True", 0, 0, true }, ValueCase { "TrueLowerCase", "true", 0, 0, true },
        ValueCase { "TrueUpperCase", "TRUE", 0, 0, true },
        ValueCase { "OneIsNotTrue", "1", 1, 1, false },
        ValueCase { "YesIsNotTrue", "yes", 0, 0, false },
        ValueCase { "TrueWithMoreIsNotTrue", "Truely", 0, 0, false }),
    CaseName());

TEST(CommonPreferencesModuleTest, NothingStoredGivesTheDefaults)
{
    // A nil file and a missing one leave the store as it was: absent.
    TempFolder folder;
    // Neither a nil file nor a missing one adds anything, so the getters fall back to "", false
    // and 0.
    loadFile(std::nullopt);
    loadFile(platform::FolderItem(folder / "missing"));
    EXPECT_FALSE(isValueOfVariableDefined("KEY"));
    EXPECT_EQ(getStringOfVariable("KEY"), "");
    EXPECT_FALSE(getBooleanOfVariable("KEY"));
    EXPECT_EQ(getDoubleOfVariable("KEY"), 0);
    EXPECT_EQ(getIntegerOfVariable("KEY"), 0);
}

TEST(CommonPreferencesModuleTest, LaterFilesAddToTheStore)
{
    TempFolder folder;
    loadText(folder, "first", "A = 1\nB = 2\n");
    loadText(folder, "second", "B = 3\n");
    EXPECT_EQ(getIntegerOfVariable("A"), 1);
    EXPECT_EQ(getIntegerOfVariable("B"), 3);
}

TEST(CommonPreferencesModuleTest, KeysKeepTheirLetterCase)
{
    TempFolder folder;
    // "KEY" and "key" are stored as separate entries because keys are case-sensitive.
    loadText(folder, "prefs", "KEY = upper\nkey = lower\n");
    EXPECT_EQ(getStringOfVariable("KEY"), "upper");
    EXPECT_EQ(getStringOfVariable("key"), "lower");
}

TEST(CommonPreferencesModuleTest, BooleanTexts)
{
    // These capitalised texts are what the boolean getter reads back as true and false.
    EXPECT_EQ(getStringFromBoolean(true), "True");
    EXPECT_EQ(getStringFromBoolean(false), "False");
}

} // namespace
