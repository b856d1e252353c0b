/*
 * Drives each kind of platform control on a Form whose handlers append to events, checks and
 * dropped, so tests can compare those sequences with the order expected. The Listbox tests cover
 * row bytes, rows reaching the view in one deferred batch, selection with its Change events,
 * double-clicks and file drops. The other tests cover the check box, popup arrow, text field,
 * label, group caption shortening, fonts, enabled and visible state, focus, and errors thrown from
 * handlers. Dialogs are replaced through seams, answered from a timer that runs inside their modal
 * loop, or checked for the window that owns them.
 */
#include "NamedCase.h"
#include "UiTestSupport.h"

#include "FileTestHelpers.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

using namespace platform;

namespace {

constexpr int leftTop = LockLeft | LockTop;

// One control of each kind, with every event recorded.
class Form : public Window {
public:
    Listbox& list() const { return control<Listbox>("List"); }
    PopupArrow& arrow() const { return control<PopupArrow>("Arrow"); }
    // Relies on the list's widget being a QListView; the tests reach the model and the viewport
    // through it.
    QListView* view() const { return static_cast<QListView*>(list().widget()); }

    // The list, arrow and buttons all append here in the order their events arrive; the check box
    // writes to checks instead.
    std::vector<std::string> events;
    std::vector<std::string> checks;
    std::vector<std::string> dropped;
    // This is what MouseDown returns; a test clears it to make the arrow refuse a press.
    bool arrowTakesPress = true;

protected:
    void Layout() override { setSize(400, 400); }
    static std::string valueOf(const CheckBox& box) { return box.Value() ? "on" : "off"; }

    void CreateControls() override
    {
        // The group is made first and spans x 10 to 390, so the arrow made later at x 375 sits
        // over its frame.
        auto& group = addControl<GroupBox>("Group", nullptr, { 10, 10, 380, 200 }, leftTop, 0);
        auto& list = addControl<Listbox>("List", &group, { 20, 30, 360, 170 }, leftTop, 0);
        list.Open = [this](Listbox&) { events.push_back("Open"); };
        list.Change = [this](Listbox&) { events.push_back("Change"); };
        list.DoubleClick = [this](Listbox& box) {
            // Records Selected(1) as 0 or 1 when the double-click arrives, which shows whether the
            // press before it had already selected row 1.
            events.push_back("DoubleClick " + std::to_string(box.Selected(1)));
        };
        // Only the dropped item's native path is kept; the third argument is ignored.
        list.DropObject = [this](Listbox&, const DragItem& item, std::int64_t) {
            dropped.push_back(item.folderItem().NativePath());
        };
        auto& arrow = addControl<PopupArrow>("Arrow", nullptr, { 375, 10, 10, 10 }, leftTop, 1);
        arrow.setFacingDirection(2);
        arrow.MouseDown = [this](PopupArrow&, int x, int y) {
            events.push_back("MouseDown " + std::to_string(x) + "," + std::to_string(y));
            return arrowTakesPress;
        };
        arrow.MouseUp = [this](PopupArrow&, int, int) { events.push_back("MouseUp"); };
        addControl<Label>("Label", nullptr, { 10, 220, 100, 20 }, leftTop, 2);
        addControl<TextField>("Field", nullptr, { 120, 220, 200, 20 }, leftTop, 3);
        auto& check = addControl<CheckBox>("Check", nullptr, { 10, 250, 100, 20 }, leftTop, 4);
        check.setCaption("Check");
        check.Open = [this](CheckBox& box) { checks.push_back("Open " + valueOf(box)); };
        check.Action = [this](CheckBox& box) { checks.push_back("Action " + valueOf(box)); };
        auto& bevel = addControl<BevelButton>("Bevel", nullptr, { 10, 280, 100, 20 }, leftTop, 5);
        bevel.Action = [this](BevelButton&) { events.push_back("Bevel"); };
        auto& push = addControl<PushButton>("Push", nullptr, { 120, 280, 100, 20 }, leftTop, 6);
        push.Action = [this](PushButton&) { events.push_back("Push"); };
    }
};

class ControlsTest : public UiTest {
protected:
    ControlsTest()
        : form(Window::instance<Form>())
    {
    }

    // Fills the list with rows "row 0", "row 1"... and shows the form.
    void showRows(int count)
    {
        // Rows go in before Show. events is cleared afterwards so the list's Open from building
        // the form is not counted.
        for (int row = 0; row < count; ++row)
            form->list().AddRow("row " + std::to_string(row));
        form->Show();
        form->events.clear();
    }

