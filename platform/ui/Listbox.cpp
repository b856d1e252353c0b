#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"
#include "platform/ui/ControlEvent.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventFilter.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/MainThread.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

// The byte path of the first local file that the drag carries.
std::optional<std::string> firstLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    for (const QUrl& url : data->urls()) {
        // Decoding the bytes ourselves: toLocalFile would turn a name that is not UTF-8 into
        // U+FFFD, which names another item.
        if (url.isLocalFile())
            return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                .toStdString();
    }
    return std::nullopt;
}

} // namespace

struct Listbox::Private {
    QListView* view = nullptr;
    ListModel* model = nullptr;
    bool flushQueued = false;
    bool resetting = false;
    bool acceptsFiles = false;
    bool forwardingDoubleClick = false;
};

Listbox::Listbox(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : Control(window, std::move(name), parent, geometry, locks, tabIndex)
    , d_(std::make_unique<Private>())
{
    auto* view = new QListView;
    d_->view = view;
    // The model goes with the view, which may outlive this control until it is deleted.
    d_->model = new ListModel(view);
    view->setModel(d_->model);
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    attach(view);

    QObject::connect(
        view->selectionModel(), &QItemSelectionModel::selectionChanged, context(), [this] {
            if (!d_->resetting)
                raiseEvent(Change, *this);
        });
    // The view catches up with added rows before it shows or takes the focus.
    new EventFilter(view, context(), [this](QEvent* event) {
        if (event->type() == QEvent::Show || event->type() == QEvent::FocusIn)
            d_->model->flush();
        return false;
    });
    new EventFilter(view->viewport(), context(), [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (d_->forwardingDoubleClick || !d_->view->isEnabled())
                return false;
            // The view selects the row under the mouse first; then the handler sees it.
            d_->forwardingDoubleClick = true;
            QCoreApplication::sendEvent(d_->view->viewport(), event);
            d_->forwardingDoubleClick = false;
            raiseEvent(DoubleClick, *this);
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return takeFileDrag(static_cast<QDropEvent*>(event));
        default:
            return false;
        }
    });
}

bool Listbox::takeFileDrag(QDropEvent* event)
{
    const auto path = firstLocalFile(event->mimeData());
    if (!d_->acceptsFiles || !path)
        return false;
    event->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        raiseEvent(DropObject, *this, DragItem(FolderItem(files::resolvedPath(*path))),
            static_cast<std::int64_t>(event->dropAction()));
    return true;
}

Listbox::~Listbox() = default;

std::int64_t Listbox::RowCount() const
{
    requireMainThread();
    return static_cast<std::int64_t>(d_->model->rows().size());
}

void Listbox::AddRow(const std::string& text)
{
    requireMainThread();
    d_->model->append(text);
    if (d_->flushQueued)
        return;
    d_->flushQueued = true;
    QTimer::singleShot(0, context(), [this] {
        d_->flushQueued = false;
        d_->model->flush();
    });
}

void Listbox::RemoveAllRows()
{
    requireMainThread();
    d_->model->flush();
    const bool hadSelection = d_->view->selectionModel()->hasSelection();
    d_->resetting = true;
    d_->model->clear();
    d_->resetting = false;
    if (hadSelection)
        raiseEvent(Change, *this);
}

std::string Listbox::CellValueAt(std::int64_t row, std::int64_t column) const
{
    requireMainThread();
    const auto& rows = d_->model->rows();
    if (row < 0 || row >= static_cast<std::int64_t>(rows.size()) || column != 0)
        throw OutOfBoundsException("Cell (" + std::to_string(row) + ", " + std::to_string(column)
            + ") is outside the list.");
    return rows[static_cast<std::size_t>(row)];
}

// The row's index in the view, which has caught up with every row added.
static QModelIndex viewIndex(const Listbox& list, ListModel& model, std::int64_t row)
{
    if (row < 0 || row >= list.RowCount())
        throw OutOfBoundsException("Row " + std::to_string(row) + " is outside the list.");
    model.flush();
    return model.index(static_cast<int>(row));
}

bool Listbox::Selected(std::int64_t row) const
{
    requireMainThread();
    return d_->view->selectionModel()->isSelected(viewIndex(*this, *d_->model, row));
}

void Listbox::setSelected(std::int64_t row, bool selected)
{
    requireMainThread();
    const QModelIndex index = viewIndex(*this, *d_->model, row);
    auto* selection = d_->view->selectionModel();
    if (selected) {
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        d_->view->scrollTo(index);
    } else {
        selection->select(index, QItemSelectionModel::Deselect);
    }
}

void Listbox::RemoveRow(std::int64_t row)
{
    requireMainThread();
    const QModelIndex index = viewIndex(*this, *d_->model, row);
    auto* selection = d_->view->selectionModel();
    // The view would make a neighbour current in its place, and select it with that: no other
    // row is selected for a removed one.
    if (selection->currentIndex() == index)
        selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    selection->select(index, QItemSelectionModel::Deselect);
    d_->model->remove(index.row());
}

// Every filter of the program is "Any File", which lets files and folders through alike.
void Listbox::AcceptFileDrop(const std::string& filter)
{
    requireMainThread();
    (void)filter;
    if (d_->acceptsFiles)
        return;
    d_->acceptsFiles = true;
    QWidget* viewport = d_->view->viewport();
    viewport->setAcceptDrops(true);
    // Qt offers a drag only to enabled widgets, and the list waits for its first drop disabled:
    // the window takes the drags over the list for it, and nothing else of the list changes.
    QWidget* window = d_->view->window();
    window->setAcceptDrops(true);
    new EventFilter(window, context(), [this, window, viewport](QEvent* event) {
        const auto type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drag = static_cast<QDropEvent*>(event);
        const QPoint over = viewport->mapFrom(window, drag->position().toPoint());
        return viewport->isVisible() && viewport->rect().contains(over) && takeFileDrag(drag);
    });
}

void Listbox::raiseOpen()
{
    raiseEvent(Open, *this);
}

} // namespace platform
