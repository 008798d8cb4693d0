/*
 * Answers an assistive technology's questions about a window that draws its own content, by
 * building a tree of accessible objects from the description the window gives. DescribeToReaders
 * marks the widget with properties, and Factory then makes a ContentAccessible for it, which makes
 * the part and cell objects as they are asked for. Those objects hold only indexes and look their
 * data up in the ContentAccessible on each question. A generation number on the widget, raised by
 * ContentChanged and ContentCursorMoved, is what makes the kept description stale. Focus is told
 * for the cursor's cell, both when the cursor moves and just after the window takes the focus.
 */
#include "platform/accessible_content.h"

#include <map>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/window.h"

namespace wl {
namespace {

// These properties carry state from the functions called with a Window to the accessible object,
// which may not exist yet or may be made later. Factory reads the first and the role, Parts reads
// the generation.
const char* const kDescribesProperty = "wlDescribesContent";
const char* const kGenerationProperty = "wlContentGeneration";
const char* const kRoleProperty = "wlContentRole";

// Turns a rectangle in the widget's client coordinates into the screen coordinates that Qt's
// accessibility calls use, both for rect() and for hit tests. Without a widget the result is an
// empty rectangle, which contains no point.
QRect OnScreen(const QWidget* w, const Rect& r) {
    if (!w) return {};
    return QRect(w->mapToGlobal(QPoint(r.left, r.top)), QSize(r.Width(), r.Height()));
}

class ContentAccessible;

// A table, a list or a line of text of the content.
class PartAccessible final : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    // Keeps an index and no pointer to the part, because the vector of parts is replaced whenever
    // the content is described again.
    PartAccessible(const ContentAccessible* content, int part) : content_(content), part_(part) {}
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // The table interface is offered only while the part is a table. The kind is looked up on each
    // call, since after a new description the same index may hold a list or a text.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface && Kind() == AccessiblePart::Kind::Table
                   ? static_cast<QAccessibleTableInterface*>(this)
                   : nullptr;
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    // The content has no selection to offer, so the queries answer with nothing and the requests
    // to select are refused.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The pointer goes into the kept description and holds only until that is replaced, so it must
    // not be stored. It is null once the description has fewer parts than this index needs.
    const AccessiblePart* Part() const;
    AccessiblePart::Kind Kind() const {
        const AccessiblePart* p = Part();
        return p ? p->kind : AccessiblePart::Kind::Text;
    }
    const ContentAccessible* Content() const { return content_; }
    int Index() const { return part_; }

private:
    const ContentAccessible* content_;
    int part_;
};

// A cell of a table, or an item of a list.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(const ContentAccessible* content, int part, int cell) : content_(content), part_(part), cell_(cell) {}
    bool isValid() const override { return Cell() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const AccessibleCell* c = Cell();
        return c && t == QAccessible::Name ? QString::fromStdString(c->name) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // As for a part, the cell interface goes with the current kind: an item of a list does not
    // answer as a table cell.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface && InTable() ? static_cast<QAccessibleTableCellInterface*>(this)
                                                                     : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    const AccessibleCell* Cell() const;
    bool InTable() const;
    const ContentAccessible* content_;
    int part_;
    int cell_;
};

// The window itself: its parts are its children, the cursor's cell its focused child.
class ContentAccessible final : public QAccessibleWidget {
public:
    ContentAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    // Qt's cache owns the registered part and cell objects, and as they stand for no QObject
    // nothing else removes them. They point back to this object, so they have to go with it.
    ~ContentAccessible() override {
        for (auto& [key, id] : parts_) QAccessible::deleteAccessibleInterface(id);
        for (auto& [key, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    }

    // Asks the window for its description only when a question comes and the generation has moved
    // since the last one, so several changes in between cost one description. The reference stays
    // the same, but its contents are replaced by a later call that finds a new generation. A
    // window that is not a DescribesContent has no parts.
    const std::vector<AccessiblePart>& Parts() const {
        const int generation = widget()->property(kGenerationProperty).toInt();
        // An unset generation property reads as 0, which equals the initial generation_. Without
        // described_ the first call would take the empty vector for a description.
        if (!described_ || generation != generation_) {
            described_ = true;
            generation_ = generation;
            auto* owner = dynamic_cast<const DescribesContent*>(Window::FromWidget(widget()));
            parts_now_ = owner ? owner->DescribeContent() : std::vector<AccessiblePart>{};
        }
        return parts_now_;
    }
    QWidget* Widget() const { return widget(); }
    bool HasFocus() const { return widget()->hasFocus(); }

    int childCount() const override { return static_cast<int>(Parts().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        return PartAt(index);
    }
    // Searches only the parts made so far, as an object never made cannot be passed in. One kept
    // from a longer description is still found here, but its index is now past the end, so it
    // gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto& [index, id] : parts_)
            if (QAccessible::accessibleInterface(id) == child) return index < childCount() ? index : -1;
        return -1;
    }
    // Where parts overlap, the one described first wins.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (OnScreen(widget(), Parts()[i].rect).contains(x, y)) return PartAt(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const auto [part, cell] = Cursor();
        return part < 0 || !HasFocus() ? nullptr : CellAt(part, cell);
    }

    // Makes the object for an index once and returns that same one afterwards, so that objects can
    // be compared by pointer, as the indexOfChild methods do. The index is not checked here; an
    // object whose part has gone stays registered and reports itself invalid.
    QAccessibleInterface* PartAt(int part) const {
        auto it = parts_.find(part);
        if (it == parts_.end())
            it = parts_.emplace(part, QAccessible::registerAccessibleInterface(new PartAccessible(this, part))).first;
        return QAccessible::accessibleInterface(it->second);
    }
    // Works as PartAt does, keyed by part and cell together, since cell numbers start again at 0
    // in each part.
    QAccessibleInterface* CellAt(int part, int cell) const {
        auto it = cells_.find({part, cell});
        if (it == cells_.end())
            it = cells_
                     .emplace(std::pair{part, cell},
                              QAccessible::registerAccessibleInterface(new CellAccessible(this, part, cell)))
                     .first;
        return QAccessible::accessibleInterface(it->second);
    }
    // The part and cell of the cursor; -1 for none.
    std::pair<int, int> Cursor() const {
        // If several cells are marked, the first in the order of the description counts.
        const std::vector<AccessiblePart>& parts = Parts();
        for (size_t p = 0; p < parts.size(); ++p)
            for (size_t c = 0; c < parts[p].cells.size(); ++c)
                if (parts[p].cells[c].cursor) return {static_cast<int>(p), static_cast<int>(c)};
        return {-1, -1};
    }

private:
    // Qt asks its questions through const methods, while the description and the objects are made
    // during those questions, hence mutable.
    mutable bool described_ = false;
    mutable int generation_ = 0;
    mutable std::vector<AccessiblePart> parts_now_;
    mutable std::map<int, QAccessible::Id> parts_;
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

// ---- Parts ----------------------------------------------------------------------------------

const AccessiblePart* PartAccessible::Part() const {
    const std::vector<AccessiblePart>& parts = content_->Parts();
    return part_ < static_cast<int>(parts.size()) ? &parts[part_] : nullptr;
}
bool PartAccessible::isValid() const { return Part() != nullptr; }
QWindow* PartAccessible::window() const { return content_->window(); }
// Qt wants a non-const parent, though this object only reads from it.
QAccessibleInterface* PartAccessible::parent() const { return const_cast<ContentAccessible*>(content_); }
int PartAccessible::childCount() const {
    const AccessiblePart* p = Part();
    return p ? static_cast<int>(p->cells.size()) : 0;
}
QAccessibleInterface* PartAccessible::child(int index) const {
    return index >= 0 && index < childCount() ? content_->CellAt(part_, index) : nullptr;
}
// Goes through CellAt, so cells not yet asked for are made on the way to the match.
int PartAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < childCount(); ++i)
        if (content_->CellAt(part_, i) == child) return i;
    return -1;
}
QAccessibleInterface* PartAccessible::childAt(int x, int y) const {
    const AccessiblePart* p = Part();
    for (int i = 0; p && i < childCount(); ++i)
        if (OnScreen(content_->Widget(), p->cells[i].rect).contains(x, y)) return content_->CellAt(part_, i);
    return nullptr;
}
QString PartAccessible::text(QAccessible::Text t) const {
    const AccessiblePart* p = Part();
    return p && t == QAccessible::Name ? QString::fromStdString(p->name) : QString();
}
QRect PartAccessible::rect() const {
    const AccessiblePart* p = Part();
    return p ? OnScreen(content_->Widget(), p->rect) : QRect();
}
QAccessible::Role PartAccessible::role() const {
    switch (Kind()) {
        case AccessiblePart::Kind::Table: return QAccessible::Table;
        case AccessiblePart::Kind::List: return QAccessible::List;
        case AccessiblePart::Kind::Text: break;
    }
    return QAccessible::StaticText;
}
QAccessible::State PartAccessible::state() const {
    QAccessible::State s;
    s.readOnly = true;
    return s;
}
// Cells lie row by row: with 3 columns, row 2 and column 1 give 2 * 3 + 1 = 7. The column needs
// its own check, as row 0 and column 3 would otherwise give cell 3, the first of row 1. A place
// past the end of a short last row gives null.
QAccessibleInterface* PartAccessible::cellAt(int row, int column) const {
    const int index = row * columnCount() + column;
    return row >= 0 && column >= 0 && column < columnCount() && index < childCount() ? child(index) : nullptr;
}
// At least 1 for a part that exists, whatever the description says; 0 tells that the part has
// gone, which rowCount tests before it divides.
int PartAccessible::columnCount() const {
    const AccessiblePart* p = Part();
    return p ? std::max(1, p->columns) : 0;
}
// Rounds up so that a short last row counts: 7 cells in 3 columns make (7 + 2) / 3 = 3 rows.
int PartAccessible::rowCount() const {
    const int columns = columnCount();
    return columns ? (childCount() + columns - 1) / columns : 0;
}

// ---- Cells ----------------------------------------------------------------------------------

const AccessibleCell* CellAccessible::Cell() const {
    // Both indexes are checked on each call, because a newer description may have fewer parts, or
    // fewer cells in this part.
    const std::vector<AccessiblePart>& parts = content_->Parts();
    if (part_ >= static_cast<int>(parts.size())) return nullptr;
    const std::vector<AccessibleCell>& cells = parts[part_].cells;
    return cell_ < static_cast<int>(cells.size()) ? &cells[cell_] : nullptr;
}
bool CellAccessible::InTable() const {
    const std::vector<AccessiblePart>& parts = content_->Parts();
    return part_ < static_cast<int>(parts.size()) && parts[part_].kind == AccessiblePart::Kind::Table;
}
QWindow* CellAccessible::window() const { return content_->window(); }
QAccessibleInterface* CellAccessible::parent() const { return content_->PartAt(part_); }
QRect CellAccessible::rect() const {
    const AccessibleCell* c = Cell();
    return c ? OnScreen(content_->Widget(), c->rect) : QRect();
}
QAccessible::Role CellAccessible::role() const { return InTable() ? QAccessible::Cell : QAccessible::ListItem; }
QAccessible::State CellAccessible::state() const {
    QAccessible::State s;
    s.readOnly = true;
    const AccessibleCell* c = Cell();
    // Only the cursor's cell can be focused, and it counts as focused only while the window itself
    // has the focus.
    if (c && c->cursor) {
        s.focusable = true;
        s.focused = content_->HasFocus();
    }
    return s;
}
int CellAccessible::columnIndex() const {
    // The cast holds because PartAt registers nothing but PartAccessible objects. The column count
    // is 0 once the part has gone, so it is raised to 1 before dividing. This and rowIndex undo
    // cellAt: cell 7 of 3 columns is column 7 % 3 = 1, row 7 / 3 = 2.
    const auto* table = static_cast<const PartAccessible*>(content_->PartAt(part_));
    return cell_ % std::max(1, table->columnCount());
}
int CellAccessible::rowIndex() const {
    const auto* table = static_cast<const PartAccessible*>(content_->PartAt(part_));
    return cell_ / std::max(1, table->columnCount());
}

// The role comes back from a property as a plain number, so a value outside the enumeration is
// possible and falls through to a pane.
QAccessible::Role QtRole(ContentRole role) {
    switch (role) {
        case ContentRole::Panel: return QAccessible::Pane;
        case ContentRole::Picture: return QAccessible::Graphic;
    }
    return QAccessible::Pane;
}

// Qt calls this for objects of many kinds. Null for a widget that DescribeToReaders has not marked
// leaves it to the other factories and to Qt's own interfaces.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !w->property(kDescribesProperty).toBool()) return nullptr;
    return new ContentAccessible(w, QtRole(static_cast<ContentRole>(w->property(kRoleProperty).toInt())));
}