    QPoint rowCentre(int row) const
    {
        // Centre of the row's rectangle in viewport coordinates, which is where the mouse events
        // are sent.
        return form->view()->visualRect(form->view()->model()->index(row, 0)).center();
    }

    std::shared_ptr<Form> form;
};

TEST_F(ControlsTest, ListRowsKeepTheirBytes)
{
    // These bytes are not valid UTF-8, and CellValueAt must give them back unchanged.
    const std::string invalid = "caf\xe9 \xff\xfe.txt";
    auto& list = form->list();
    list.AddRow("plain");
    list.AddRow(invalid);
    // The length is given because the string holds a NUL byte, where a plain C string would end.
    list.AddRow(std::string("nul\0inside", 10));
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.CellValueAt(0, 0), "plain");
    EXPECT_EQ(list.CellValueAt(1, 0), invalid);
    EXPECT_EQ(list.CellValueAt(2, 0), std::string("nul\0inside", 10));
    settle();
    const QString shown = form->view()->model()->index(1, 0).data().toString();
    // The view shows the row as Qt decodes it from UTF-8, with replacement characters, while the
    // list's own cell keeps the original bytes.
    EXPECT_EQ(shown, QString::fromUtf8(invalid.data(), static_cast<qsizetype>(invalid.size())));
    EXPECT_TRUE(shown.contains(QChar::ReplacementCharacter));
}

TEST_F(ControlsTest, AddedRowsCountAtOnceAndReachTheViewInOneBatch)
{
    auto& list = form->list();
    int insertions = 0;
    QObject::connect(
        form->view()->model(), &QAbstractItemModel::rowsInserted, [&insertions] { ++insertions; });
    for (int row = 0; row < 1000; ++row)
        list.AddRow("row " + std::to_string(row));
    EXPECT_EQ(list.RowCount(), 1000);
    EXPECT_EQ(list.CellValueAt(999, 0), "row 999");
    // The list counts all 1000 rows at once, but the model has none until settle lets the pending
    // rows through.
    EXPECT_EQ(form->view()->model()->rowCount(), 0);
    settle();
    EXPECT_EQ(form->view()->model()->rowCount(), 1000);
    // All 1000 rows arrive with a single rowsInserted signal.
    EXPECT_EQ(insertions, 1);
}

TEST_F(ControlsTest, SelectingARowCatchesTheViewUpAtOnce)
{
    auto& list = form->list();
    for (int row = 0; row < 5; ++row)
        list.AddRow("row " + std::to_string(row));
    // Selecting catches the model up at once: it has all 5 rows without a settle.
    list.setSelected(4, true);
    EXPECT_TRUE(list.Selected(4));
    EXPECT_FALSE(list.Selected(3));
    EXPECT_EQ(form->view()->model()->rowCount(), 5);
}

TEST_F(ControlsTest, ChangeIsRaisedOncePerSelectionChange)
{
    showRows(3);
    auto& list = form->list();
    const auto changes
        = [this] { return std::count(form->events.begin(), form->events.end(), "Change"); };

    list.setSelected(1, true);
    EXPECT_EQ(changes(), 1);
    list.setSelected(1, true); // no change
    EXPECT_EQ(changes(), 1);
    // Only one row is selected at a time. Choosing row 2 drops row 1 with a single Change.
    list.setSelected(2, true);
    EXPECT_EQ(changes(), 2);
    EXPECT_FALSE(list.Selected(1));
    EXPECT_TRUE(list.Selected(2));
    list.setSelected(2, false);
    EXPECT_EQ(changes(), 3);
    EXPECT_FALSE(list.Selected(2));

    // A user's click raises Change just as setSelected does.
    QTest::mouseClick(form->view()->viewport(), Qt::LeftButton, {}, rowCentre(0));
    EXPECT_TRUE(list.Selected(0));
    EXPECT_EQ(changes(), 4);

    list.RemoveAllRows(); // the selection empties
    EXPECT_EQ(changes(), 5);
    EXPECT_EQ(list.RowCount(), 0);
    list.AddRow("again");
    list.RemoveAllRows(); // nothing was selected
    EXPECT_EQ(changes(), 5);
}

