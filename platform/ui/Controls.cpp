/*
 * Builds each control around its own Qt widget and forwards reads and writes to it, checking for
 * the main thread first. Captions are stored with ampersands doubled, so Qt shows them as written.
 * Buttons and check boxes raise Action through the dispatcher when clicked. Labels and group boxes
 * can name other controls for screen readers. A group box also refits its title when its size,
 * font or visibility changes.
 */
#include "platform/ui/Controls.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/ControlEvent.h"
#include "platform/ui/EventFilter.h"
#include "platform/ui/GroupBoxTitle.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform {

namespace {

Qt::Alignment horizontalAlignment(int alignment)
{
    // Any other value, AlignDefault and unknown numbers included, gives left.
    switch (alignment) {
    case AlignCenter:
        return Qt::AlignHCenter;
    case AlignRight:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// Captions are shown as given: an ampersand is not a mnemonic marker.
QString captionText(QString caption)
{
    // "Save & Quit" becomes "Save && Quit", which Qt draws with a single ampersand.
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString captionText(const std::string& caption)
{
    return captionText(toQString(caption));
}

std::string captionOf(const QString& text)
{
    // Reverses captionText: "&&" becomes "&", and a lone "&" stays as it is.
    return toBytes(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

std::string buttonCaption(const QAbstractButton* button)
{
    requireMainThread();
    return captionOf(button->text());
}

void setButtonCaption(QAbstractButton* button, const std::string& caption)
{
    requireMainThread();
    button->setText(captionText(caption));
}

// Buttons and check boxes raise Action on a click, which the user makes and setting a value
// does not.
template <class Button>
void connectAction(QAbstractButton* widget, QObject* context, Button& button)
{
    // The connection ends with the control's context object, and the button is captured by
    // reference.
    QObject::connect(widget, &QAbstractButton::clicked, context,
        [&button] { raiseEvent(button.Action, button); });
}

void press(QPushButton* button)
{
    requireMainThread();
    // click emits clicked, so Push raises Action just as a user's click does.
    button->click();
}

} // namespace

Label::Label(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : Control(window, std::move(name), parent, geometry, locks, tabIndex)
    , label_(new QLabel)
{
    // Plain text, so markup in it shows literally.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    attach(label_);
    watchMouse();
}

// A label that names a control reads an ampersand as a mnemonic marker: its text is kept as a
// caption, so it shows as given.
std::string Label::Text() const
{
    requireMainThread();
    // With a buddy, the shown "A && B" reads back as "A & B"; without one, the text is returned as
    // shown.
    return label_->buddy() ? captionOf(label_->text()) : toBytes(label_->text());
}

void Label::setText(const std::string& text)
{
    requireMainThread();
    label_->setText(label_->buddy() ? captionText(text) : toQString(text));
}

void Label::names(Control& control)
{
    // Read before the buddy is set, so the text comes back unescaped. setText then writes it
    // escaped; reading after setBuddy would turn a literal "&&" into "&".
    const std::string text = Text();
    label_->setBuddy(control.widget());
    setText(text);
}

void Label::setTextAlignment(int alignment)
{
    requireMainThread();
    // Only the horizontal bits change; the vertical ones set by setMultiline are kept.
    label_->setAlignment(
        horizontalAlignment(alignment) | (label_->alignment() & Qt::AlignVertical_Mask));
}

// A multiline label wraps its words and starts at the top.
void Label::setMultiline(bool multiline)
{
    requireMainThread();
    label_->setWordWrap(multiline);
    label_->setAlignment((label_->alignment() & Qt::AlignHorizontal_Mask)
        | (multiline ? Qt::AlignTop : Qt::AlignVCenter));
}

void Label::setTextColor(std::uint32_t color)
{
    requireMainThread();
    QPalette palette = label_->palette();
    // The top byte is masked off, so 0x80FF0000 gives the colour 0xFF0000.
    palette.setColor(QPalette::WindowText, QColor::fromRgb(color & 0xFFFFFFu));
    label_->setPalette(palette);
}

TextField::TextField(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : Control(window, std::move(name), parent, geometry, locks, tabIndex)
    , edit_(new QLineEdit)
{
    attach(edit_);
}

std::string TextField::Text() const
{
    requireMainThread();
    const QString shown = edit_->text();
    // Returns the stored bytes while the shown text still equals their conversion. Bytes that the
    // QString round trip would alter come back as set until the user edits the field.
    return shown == toQString(bytes_) ? bytes_ : toBytes(shown);
}

void TextField::setText(const std::string& text)
{
    requireMainThread();
    bytes_ = text;
    edit_->setText(toQString(text));
}

void TextField::setTextAlignment(int alignment)
{
    requireMainThread();
    // The text is always centred vertically, whatever horizontal alignment is asked for.
    edit_->setAlignment(horizontalAlignment(alignment) | Qt::AlignVCenter);
}

CheckBox::CheckBox(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : Control(window, std::move(name), parent, geometry, locks, tabIndex)
    , box_(new QCheckBox)
{
    attach(box_);
    connectAction(box_, context(), *this);
}

std::string CheckBox::Caption() const
{
    return buttonCaption(box_);
}

void CheckBox::setCaption(const std::string& caption)
{
    setButtonCaption(box_, caption);
}

bool CheckBox::Value() const
{
    requireMainThread();
    return box_->isChecked();
}

void CheckBox::setValue(bool value)
{
    requireMainThread();
    box_->setChecked(value);
}

void CheckBox::raiseOpen()
{
    raiseEvent(Open, *this);
}

PushButton::PushButton(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : Control(window, std::move(name), parent, geometry, locks, tabIndex)
    , button_(new QPushButton)
{
    attach(button_);
    connectAction(button_, context(), *this);
}

std::string PushButton::Caption() const
{
    return buttonCaption(button_);
}

void PushButton::setCaption(const std::string& caption)
{
    setButtonCaption(button_, caption);
}

void PushButton::setDefault(bool isDefault)
{
    requireMainThread();
    default_ = isDefault;
    // default_ mirrors the widget's own default flag.
    button_->setDefault(isDefault);
}

void PushButton::Push()
{
    press(button_);
}

BevelButton::BevelButton(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : Control(window, std::move(name), parent, geometry, locks, tabIndex)
    , button_(new QPushButton)
{
    // Never takes keyboard focus, so tabbing skips it.
    button_->setFocusPolicy(Qt::NoFocus);
    attach(button_);
    connectAction(button_, context(), *this);
}

std::string BevelButton::Caption() const
{
    return buttonCaption(button_);
}

void BevelButton::setCaption(const std::string& caption)
{
    setButtonCaption(button_, caption);
}

void BevelButton::Push()
{
    press(button_);
}

GroupBox::GroupBox(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : Control(window, std::move(name), parent, geometry, locks, tabIndex)
    , box_(new QGroupBox)
{
    attach(box_);
    // The room for the title changes with the box's size and font, and with the controls made
    // after it, which are there once the window shows.
    new EventFilter(box_, context(), [this](QEvent* event) {
        const auto type = event->type();
        if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::FontChange)
            showCaption();
        // Returning false lets the box still handle the event itself.
        return false;
    });
}

std::string GroupBox::Caption() const
{
    requireMainThread();
    return caption_;
}

void GroupBox::setCaption(const std::string& caption)
{
    requireMainThread();
    // The full caption is kept, so later refits and Caption work from it rather than from a
    // shortened title.
    caption_ = caption;
    // A screen reader says the whole caption, also where the title is shortened.
    box_->setAccessibleName(toQString(caption));
    showCaption();
    // Controls this box already names get the new caption too.
    for (Control* control : named_)
        control->widget()->setAccessibleName(toQString(caption));
}

void GroupBox::showCaption()
{
    // The caption is fitted to the box first, then its ampersands are escaped.
    box_->setTitle(captionText(fittedTitle(*box_, toQString(caption_))));
}

void GroupBox::names(Control& control)
{
    requireMainThread();
    // Remembered so setCaption can rename it; naming the same control twice lists it twice.
    named_.push_back(&control);
    control.widget()->setAccessibleName(toQString(Caption()));
}

FolderItem DragItem::folderItem() const
{
    // A drag without a file item throws rather than returning an empty one.
    if (!item_)
        throw NilObjectException("The drag carries no file.");
    return *item_;
}

} // namespace platform
