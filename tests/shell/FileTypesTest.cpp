/*
 * Checks that FileTypes starts with nothing registered, that _Initialize registers exactly one
 * shared any-file type with a wildcard extension and unknown Mac codes, and that All() gives that
 * type's name as the filter text.
 */
#include "shell/FileTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypesTest, OneAnyFileTypeRegisteredOnce)
{
    EXPECT_EQ(FileTypes::pAnyFile, nullptr);
    EXPECT_TRUE(FileTypes::pAllFileTypes.empty());

    FileTypes::_Initialize();

    const auto type = FileTypes::AnyFile();
    ASSERT_NE(type, nullptr);
    // Every call returns the same registered pointer.
    EXPECT_EQ(FileTypes::AnyFile(), type);
    EXPECT_EQ(FileTypes::pAllFileTypes, std::vector { type });
    EXPECT_EQ(type->Name, "Any File");
    EXPECT_EQ(type->Extensions, "*");
    EXPECT_EQ(type->MacType, "????");
    EXPECT_EQ(type->MacCreator, "????");
    EXPECT_EQ(type->MimeType, "");
    EXPECT_TRUE(type->Imported);
    EXPECT_EQ(type->ConformsTo, "");
    EXPECT_TRUE(type->isRegistered());
}

TEST(FileTypesTest, AllIsTheFilterText)
{
    EXPECT_EQ(FileTypes::All(), "Any File");
}

} // namespace