TEST_F(ControlsTest, RemovingARowSelectsNoOtherInItsPlace)
{
    showRows(3);
    auto& list = form->list();
    const auto changes
        = [this] { return std::count(form->events.begin(), form->events.end(), "Change"); };
    // Trace: the rows are 0, 1 and 2. Removing selected row 1 leaves "row 0" and "row 2", then
    // removing selected row 0 leaves "row 2" alone. Each removal raises one Change and leaves
    // nothing selected.
    for (const int selected : { 1, 0 }) {
        SCOPED_TRACE(selected);
        list.setSelected(selected, true);
        const auto before = changes();

        list.RemoveRow(selected);

        EXPECT_EQ(changes(), before + 1);
        for (std::int64_t row = 0; row < list.RowCount(); ++row)
            EXPECT_FALSE(list.Selected(row)) << row;
    }
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.CellValueAt(0, 0), "row 2");
    EXPECT_EQ(form->view()->model()->rowCount(), 1);
    // A row removed beside the selected one leaves that selected.
    list.AddRow("row 3");
    list.setSelected(0, true);
    // The rows are "row 2" and "row 3". Removing row 1 keeps row 0 selected and leaves one row, so
    // index 1 is then out of bounds.
    list.RemoveRow(1);
    EXPECT_TRUE(list.Selected(0));
    EXPECT_THROW(list.RemoveRow(1), OutOfBoundsException);
}

TEST_F(ControlsTest, RowsAndColumnsOutsideTheListAreRefused)
{
    auto& list = form->list();
    list.AddRow("only");
    EXPECT_THROW(list.CellValueAt(1, 0), OutOfBoundsException);
    EXPECT_THROW(list.CellValueAt(-1, 0), OutOfBoundsException);
    // The list has one column, so column 1 is as far out of range as row 1.
    EXPECT_THROW(list.CellValueAt(0, 1), OutOfBoundsException);
    EXPECT_THROW(list.Selected(1), OutOfBoundsException);
    EXPECT_THROW(list.setSelected(-1, true), OutOfBoundsException);
}

TEST_F(ControlsTest, ListOpenIsRaisedOnceBuilt)
{
    // Building the form raised Open once, before any test code ran.
    EXPECT_EQ(form->events, (std::vector<std::string> { "Open" }));
}

TEST_F(ControlsTest, ACheckBoxOpensOnceBuiltAndActsOnlyForTheUser)
{
    form->Show();
    auto& check = form->control<CheckBox>("Check");
    // The value is set from code, not by the user, so it raises no Action; Open ran earlier with
    // the box still off. The click then turns the box off and Space turns it on, each with an
    // Action, and the click while disabled changes nothing.
    check.setValue(true);
    // On the box, not past its caption, where a click does nothing.
    QTest::mouseClick(check.widget(), Qt::LeftButton, {}, QPoint(6, 10));
    QTest::keyClick(check.widget(), Qt::Key_Space);
    check.setEnabled(false);
    QTest::mouseClick(check.widget(), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_TRUE(check.Value());
    EXPECT_EQ(form->checks, (std::vector<std::string> { "Open off", "Action off", "Action on" }));
}

TEST_F(ControlsTest, DoubleClickComesAfterThePressSelectedTheRow)
{
    showRows(3);
    // The press selects row 1 first, so Change comes before DoubleClick and the handler already
    // sees row 1 selected.
    QTest::mouseDClick(form->view()->viewport(), Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(form->events, (std::vector<std::string> { "Change", "DoubleClick 1" }));

    // Also below the last row, and never while the list is disabled.
    form->events.clear();
    // This point is below the three rows. It still gives a DoubleClick and row 1 stays selected,
    // while the double-click on the disabled list adds nothing.
    QTest::mouseDClick(form->view()->viewport(), Qt::LeftButton, {}, QPoint(10, 160));
    form->list().setEnabled(false);
    QTest::mouseDClick(form->view()->viewport(), Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(form->events, (std::vector<std::string> { "DoubleClick 1" }));
}

TEST_F(ControlsTest, ADropOfFilesOpensTheFirstOnly)
{
    TempFolder temp;
    const std::string first = temp.file("first.txt");
    const std::string second = temp.file("second.txt");
    form->list().AcceptFileDrop("Any File");
    form->Show();

    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QString::fromStdString(first)),
        QUrl::fromLocalFile(QString::fromStdString(second)) });
    QWidget* viewport = form->view()->viewport();
    // The events are sent straight to the viewport rather than through a real drag, the enter
    // first and then the drop, as Qt delivers them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Two files were dropped, and only the first reaches DropObject.
    EXPECT_EQ(form->dropped, (std::vector<std::string> { first }));
}

