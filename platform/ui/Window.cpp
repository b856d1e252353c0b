#include "platform/ui/Window.h"

#include "platform/base/Dispatch.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/ApplicationMenus.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DisplayServer.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/MenuBarWidget.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowWidget.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

// The open windows, in the order they were built.
std::vector<std::shared_ptr<Window>>& registry()
{
    static std::vector<std::shared_ptr<Window>> windows;
    return windows;
}

// Keeps a closed window alive until the event loop runs again: deleteLater waits for the loop it
// is called from, so a window that closes itself from its own handler is never destroyed under it.
class ReleaseLater : public QObject {
public:
    explicit ReleaseLater(std::shared_ptr<Window> window)
        : window_(std::move(window))
    {
        deleteLater();
    }

private:
    std::shared_ptr<Window> window_;
};

bool applicationAlive()
{
    return QCoreApplication::instance() && !QCoreApplication::closingDown();
}

// A coordinate worked out in 64 bits, brought back within what an int holds.
int withinInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(
        value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A height with the menu bar's added, within what a widget can be.
int withBar(int height, int barHeight)
{
    return height >= QWIDGETSIZE_MAX - barHeight ? QWIDGETSIZE_MAX : height + barHeight;
}

} // namespace

Window::Window()
{
    requireMainThread();
    widget_ = std::make_unique<WindowWidget>(this);
    applyFlags();
    setSize(600, 400);
}

Window::~Window()
{
    if (!widget_)
        return;
    widget_->detach();
    if (!applicationAlive()) {
        // The application has gone and its widgets with it.
        (void)widget_.release();
        return;
    }
    // A sheet still shown on this window must not go down with its widget; the controls must.
    for (auto* child : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            child->setParent(nullptr, child->windowFlags());
    }
    widget_.release()->deleteLater();
}

