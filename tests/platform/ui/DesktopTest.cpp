/*
 * Tests Screen and ShowURL by putting fakes in place of their desktop access through seams:
 * screensSeam supplies the list of screen areas, and showURLSeam receives each address handed to
 * the desktop and returns whether it opened. Each test installs its fake with a local
 * SeamOverride, except the one that reads the real primary screen. The ShowURL cases check how an
 * address is completed and escaped, which addresses are refused before the seam is called, the
 * error raised when the seam reports failure, and that a call from a worker thread is refused.
 */
#include "NamedCase.h"
#include "UiTestSupport.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShowURL.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

TEST(ScreenTest, TheMainScreenComesFirstWithItsOrigin)
{
    // Screen 0 sits at x 1920 and screen 1 at the origin, so Screen(n) follows the seam's order,
    // not position; each ScreenArea pairs the whole rectangle with the available one, here the
    // first losing 30 px at its top (1024 - 30 = 994).
    const std::vector<ScreenArea> screens = { { { 1920, 0, 1280, 1024 }, { 1920, 30, 1280, 994 } },
        { { 0, 120, 1920, 1080 }, { 0, 120, 1920, 1080 } } };
    SeamOverride<std::vector<ScreenArea>()> desktop(screensSeam(), [&] { return screens; });
    EXPECT_EQ(Screen(0), screens[0].whole);
    EXPECT_EQ(Screen(1), screens[1].whole);
    // With two screens, 2 is the first index past the end, and negative indexes are refused the
    // same way.
    EXPECT_THROW(Screen(2), OutOfBoundsException);
    EXPECT_THROW(Screen(-1), OutOfBoundsException);
}

TEST(ScreenTest, WithoutAScreenThereIsNoMainScreen)
{
    SeamOverride<std::vector<ScreenArea>()> desktop(
        screensSeam(), [] { return std::vector<ScreenArea> {}; });
    // An empty list leaves even index 0 out of bounds.
    EXPECT_THROW(Screen(0), OutOfBoundsException);
}

TEST(ScreenTest, TheRealMainScreenIsTheDesktopsPrimaryScreen)
{
    // Runs against the real desktop, so it needs a QGuiApplication that has a primary screen.
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const Geometry main = Screen(0);
    EXPECT_EQ(
        main, (Geometry { primary.left(), primary.top(), primary.width(), primary.height() }));
    EXPECT_GT(main.width, 0);
    EXPECT_GT(main.height, 0);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Calling the installed seam directly shows its first entry carries the primary screen's
    // available geometry.
    EXPECT_EQ(screensSeam()().front().available,
        (Geometry { available.left(), available.top(), available.width(), available.height() }));
}

struct AddressCase : NamedCase {
    std::string address;
    std::string url;
};

class ShowURLTest : public ::testing::TestWithParam<AddressCase> { };

TEST_P(ShowURLTest, TheDesktopGetsTheFullURL)
{
    std::vector<std::string> opened;
    // The fake records each URL and returns true to report success.
    SeamOverride<bool(const std::string&)> desktop(showURLSeam(), [&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ShowURL(GetParam().address);
    // Exactly one URL must reach the desktop per call.
    EXPECT_EQ(opened, std::vector<std::string> { GetParam().url });
}

INSTANTIATE_TEST_SUITE_P(Addresses, ShowURLTest,
    ::testing::Values(
        AddressCase { "HostAlone", "www.quorvane.example", "http://www.quorvane.example" },
        AddressCase { "HostAndPath", "www.quorvane.example/contacts.php",
            "http://www.quorvane.example/contacts.php" },
        AddressCase { "HostAndPort", "localhost:8080/page", "http://localhost:8080/page" },
        AddressCase { "Blanks", " www.quorvane.example/a b ", "http://www.quorvane.example/a%20b" },
        AddressCase {
            "Https", "https://www.quorvane.example/a?b=c", "https://www.quorvane.example/a?b=c" },
        AddressCase {
            "Mail", "mailto:someone@quorvane.example", "mailto:someone@quorvane.example" }),
    CaseName());

TEST(ShowURLErrorTest, WhatMakesNoAddressIsRefusedBeforeTheDesktopSeesIt)
{
    int opened = 0;
    SeamOverride<bool(const std::string&)> desktop(showURLSeam(), [&](const std::string&) {
        ++opened;
        return true;
    });
    // Empty, blank-only, a scheme with no host, a path with no host and a space in the host each
    // throw InvalidArgumentException.
    for (const char* address : { "", "   ", "http://", "/contacts.php", "http://a b.example" })
        EXPECT_THROW(ShowURL(address), InvalidArgumentException) << address;
    EXPECT_EQ(opened, 0);
}

TEST(ShowURLErrorTest, ADesktopThatCannotOpenItRaises)
{
    SeamOverride<bool(const std::string&)> desktop(
        showURLSeam(), [](const std::string&) { return false; });
    try {
        ShowURL("www.quorvane.example");
        FAIL() << "no error raised";
    } catch (const UnsupportedOperationException& error) {
        EXPECT_EQ(error.Message, "The desktop could not open http://www.quorvane.example.");
    }
}

TEST(ShowURLErrorTest, OnlyTheMainThreadOpensAddresses)
{
    int opened = 0;
    SeamOverride<bool(const std::string&)> desktop(showURLSeam(), [&](const std::string&) {
        ++opened;
        return true;
    });
    // errorOnAWorker runs the call off the main thread and returns its error; opened staying 0
    // shows the refusal comes before the desktop is asked.
    EXPECT_EQ(errorOnAWorker([] { ShowURL("www.quorvane.example"); }), refusedOffTheMainThread);
    EXPECT_EQ(opened, 0);
}

} // namespace