TEST_F(ControlsTest, ADroppedFileReachesTheHandlerAsTheSystemNamesIt)
{
    TempFolder temp;
    temp.folder("sub");
    temp.folder("sub/inner");
    temp.symlink("link", temp / "sub/inner");
    // A real a.txt lies beside link, where removing "link/.." as text would lead. The expected
    // file is instead the one beside the link's target.
    temp.file("a.txt");
    // The name holds bytes that are not UTF-8 and a percent sign. Percent-encoding turns the sign
    // into %25, and it must come back as a single percent sign.
    const std::string unicode = temp / "caf\xe9 100%";
    const struct {
        QByteArray sent;
        std::string dropped;
    } cases[] = {
        // A file manager sends the bytes percent-encoded; one that is not UTF-8 must not turn into
        // U+FFFD, which would name another item.
        { QByteArray::fromStdString(unicode).toPercentEncoding("/"), unicode },
        // ".." after a link leads beside the link's target, as ls sees it.
        { QByteArray::fromStdString(temp / "link/../a.txt"), temp.file("sub/a.txt") },
    };
    form->list().AcceptFileDrop("Any File");
    form->Show();
    for (const auto& c : cases) {
        form->dropped.clear();
        QMimeData data;
        // The URI list is built by hand so the encoded bytes reach the drop unchanged; its lines
        // end with CRLF as text/uri-list lines do.
        data.setData(QStringLiteral("text/uri-list"), "file://" + c.sent + "\r\n");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form->view()->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form->view()->viewport(), &drop);
        EXPECT_EQ(form->dropped, (std::vector<std::string> { c.dropped })) << c.sent.toStdString();
    }
}

TEST_F(ControlsTest, ADropWithoutFilesIsRefused)
{
    form->list().AcceptFileDrop("Any File");
    QMimeData data;
    data.setText("just text");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form->view()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form->view()->viewport(), &drop);
    EXPECT_TRUE(form->dropped.empty());
    // A DragItem without a file throws when its file is asked for.
    EXPECT_THROW(DragItem(std::nullopt).folderItem(), NilObjectException);
}

TEST_F(ControlsTest, TheArrowDeliversMouseUpOnlyAfterATakenPress)
{
    form->Show();
    QWidget* arrow = form->arrow().widget();
    QTest::mouseClick(arrow, Qt::LeftButton, {}, QPoint(3, 4));
    // The press is taken, so MouseUp follows; the coordinates are local to the arrow.
    EXPECT_EQ(form->events, (std::vector<std::string> { "Open", "MouseDown 3,4", "MouseUp" }));

    form->events.clear();
    form->arrowTakesPress = false;
    QTest::mouseClick(arrow, Qt::LeftButton, {}, QPoint(3, 4));
    // MouseDown returned false, so no MouseUp is delivered.
    EXPECT_EQ(form->events, (std::vector<std::string> { "MouseDown 3,4" }));

    form->events.clear();
    form->arrow().setEnabled(false);
    QTest::mouseClick(arrow, Qt::LeftButton, {}, QPoint(3, 4));
    // A disabled arrow raises neither event.
    EXPECT_TRUE(form->events.empty());
}

TEST_F(ControlsTest, AControlMadeLaterLiesOverAGroupsFrame)
{
    form->Show();
    const QPoint arrowCentre = form->arrow().widget()->geometry().center();
    // childAt finds the arrow, not the group under it, because the control made later lies on top.
    EXPECT_EQ(form->widget()->childAt(arrowCentre), form->arrow().widget());
}

