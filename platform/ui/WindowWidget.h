#pragma once

#include <QWidget>

namespace platform {

class Window;

// The top-level widget of a Window: turns the user's close box, Return and Escape, presses, and the
// window's moves and resizes into the Window's events, and draws its backdrop and a sheet's edge.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window* window);

    // The Window is going away: no event reaches it any more.
    void detach() { window_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Window* window_;
};

} // namespace platform
