#include "platform/ui/WindowWidget.h"

#include "platform/base/Dispatch.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace platform {

WindowWidget::WindowWidget(Window* window)
    : window_(window)
{
}

// The Window decides: CancelClose may keep it open, else Close hides it.
void WindowWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (window_)
        dispatch([this] { window_->requestClose(false); });
}

// Keys that no control took arrive here: line edits and lists leave Return to the window.
void WindowWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool isDefaultKey = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (window_ && (isDefaultKey || key == Qt::Key_Escape)
        && window_->pressDefaultButton(key == Qt::Key_Escape)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Presses that no control took arrive here. A sheet has no title bar to be dragged by: its
// background takes that part, and the window manager moves it.
void WindowWidget::mousePressEvent(QMouseEvent* event)
{
    if (!window_) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint() - QPoint(0, window_->contentTop());
    bool handled = false;
    dispatch([&] { handled = window_->Event_MouseDown(at.x(), at.y()); });
    if (!handled && windowType() == Qt::Sheet && event->button() == Qt::LeftButton
        && windowHandle())
        handled = windowHandle()->startSystemMove();
    event->setAccepted(handled);
}

void WindowWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (window_)
        window_->geometryChanged();
}

void WindowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (window_) {
        window_->relayoutControls();
        window_->geometryChanged();
    }
}

// The backdrop behind the controls; a sheet gets no frame from the window manager, so a line of
// its own sets it off from its parent.
void WindowWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    if (window_ && window_->backdrop_)
        painter.drawImage(0, window_->contentTop(), window_->backdrop_->image());
    if (windowType() != Qt::Sheet)
        return;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace platform