TEST_F(ControlsTest, TextFieldKeepsItsBytesUntilTheUserEditsIt)
{
    auto& field = form->control<TextField>("Field");
    const std::string invalid = "name\xff.txt";
    field.setText(invalid);
    // setText keeps the invalid bytes. Once the user edits the QLineEdit, Text returns the edit's
    // text as UTF-8, so each é reads as the two bytes C3 A9.
    EXPECT_EQ(field.Text(), invalid);
    auto* edit = static_cast<QLineEdit*>(field.widget());
    edit->setText(QStringLiteral("r\u00e9sum\u00e9"));
    EXPECT_EQ(field.Text(), "r\xc3\xa9sum\xc3\xa9");
    field.setTextAlignment(AlignCenter);
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(ControlsTest, LabelAlignmentAndWrapping)
{
    auto& label = form->control<Label>("Label");
    auto* widget = static_cast<QLabel*>(label.widget());
    label.setText("Name: <b>");
    EXPECT_EQ(label.Text(), "Name: <b>");
    // The label uses plain text, so "<b>" is shown as written and not as markup.
    EXPECT_EQ(widget->textFormat(), Qt::PlainText);
    const std::pair<int, Qt::Alignment> alignments[] = { { AlignDefault, Qt::AlignLeft },
        { AlignCenter, Qt::AlignHCenter }, { AlignRight, Qt::AlignRight } };
    for (const auto& [alignment, expected] : alignments) {
        label.setTextAlignment(alignment);
        EXPECT_EQ(widget->alignment() & Qt::AlignHorizontal_Mask, expected) << alignment;
    }
    label.setMultiline(true);
    EXPECT_TRUE(widget->wordWrap());
    // Multiline turns on word wrap and moves the text to the top, keeping the right alignment set
    // last in the loop.
    EXPECT_EQ(widget->alignment(), Qt::AlignRight | Qt::AlignTop);
}

TEST_F(ControlsTest, CaptionsValuesAndHelpTagsReadBackAsSet)
{
    auto& check = form->control<CheckBox>("Check");
    check.setCaption("Fish & Chips");
    EXPECT_EQ(check.Caption(), "Fish & Chips");
    check.setValue(true);
    EXPECT_TRUE(check.Value());
    EXPECT_TRUE(static_cast<QCheckBox*>(check.widget())->isChecked());

    auto& group = form->control<GroupBox>("Group");
    group.setCaption("Files contained in \"A&B\"");
    EXPECT_EQ(group.Caption(), "Files contained in \"A&B\"");

    auto& list = form->list();
    list.setHelpTag("Drop a file here\rSelect an item");
    EXPECT_EQ(list.HelpTag(), "Drop a file here\rSelect an item");
    // The help tag keeps its carriage return, while the tooltip shows it as a newline.
    EXPECT_EQ(list.widget()->toolTip(), "Drop a file here\nSelect an item");
}

// Where the style draws the group's title `text`, in the form's coordinates.
QRect titleRect(const QGroupBox& box, const QString& text)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = text;
    // Both the frame and the label are listed so the style lays out the label as it does when
    // painting the group.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box.style()
        ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box)
        .translated(box.pos());
}

