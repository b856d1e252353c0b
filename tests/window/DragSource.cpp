// Another application that drags a file: a window showing "Drag me" in the screen's bottom right
// corner, clear of the application's window; a press in it starts a drag of the file's URL. It
// prints "accepted" once a target takes the drag, then "dropped" or "refused" when the drag ends.
// It runs until it is ended: the target reads the dropped data from it after the drag.
//   drag_source PATH
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include <iostream>

namespace {

class DragSource : public QLabel {
public:
    explicit DragSource(QString path)
        : QLabel(QStringLiteral("Drag me"))
        , path_(std::move(path))
    {
        setAlignment(Qt::AlignCenter);
        setMinimumSize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* dragged = new QMimeData;
        dragged->setUrls({ QUrl::fromLocalFile(path_) });
        auto* drag = new QDrag(this);
        drag->setMimeData(dragged);
        QObject::connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            if (action != Qt::IgnoreAction)
                std::cout << "accepted" << std::endl;
        });
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::cout << (done == Qt::IgnoreAction ? "refused" : "dropped") << std::endl;
    }

private:
    QString path_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: drag_source PATH" << std::endl;
        return 2;
    }
    DragSource source(QFile::decodeName(argv[1]));
    source.adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    source.move(screen.bottomRight() - QPoint(source.width(), source.height()));
    source.show();
    return QApplication::exec();
}