// Tells readers of the cell of the window's cursor as focused, while the window has the focus.
void TellCursorCell(QWidget* w) {
    // Checked first so that, with no assistive technology listening, a cursor move does not make
    // the window describe its content.
    if (!w || !w->hasFocus() || !QAccessible::isActive()) return;
    auto* content = dynamic_cast<ContentAccessible*>(QAccessible::queryAccessibleInterface(w));
    if (!content) return;
    if (QAccessibleInterface* cell = content->focusChild()) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// Qt tells readers that the window took the focus once the window has heard of it: the cell,
// told after that, is what a reader rests on instead of the window.
class CellAfterFocus final : public QObject {
public:
    using QObject::QObject;
    // Only watches: it returns false for each event, so the widget still receives it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // The widget may be destroyed before the timer fires; the guarded pointer is then
            // null, which TellCursorCell accepts. That function also checks the focus again, as it
            // may have moved on by then.
            QPointer<QWidget> w = qobject_cast<QWidget*>(watched);
            // A zero timer runs only when control is back in the event loop, after the focus event
            // has been delivered and Qt has told of the window.
            QTimer::singleShot(0, watched, [w] { TellCursorCell(w); });
        }
        return false;
    }
};

// Only raises the number; the description itself is replaced at the next call of Parts.
void Changed(Window& window) {
    if (QWidget* w = window.Widget())
        w->setProperty(kGenerationProperty, w->property(kGenerationProperty).toInt() + 1);
}

}  // namespace

