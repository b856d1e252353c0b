/*
 * Tests a window's opacity and backdrop picture, and loading a picture by name from the
 * application's Resources folder with Picture::_OpenFromApp. BundlePictureTest builds a Tool.app
 * folder tree in a temporary folder and overrides the executable-file seam to point into it.
 * NoPictureTest runs one body over several things that can lie at the resource path, and each is
 * expected to give nullptr.
 */
#include "UiTestSupport.h"

#include "NamedCase.h"
#include "TempFolder.h"

#include "platform/files/Bundle.h"
#include "platform/ui/Picture.h"

#include <QImage>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

using namespace platform;

namespace {

class PlainWindow : public Window {
protected:
    void Layout() override { setSize(300, 100); }
};

class AppearanceTest : public UiTest {
protected:
    // Reads back what the Qt widget holds, so a value that setOpacity refused shows up as the
    // previous one.
    double opacity() const { return window->widget()->windowOpacity(); }

    std::shared_ptr<PlainWindow> window = Window::instance<PlainWindow>();
};

TEST_F(AppearanceTest, OpacityOutsideZeroToOneIsIgnored)
{
    // Qt keeps the opacity in 255 steps.
    constexpr double step = 1.0 / 255;
    window->setOpacity(0.0);
    EXPECT_NEAR(opacity(), 0.0, step);
    window->setOpacity(0.5);
    EXPECT_NEAR(opacity(), 0.5, step);
    // NaN is in the list because it compares false with both 0 and 1. Like -0.1 and 1.1, it must
    // leave the opacity at 0.5.
    for (const double outside : { -0.1, 1.1, std::numeric_limits<double>::quiet_NaN() }) {
        window->setOpacity(outside);
        EXPECT_NEAR(opacity(), 0.5, step) << outside;
    }
    window->setOpacity(1.0);
    EXPECT_NEAR(opacity(), 1.0, step);
}

TEST_F(AppearanceTest, TheBackdropIsDrawnBehindTheWindowFromItsCorner)
{
    // Red on the left, blue on the right.
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 150; x < 300; ++x)
            image.setPixelColor(x, y, Qt::blue);
    // The picture is the window's own 300 x 100. Drawn unscaled from the top-left, (10, 10) falls
    // in the red half and (290, 90) in the blue half.
    window->setBackdrop(std::make_shared<Picture>(image));
    window->Show();
    QImage shown = window->widget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(290, 90), QColor(Qt::blue));

    // A null picture removes the backdrop, so the grab no longer shows red at (10, 10).
    window->setBackdrop(nullptr);
    shown = window->widget()->grab().toImage();
    EXPECT_NE(shown.pixelColor(10, 10), QColor(Qt::red));
}

// Writes a 300 x 100 dark gray PNG at path and returns whether Qt could save it.
bool savePicture(const std::string& path)
{
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    return image.save(QString::fromStdString(path), "PNG");
}

// A bundle in a temporary folder: <bundle>/Contents/MacOS/attribute-editor and its Resources.
class BundlePictureTest : public ::testing::Test {
protected:
    BundlePictureTest()
    {
        for (const char* inside : { "", "/Contents", "/Contents/MacOS", "/Contents/Resources" })
            folder.folder(std::string("Tool.app") + inside);
    }

    std::string resource(const std::string& name) const { return resources + "/" + name; }

    TempFolder folder;
    std::string resources = folder / "Tool.app/Contents/Resources";
    // Each test sees the program as Tool.app/Contents/MacOS/attribute-editor, so the Resources
    // folder is found beside MacOS.
    SeamOverride<std::optional<FolderItem>()> executable { executableFileSeam(),
        [this] { return FolderItem(folder / "Tool.app/Contents/MacOS/attribute-editor"); } };
};

TEST_F(BundlePictureTest, APictureOfTheResourcesFolderLoadsByName)
{
    ASSERT_TRUE(savePicture(resource("Backdrop.png")));
    const auto picture = Picture::_OpenFromApp("Backdrop.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image().size(), QSize(300, 100));
    EXPECT_EQ(picture->image().pixelColor(5, 5), QColor(Qt::darkGray));
}

TEST_F(BundlePictureTest, NoExecutableNoPicture)
{
    ASSERT_TRUE(savePicture(resource("Backdrop.png")));
    SeamOverride<std::optional<FolderItem>()> none(
        executableFileSeam(), [] { return std::nullopt; });
    EXPECT_EQ(Picture::_OpenFromApp("Backdrop.png"), nullptr);
}

struct MissingPictureCase : NamedCase {
    // Makes what lies at Resources/Backdrop.png; returns false when the case cannot be made here.
    std::function<bool(const std::string& path)> make;
    std::string fileName = "Backdrop.png";
};

class NoPictureTest : public BundlePictureTest,
                      public ::testing::WithParamInterface<MissingPictureCase> { };

TEST_P(NoPictureTest, GivesNil)
{
    const std::string path = resource("Backdrop.png");
    // make returns false when the case cannot be set up on this machine, and the test is then
    // skipped rather than failed.
    if (!GetParam().make(path))
        GTEST_SKIP() << "this account reads files whatever their permissions";
    EXPECT_EQ(Picture::_OpenFromApp(GetParam().fileName), nullptr);
}

// NameOutsideTheFolder saves a real picture but asks for it as "../Resources/Backdrop.png", which
// leads to that same file, and it still expects nullptr.
INSTANTIATE_TEST_SUITE_P(Resources, NoPictureTest,
    ::testing::Values(MissingPictureCase { "Missing", [](const std::string&) { return true; } },
        MissingPictureCase { "NotAPicture",
            [](const std::string& path) {
                std::ofstream(path) << "this is text, not a PNG";
                return true;
            } },
        MissingPictureCase {
            "Folder", [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; } },
        // Opening a pipe for reading would wait for a writer.
        MissingPictureCase {
            "Pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; } },
        MissingPictureCase { "Unreadable",
            [](const std::string& path) {
                // Saves a real picture, then removes every permission. If access still reports the
                // file readable, the account ignores permissions and the case is skipped.
                savePicture(path);
                chmod(path.c_str(), 0);
                return access(path.c_str(), R_OK) != 0;
            } },
        MissingPictureCase { "LargerThanAnyPicture",
            [](const std::string& path) {
                // A short header followed by zeros: truncate extends the file to 64 << 20 bytes,
                // that is 64 MiB.
                std::ofstream(path) << "\x89PNG";
                return truncate(path.c_str(), 64 << 20) == 0;
            } },
        MissingPictureCase { "NameOutsideTheFolder",
            [](const std::string& path) { return savePicture(path); },
            "../Resources/Backdrop.png" }),
    CaseName());

} // namespace
