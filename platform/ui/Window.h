#pragma once

#include "platform/base/Seam.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlList.h"
#include "platform/ui/MenuHandlers.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class QEventLoop;
class QMenuBar;
class QRect;
class QSize;
class QWidget;

namespace platform {

class Picture;
class WindowWidget;

// A window of the program: built hidden with its settings and controls, shown by whoever asked
// for it. One open window per class: instance<W>() returns the open one or builds a new one.
// A document window shows the application's menu bar above its content area: the window is
// that much taller, and the content area keeps its size, its place and its controls' coordinates.
// Every operation raises ThreadAccessingUIException off the main thread.
class Window : public std::enable_shared_from_this<Window> {
public:
    enum Kind : int { Document = 0, PlainBox = 4, Sheet = 8 };

    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The open window of class W, or a new one, built (Layout, the menu bar, CreateControls, the
    // controls' Open events, the fields and lists named for screen readers, AddMenuHandlers) and
    // hidden.
    template <class W> static std::shared_ptr<W> instance()
    {
        if (auto open = openWindowOf(typeid(W)))
            return std::static_pointer_cast<W>(open);
        auto window = std::make_shared<W>();
        window->build(typeid(W));
        return window;
    }
    static std::vector<std::shared_ptr<Window>> openWindows();

    // Settings.
    int Type() const { return type_; }
    void setType(int kind);
    std::string Title() const;
    void setTitle(const std::string& title);
    void setMinimumSize(int width, int height);
    void setMaximumSize(int width, int height);
    void setResizeable(bool resizeable);
    // The buttons in a document window's frame; a sheet has no frame of its own.
    void setButtons(bool close, bool maximize, bool minimize);

    // Content-area geometry in screen coordinates. Until the window is shown or placed, it is
    // where the window system will show it: centred on the main screen.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);

    // Shows the window; the first showing raises Event_Open just before it appears.
    void Show();
    // Shows the window modally for the whole application / as a sheet on the parent, centred on it
    // unless its Open event places it on the parent's frame; returns when the window has closed.
    // Asked again while it is shown so, the window comes to the front and the call returns at once.
    void ShowModal();
    void ShowModalWithin(Window& parent);
    // Closes the window without asking (Event_Close is raised); it stops being the open window of
    // its class and its object stays readable by those that hold it.
    void Close();
    bool isOpen() const { return open_; }
    bool Visible() const;

    // Brings the window to the front and makes it the active window.
    void activate();
    // From 0.0, transparent, to 1.0, opaque; a value outside that range is ignored. Only a
    // compositing window manager shows it.
    void setOpacity(double opacity);
    // The picture drawn behind the controls from the content area's top left corner; nil for none.
    void setBackdrop(std::shared_ptr<Picture> picture);

    // Asks the window to close as the user or a quit does: Event_CancelClose may refuse.
    // Returns true when the window closed.
    bool requestClose(bool appQuitting);

    // Window-level menu handlers, bound by item name.
    void bindMenuHandler(const std::string& itemName, std::function<bool()> handler);
    const std::function<bool()>* menuHandler(const std::string& itemName) const;

    // The control registered under the name, as its kind; NilObjectException when there is none
    // of that kind.
    template <class C> C& control(const std::string& name) const { return controls_.get<C>(name); }
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_.all(); }

    // Events. Handlers run through the dispatcher.
    virtual void Event_Open() { }
    virtual void Event_Moved() { }
    virtual void Event_Resized() { }
    // True keeps the window open.
    virtual bool Event_CancelClose(bool appQuitting)
    {
        (void)appQuitting;
        return false;
    }
    virtual void Event_Close() { }
    // A press in the window that no control took; true when it is handled.
    virtual bool Event_MouseDown(int x, int y)
    {
        (void)x, (void)y;
        return false;
    }

    QWidget* widget() const;
    // Where the content area begins in widget(): below the menu bar.
    int contentTop() const { return menuBarHeight_; }
    // The content place `content` moved, as keepOnScreen does, so that the whole window, its menu
    // bar included, lies on a screen.
    Geometry keptOnScreen(const Geometry& content) const;

    // Called once a modal window or sheet is on screen and taking input: tests replace it to
    // answer the window.
    static Seam<void(Window&)>& modalShown();

protected:
    // Sets the content size as created; the geometry of the controls is relative to it.
    Window();
    virtual void Layout() { }
    virtual void CreateControls() { }
    virtual void AddMenuHandlers() { }

    template <class C>
    C& addControl(
        const std::string& name, Control* parent, Geometry geometry, int locks, int tabIndex)
    {
        return controls_.add(
            std::unique_ptr<C>(new C(*this, name, parent, geometry, locks, tabIndex)));
    }
    void setSize(int width, int height);

private:
    friend class WindowWidget;
    static std::shared_ptr<Window> openWindowOf(std::type_index type);
    void build(std::type_index type);
    void applyTabOrder();
    void attachMenuBar();
    void relayoutControls();
    // Shows the window; at the first showing `placed` runs once Event_Open has placed it.
    void show(const std::function<void()>& placed);
    // Runs `prepare`, shows the window and runs a modal loop for it, unless one runs already.
    void runModal(const std::function<void()>& prepare, const std::function<void()>& placed);
    // Presses the window's enabled default (or cancel) button; false when there is none.
    bool pressDefaultButton(bool cancel);
    void applyFlags();
    QSize boundedSize(int width, int height) const;
    void changeGeometry(int left, int top, int width, int height);
    void changeSize(int width, int height);
    // Raises Moved and Resized for a change of the window's geometry since the last one seen.
    void geometryChanged();
    Geometry currentGeometry() const;
    // Shown, or given a place: no longer where the window system puts a new window.
    bool placed() const;
    QRect automaticPlace() const;

    std::type_index class_ = typeid(Window);
    int type_ = Document;
    int designWidth_ = 0;
    int designHeight_ = 0;
    bool open_ = false;
    bool opened_ = false;
    bool shown_ = false;
    bool suppressGeometryEvents_ = false;
    bool closeButton_ = true;
    bool maximizeButton_ = true;
    bool minimizeButton_ = true;
    bool resizeable_ = true;
    Geometry seen_;
    QEventLoop* modalLoop_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    int menuBarHeight_ = 0;
    std::shared_ptr<Picture> backdrop_;
    std::unique_ptr<WindowWidget> widget_;
    ControlList controls_;
    MenuHandlers menuHandlers_;
};

} // namespace platform