TEST_F(ControlsTest, ACaptionTooLongForItsGroupIsShortenedInTheMiddleBeforeTheArrow)
{
    auto& group = form->control<GroupBox>("Group");
    const auto* box = static_cast<QGroupBox*>(group.widget());
    const QWidget* arrow = form->arrow().widget();
    form->Show();
    const QString ellipsis(QChar(0x2026));
    // An e followed by a combining acute accent: two UTF-16 units that show as one character.
    const QString accented = QStringLiteral("e\u0301");
    const struct {
        QString caption;
        QString title; // empty: shortened
    } cases[] = {
        { QStringLiteral("Files contained in \"A&B\""),
            QStringLiteral("Files contained in \"A&&B\"") },
        { "Files contained in \"Start" + QString(300, QLatin1Char('n')) + "End\"", {} },
        // A letter and its accent stay together.
        { "Files contained in \"" + accented.repeated(200) + "\"", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        group.setCaption(c.caption.toStdString());
        EXPECT_EQ(group.Caption(), c.caption.toStdString());
        // The accessible name keeps the full caption even when the title is shortened.
        EXPECT_EQ(box->accessibleName(), c.caption);
        const QString shown = box->title();
        if (!c.title.isEmpty()) {
            EXPECT_EQ(shown, c.title);
            continue;
        }
        // A shortened title has exactly one ellipsis, with the caption's start before it and its
        // end after it.
        ASSERT_EQ(shown.count(ellipsis), 1);
        const QString head = shown.section(ellipsis, 0, 0);
        const QString tail = shown.section(ellipsis, 1);
        EXPECT_TRUE(c.caption.startsWith(head) && c.caption.endsWith(tail));
        EXPECT_TRUE(head.startsWith(QStringLiteral("Files contained in \"")));
        EXPECT_TRUE(tail.endsWith(QStringLiteral("\"")));
        // The cut must fall on a grapheme boundary at both ends, so no accent is parted from its
        // letter.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, c.caption);
        characters.setPosition(head.size());
        EXPECT_TRUE(characters.isAtBoundary());
        characters.setPosition(c.caption.size() - tail.size());
        EXPECT_TRUE(characters.isAtBoundary());
        // The title ends before the arrow, and not much before it.
        const int end = titleRect(*box, shown).right();
        // The title ends left of the arrow at x 375 and less than 30 pixels before it.
        EXPECT_LT(end, arrow->x());
        EXPECT_GT(end, arrow->x() - 30);
    }
}

TEST_F(ControlsTest, FontsStartAtTwelvePoints)
{
    auto& bevel = form->control<BevelButton>("Bevel");
    // Sizes are set in pixels; QFont::pixelSize would give -1 if the size were set in points.
    EXPECT_EQ(bevel.widget()->font().pixelSize(), 12);
    EXPECT_EQ(form->list().widget()->font().pixelSize(), 12);
    bevel.setFontSize(10);
    bevel.setItalic(true);
    EXPECT_EQ(bevel.widget()->font().pixelSize(), 10);
    EXPECT_TRUE(bevel.widget()->font().italic());
}

TEST_F(ControlsTest, ButtonsPushOnlyWhileEnabled)
{
    auto& bevel = form->control<BevelButton>("Bevel");
    auto& push = form->control<PushButton>("Push");
    bevel.Push();
    push.Push();
    bevel.setEnabled(false);
    push.setEnabled(false);
    EXPECT_FALSE(push.Enabled());
    bevel.Push();
    push.Push();
    // Only the pushes made while enabled reach Action. "Open" is the list's event from building
    // the form.
    EXPECT_EQ(form->events, (std::vector<std::string> { "Open", "Bevel", "Push" }));
    EXPECT_EQ(bevel.widget()->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlsTest, EnabledAndVisibleAreTheControlsOwn)
{
    auto& list = form->list();
    auto& group = form->control<GroupBox>("Group");
    // Before the window shows and while its group is disabled, the list keeps its own state.
    EXPECT_TRUE(list.Visible());
    group.setEnabled(false);
    // Disabling the group leaves the list's own Enabled true.
    EXPECT_TRUE(list.Enabled());
    list.setVisible(false);
    EXPECT_FALSE(list.Visible());
    form->Show();
    // The hidden state set before Show still holds once the window is shown.
    EXPECT_FALSE(list.widget()->isVisible());
}

TEST_F(ControlsTest, SetFocusGivesTheControlTheKeyboard)
{
    showRows(2);
    auto& field = form->control<TextField>("Field");
    field.SetFocus();
    EXPECT_TRUE(field.hasFocus());
    form->list().SetFocus();
    EXPECT_TRUE(form->list().hasFocus());
    EXPECT_FALSE(field.hasFocus());
}

TEST_F(ControlsTest, AnErrorInAHandlerIsReportedAndTheProgramGoesOn)
{
    auto& push = form->control<PushButton>("Push");
    int calls = 0;
    const std::function<void()> failures[] = {
        [] { throw IOException("The disk is full", 28); },
        [] { throw std::runtime_error("vector too long"); },
    };
    for (const auto& failure : failures) {
        // failure is captured by reference. This works because Push runs the handler right away,
        // while the loop variable still exists.
        push.Action = [&](PushButton&) {
            ++calls;
            failure();
        };
        push.Push();
    }
    EXPECT_EQ(calls, 2);
    // Each error is reported by class and message, with a std::runtime_error shown as
    // RuntimeException, and Push still returns.
    EXPECT_EQ(application.errors,
        (std::vector<std::string> {
            "IOException: The disk is full", "RuntimeException: vector too long" }));
    application.errors.clear();

    // A failing MouseDown counts as not taken: no MouseUp follows.
    form->Show();
    form->arrow().MouseDown
        = [](PopupArrow&, int, int) -> bool { throw NilObjectException("nil"); };
    QTest::mouseClick(form->arrow().widget(), Qt::LeftButton);
    EXPECT_EQ(application.errors, (std::vector<std::string> { "NilObjectException: nil" }));
    EXPECT_EQ(std::count(form->events.begin(), form->events.end(), "MouseUp"), 0);
    application.errors.clear();
}

TEST_F(ControlsTest, DialogsGoThroughTheirSeamsAndOnlyOnTheMainThread)
{
    std::vector<std::string> shown;
    // Each override replaces one dialog function for this test and records what it was given
    // instead of showing anything.
    SeamOverride<void(const std::string&)> box(
        messageBoxSeam(), [&](const std::string& text) { shown.push_back(text); });
    SeamOverride<void()> beep(beepSeam(), [&] { shown.push_back("beep"); });
    SeamOverride<std::optional<FolderItem>(const std::string&)> open(
        openFileDialogSeam(), [&](const std::string& filter) {
            shown.push_back(filter);
            return std::optional<FolderItem>(FolderItem("/chosen"));
        });
    Beep();
    MessageBox("first line\nsecond line");
    EXPECT_EQ(ShowOpenFileDialog("Any File")->NativePath(), "/chosen");
    EXPECT_EQ(shown, (std::vector<std::string> { "beep", "first line\nsecond line", "Any File" }));

    // From a worker thread MessageBox is refused and the seam is not called, so shown still holds
    // 3 entries.
    EXPECT_EQ(errorOnAWorker([] { MessageBox("from a worker"); }), refusedOffTheMainThread);
    EXPECT_EQ(shown.size(), 3u);
}

// Hands the modal dialog to `answer` once it shows: the reader's timer runs in the dialog's loop.
void answerWhenShown(QTimer& reader, const std::function<void(QDialog&)>& answer)
{
    // The timer fires in the modal dialog's own event loop, and each tick answers whatever QDialog
    // is active at that moment.
    QObject::connect(&reader, &QTimer::timeout, &reader, [answer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            answer(*dialog);
    });
    reader.start(10);
}

TEST_F(ControlsTest, TheMessageBoxBreaksLinesAtCarriageReturns)
{
    QString shown;
    QTimer reader;
    answerWhenShown(reader, [&](QDialog& box) {
        shown = static_cast<QMessageBox&>(box).text();
        box.accept();
    });
    // Trace: "\r\r" becomes two newlines, "\r\n" becomes one newline, and a lone "\n" stays as it
    // is.
    MessageBox("Update notification\r\rA new version\r\nDone\nEnd");
    EXPECT_EQ(shown.toStdString(), "Update notification\n\nA new version\nDone\nEnd");
}

TEST_F(ControlsTest, TheOpenDialogWritesNothingInTheConfigurationFolder)
{
    TempFolder temp;
    const std::string configuration = temp.folder("config");
    ScopedEnvironment environment;
    // The dialog runs with the configuration folder pointed at an empty temporary folder, so
    // anything it saved would be listed afterwards.
    environment.set("XDG_CONFIG_HOME", configuration);
    QTimer closer;
    // Rejects the file dialog once it is modal, so ShowOpenFileDialog returns nullopt.
    QObject::connect(&closer, &QTimer::timeout, &closer, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(10);
    EXPECT_EQ(ShowOpenFileDialog("Any File"), std::nullopt);
    // The preferences file is the program's only one there.
    EXPECT_EQ(files_test::entriesOf(configuration), std::vector<std::string> {});
}

struct DialogCase : NamedCase {
    // Each captureless lambda in dialogCases converts to this pointer.
    void (*open)();
};

const DialogCase dialogCases[] = {
    { "MessageBox", [] { MessageBox("Update notification"); } },
    { "OpenDialog", [] { (void)ShowOpenFileDialog("Any File"); } },
};

class DialogOwnerTest : public UiTest, public ::testing::WithParamInterface<DialogCase> { };

// A splash window closes by itself, and would take the dialogs it owns with it, unanswered.
TEST_P(DialogOwnerTest, OneOpenedWhileASplashWindowIsInFrontBelongsToTheDocumentWindow)
{
    struct Document : Window { };
    struct Splash : Window {
        // The splash uses PlainBox, while the document window keeps the default type.
        void Layout() override { setType(PlainBox); }
    };
    const auto document = Window::instance<Document>();
    document->Show();
    const auto splash = Window::instance<Splash>();
    splash->Show();
    // Lets the splash become active before the check.
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), splash->widget());

    QWidget* owner = nullptr;
    QTimer reader;
    answerWhenShown(reader, [&](QDialog& dialog) {
        owner = dialog.parentWidget();
        dialog.reject();
    });
    GetParam().open();
    // The dialog's parent is expected to be the document window, not the splash in front of it.
    EXPECT_EQ(owner, document->widget());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogOwnerTest, ::testing::ValuesIn(dialogCases), CaseName());

} // namespace