std::shared_ptr<Window> Window::openWindowOf(std::type_index type)
{
    requireMainThread();
    for (const auto& window : registry()) {
        if (window->class_ == type)
            return window;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Window>> Window::openWindows()
{
    requireMainThread();
    return registry();
}

void Window::build(std::type_index type)
{
    class_ = type;
    open_ = true;
    registry().push_back(shared_from_this());
    try {
        Layout();
        attachMenuBar();
        CreateControls();
        controls_.raiseOpen();
        nameControlsForScreenReaders(controls_.all());
        applyTabOrder();
        AddMenuHandlers();
    } catch (...) {
        open_ = false;
        std::erase(registry(), shared_from_this());
        throw;
    }
}

void Window::attachMenuBar()
{
    const auto& menuBar = applicationMenuBar();
    if (type_ != Document || !menuBar)
        return;
    const QSize minimum = widget_->minimumSize();
    const QSize maximum = widget_->maximumSize();
    const QSize size = widget_->size();
    menuBar_ = makeMenuBarWidget(*menuBar, shared_from_this(), widget_.get());
    menuBarHeight_ = menuBar_->sizeHint().height();
    widget_->setMaximumSize(maximum.width(), withBar(maximum.height(), menuBarHeight_));
    widget_->setMinimumSize(minimum.width(), withBar(minimum.height(), menuBarHeight_));
    widget_->resize(size.width(), withBar(size.height(), menuBarHeight_));
    relayoutControls();
}

void Window::applyTabOrder()
{
    std::vector<Control*> order;
    controls_.appendInTabOrder(nullptr, order);
    QWidget* previous = nullptr;
    for (const Control* control : order) {
        QWidget* next = control->widget();
        if (!(next->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void Window::setType(int kind)
{
    requireMainThread();
    type_ = kind;
    applyFlags();
}

void Window::setButtons(bool close, bool maximize, bool minimize)
{
    requireMainThread();
    closeButton_ = close;
    maximizeButton_ = maximize;
    minimizeButton_ = minimize;
    applyFlags();
}

void Window::applyFlags()
{
    Qt::WindowFlags flags;
    switch (type_) {
    case PlainBox:
        // A splash window: no entry in the task bar or the window switcher, and no owner of
        // dialogs.
        flags = Qt::SplashScreen | Qt::FramelessWindowHint;
        break;
    case Sheet:
        // A sheet hangs on its parent without a frame of its own: window managers ignore a request
        // for a title bar without buttons, so it has no title bar, and no button to close, shrink
        // or enlarge it.
        flags = Qt::Sheet | Qt::FramelessWindowHint;
        break;
    default:
        flags
            = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        flags.setFlag(Qt::WindowCloseButtonHint, closeButton_);
        flags.setFlag(Qt::WindowMaximizeButtonHint, maximizeButton_);
        flags.setFlag(Qt::WindowMinimizeButtonHint, minimizeButton_);
        break;
    }
    widget_->setWindowFlags(flags);
}

std::string Window::Title() const
{
    requireMainThread();
    return toBytes(widget_->windowTitle());
}

void Window::setTitle(const std::string& title)
{
    requireMainThread();
    widget_->setWindowTitle(toQString(title));
}

void Window::setMinimumSize(int width, int height)
{
    requireMainThread();
    widget_->setMinimumSize(width, withBar(height, menuBarHeight_));
    relayoutControls();
}

void Window::setMaximumSize(int width, int height)
{
    requireMainThread();
    widget_->setMaximumSize(width, withBar(height, menuBarHeight_));
    relayoutControls();
}

void Window::setResizeable(bool resizeable)
{
    requireMainThread();
    resizeable_ = resizeable;
}

void Window::setSize(int width, int height)
{
    requireMainThread();
    designWidth_ = width;
    designHeight_ = height;
    widget_->resize(width, withBar(height, menuBarHeight_));
    relayoutControls();
}

int Window::Left() const
{
    return currentGeometry().left;
}

int Window::Top() const
{
    return currentGeometry().top;
}

int Window::Width() const
{
    return currentGeometry().width;
}

int Window::Height() const
{
    return currentGeometry().height;
}

Geometry Window::currentGeometry() const
{
    requireMainThread();
    const QRect area = placed() ? widget_->geometry() : automaticPlace();
    return { area.left(), area.top() + menuBarHeight_, area.width(),
        area.height() - menuBarHeight_ };
}

bool Window::placed() const
{
    return shown_ || widget_->testAttribute(Qt::WA_Moved);
}

// Where the window system shows a window that nobody placed: centred on the main screen's area
// for windows.
QRect Window::automaticPlace() const
{
    QRect area = widget_->geometry();
    const std::vector<ScreenArea> screens = screensSeam()();
    if (screens.empty())
        return area;
    const Geometry& screen = screens.front().available;
    const auto centred = [](int start, int length, int size) {
        return withinInt(start + (std::int64_t { length } - size) / 2);
    };
    area.moveTo(centred(screen.left, screen.width, area.width()),
        centred(screen.top, screen.height, area.height()));
    return area;
}

void Window::setLeft(int left)
{
    const Geometry now = currentGeometry();
    changeGeometry(left, now.top, now.width, now.height);
}

void Window::setTop(int top)
{
    const Geometry now = currentGeometry();
    changeGeometry(now.left, top, now.width, now.height);
}

void Window::setWidth(int width)
{
    changeSize(width, currentGeometry().height);
}

void Window::setHeight(int height)
{
    changeSize(currentGeometry().width, height);
}

// The widget's size for a content area of that size, within the minimum and maximum.
QSize Window::boundedSize(int width, int height) const
{
    return QSize(width, withBar(height, menuBarHeight_))
        .boundedTo(widget_->maximumSize())
        .expandedTo(widget_->minimumSize());
}

// Moves the content area, so the values read back are the ones set. Qt holds a window's far edges
// as ints: a place so far out that they would lie beyond is moved back until they fit. A hidden
// window gets its resize event only when shown: the controls follow at once.
void Window::changeGeometry(int left, int top, int width, int height)
{
    const QSize size = boundedSize(width, height);
    constexpr int largest = std::numeric_limits<int>::max();
    const int widgetTop = withinInt(std::int64_t { top } - menuBarHeight_);
    widget_->setGeometry(std::min(left, largest - size.width()),
        std::min(widgetTop, largest - size.height()), size.width(), size.height());
    relayoutControls();
}

// A window that nobody placed stays unplaced, so that the window system still centres it at its
// new size.
void Window::changeSize(int width, int height)
{
    if (placed()) {
        const Geometry now = currentGeometry();
        changeGeometry(now.left, now.top, width, height);
        return;
    }
    widget_->resize(boundedSize(width, height));
    relayoutControls();
}

Geometry Window::keptOnScreen(const Geometry& content) const
{
    requireMainThread();
    // Any numbers may come in: the bar is added in 64 bits and the sum kept within int.
    const int bar = menuBarHeight_;
    const Geometry whole
        = keepOnScreen({ content.left, withinInt(std::int64_t { content.top } - bar), content.width,
            withinInt(std::int64_t { content.height } + bar) });
    return { whole.left, whole.top + bar, whole.width, std::max(whole.height - bar, 0) };
}

void Window::relayoutControls()
{
    const int grownWidth = widget_->width() - designWidth_;
    const int grownHeight = widget_->height() - menuBarHeight_ - designHeight_;
    controls_.relayout(grownWidth, grownHeight);
    if (menuBar_)
        menuBar_->setGeometry(0, 0, widget_->width(), menuBarHeight_);
}

void Window::geometryChanged()
{
    const Geometry now = currentGeometry();
    const bool moved = now.left != seen_.left || now.top != seen_.top;
    const bool resized = now.width != seen_.width || now.height != seen_.height;
    seen_ = now;
    if (suppressGeometryEvents_ || !opened_)
        return;
    if (moved)
        dispatch([this] { Event_Moved(); });
    if (resized)
        dispatch([this] { Event_Resized(); });
}

void Window::Show()
{
    requireMainThread();
    show({});
}

void Window::show(const std::function<void()>& placed)
{
    if (!opened_) {
        opened_ = true;
        const QScopedValueRollback<bool> held(suppressGeometryEvents_, true);
        dispatch([this] { Event_Open(); });
        // A window that closed itself while opening stays hidden.
        if (!open_)
            return;
        if (placed)
            placed();
        if (!resizeable_)
            widget_->setFixedSize(widget_->size());
        widget_->show();
        shown_ = true;
        seen_ = currentGeometry();
        // A window that appears is on top already.
        widget_->activateWindow();
        return;
    }
    widget_->show();
    activate();
}

void Window::ShowModal()
{
    requireMainThread();
    runModal([this] { widget_->setWindowModality(Qt::ApplicationModal); }, {});
}

void Window::ShowModalWithin(Window& parent)
{
    requireMainThread();
    const auto centre = [this, &parent] {
        changeGeometry(parent.Left() + (parent.Width() - Width()) / 2,
            parent.Top() + (parent.Height() - Height()) / 2, Width(), Height());
    };
    runModal(
        [this, &parent, &centre] {
            // A window-modal dialog blocks its parent window only.
            widget_->setParent(parent.widget(), widget_->windowFlags());
            widget_->setWindowModality(Qt::WindowModal);
            // Where the sheet shows unless its Open event places it.
            if (!opened_)
                centre();
        },
        [this, &parent, &centre] {
            // A sheet away from the window it blocks would leave that window dead with no sign
            // why: a place its Open event chose is kept only while the sheet lies on the parent.
            if (!parent.widget()->frameGeometry().contains(widget_->frameGeometry()))
                centre();
        });
}

void Window::runModal(const std::function<void()>& prepare, const std::function<void()>& placed)
{
    // A second loop would end first and leave the first one running after the window closed.
    if (modalLoop_) {
        activate();
        return;
    }
    const auto self = shared_from_this();
    prepare();
    show(placed);
    if (!open_)
        return;
    QEventLoop loop;
    modalLoop_ = &loop;
    QTimer::singleShot(0, &loop, [this] { dispatch([this] { modalShown()(*this); }); });
    loop.exec();
    modalLoop_ = nullptr;
}

Seam<void(Window&)>& Window::modalShown()
{
    static Seam<void(Window&)> seam([](Window&) {});
    return seam;
}

void Window::Close()
{
    requireMainThread();
    if (!open_)
        return;
    open_ = false;
    widget_->hide();
    if (widget_->parentWidget())
        widget_->setParent(nullptr, widget_->windowFlags());
    widget_->setWindowModality(Qt::NonModal);
    if (modalLoop_)
        modalLoop_->quit();
    dispatch([this] { Event_Close(); });
    auto& windows = registry();
    const auto found = std::find(windows.begin(), windows.end(), shared_from_this());
    if (found == windows.end())
        return;
    auto closed = std::move(*found);
    windows.erase(found);
    // A modal loop opened by one of its handlers may be what closed it: that handler comes first.
    afterHandlers([closed = std::move(closed)] { new ReleaseLater(closed); });
}

bool Window::Visible() const
{
    requireMainThread();
    return widget_->isVisible();
}

void Window::activate()
{
    requireMainThread();
    widget_->raise();
    widget_->activateWindow();
}

void Window::setOpacity(double opacity)
{
    requireMainThread();
    if (opacity >= 0.0 && opacity <= 1.0) {
        widget_->setWindowOpacity(opacity);
        // A compositing desktop draws the window with the opacity the server holds: each step of
        // a fade reaches it now, not with the next input.
        sendQueuedDisplayRequests();
    }
}

void Window::setBackdrop(std::shared_ptr<Picture> picture)
{
    requireMainThread();
    backdrop_ = std::move(picture);
    widget_->update();
}

bool Window::requestClose(bool appQuitting)
{
    requireMainThread();
    if (!open_)
        return true;
    // A handler that fails keeps the window open: nothing it guards is lost.
    bool keepOpen = true;
    dispatch([&] { keepOpen = Event_CancelClose(appQuitting); });
    if (keepOpen)
        return false;
    Close();
    return true;
}

bool Window::pressDefaultButton(bool cancel)
{
    for (const auto& control : controls_.all()) {
        auto* button = dynamic_cast<PushButton*>(control.get());
        if (!button || !(cancel ? button->Cancel() : button->Default()))
            continue;
        QWidget* widget = button->widget();
        if (widget->isEnabled() && widget->isVisibleTo(widget_.get())) {
            button->Push();
            return true;
        }
    }
    return false;
}

void Window::bindMenuHandler(const std::string& itemName, std::function<bool()> handler)
{
    menuHandlers_.bind(itemName, std::move(handler));
}

const std::function<bool()>* Window::menuHandler(const std::string& itemName) const
{
    return menuHandlers_.find(itemName);
}

QWidget* Window::widget() const
{
    return widget_.get();
}

} // namespace platform