void DescribeToReaders(Window& window, const std::string& name, ContentRole role) {
    // The factory is installed once for the program, at the first window described.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
    QWidget* w = window.Widget();
    // A second call for the same widget does nothing: it neither changes the name or role nor adds
    // another event filter.
    if (!w || w->property(kDescribesProperty).toBool()) return;
    // Both properties have to be set before the query below, which may itself make the interface
    // through Factory, and Factory reads them.
    w->setProperty(kDescribesProperty, true);
    w->setProperty(kRoleProperty, static_cast<int>(role));
    // Qt keeps the interface it made for the widget as it was made (showing it makes one):
    // dropped, it is made again as the content's.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
        made && !dynamic_cast<ContentAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    window.SetAccessibleName(name);
    // The widget is the filter's parent, so the filter is deleted with it.
    w->installEventFilter(new CellAfterFocus(w));
}

// The generation is raised even when nobody listens, so that a reader started later does not get
// an old description. The event names the window as a whole, not the part that changed.
void ContentChanged(Window& window) {
    Changed(window);
    QWidget* w = window.Widget();
    if (!w || !QAccessible::isActive()) return;
    QAccessibleEvent event(w, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&event);
}

// The generation is raised first, as TellCursorCell finds the cell through the description and
// would otherwise tell of the old one.
void ContentCursorMoved(Window& window) {
    Changed(window);
    TellCursorCell(window.Widget());
}

}  // namespace wl
