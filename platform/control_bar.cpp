/*
 * Builds a row or column of picture buttons from a list of gadgets and turns their clicks into
 * commands for the frame. The gadget list is filled first; creating the widget then makes one Qt
 * button for each gadget that is not a separator, and layout places them. Buttons and layout both
 * follow the gadget order, so the two lists stay matched by walking them together. Clicks and
 * tooltip events find the bar again through its window handle, and hint text is asked of the frame
 * each time it is needed.
 */
#include "platform/control_bar.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyleFactory>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QToolTip>

#include "platform/accessibility.h"
#include "platform/frame.h"
#include "platform/keyboard.h"
#include "platform/pixel_scale.h"

namespace wl {

namespace {
// One style object serves the buttons of every bar. QWidget::setStyle does not take ownership, so
// it has to outlive them all, which the static pointer ensures.
QStyle* ClassicStyle() {
    static QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    return style;
}
}  // namespace

// A bar and its buttons are classes of their own, so that a screen reader hears of them from the
// layer.
class BarButton final : public QToolButton {
    Q_OBJECT

public:
    BarButton(QWidget* bar, bool vertical) : QToolButton(bar), vertical_(vertical) {
        // Tab reaches it, a click does not take the focus.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const int key = e->key();
        // Left and Right work on both kinds of bar; Up and Down move the focus only on a vertical
        // one and otherwise go on to QToolButton.
        const bool back = key == Qt::Key_Left || (vertical_ && key == Qt::Key_Up);
        const bool on = key == Qt::Key_Right || (vertical_ && key == Qt::Key_Down);
        if (back || on) return MoveAlong(on);
        // Enter presses as Space does, at once.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !e->isAutoRepeat()) return click();
        QToolButton::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        SetBarEntry(parentWidget(), this);
        QToolButton::focusInEvent(e);
        // Qt keeps only the checked button of an exclusive group within Tab's reach; here the
        // bar is one stop and every button of it can take the focus.
        for (QAbstractButton* b : parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (!(b->focusPolicy() & Qt::TabFocus)) b->setFocusPolicy(Qt::TabFocus);
    }
    // The dotted focus rectangle lies inside the bevel, over the picture's edge, and shows
    // once the keyboard is used in the window.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // Without this the style could draw a focus mark of its own, besides the one drawn below
        // under this class's conditions.
        option.state &= ~QStyle::State_HasFocus;
        p.drawComplexControl(QStyle::CC_ToolButton, option);
        if (!hasFocus() || !KeyboardCuesShown(this)) return;
        QStyleOptionFocusRect mark;
        mark.initFrom(this);
        // The Windows style can leave the focus frame out when this state is missing.
        mark.state |= QStyle::State_KeyboardFocusChange;
        mark.backgroundColor = palette().color(QPalette::Button);
        const int inset = ControlBar::kButtonBevel;
        mark.rect = rect().adjusted(inset, inset, -inset, -inset);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, mark);
    }

private:
    // To the next button along the bar that can be pressed, round from the far end.
    void MoveAlong(bool on) {
        // Children come in the order they were created, which is the order along the bar.
        const QList<BarButton*> all = parentWidget()->findChildren<BarButton*>(Qt::FindDirectChildrenOnly);
        const qsizetype count = all.size(), at = all.indexOf(this);
        for (qsizetype step = 1; step < count; ++step) {
            // Going back adds count - step rather than subtracting, so the index never turns
            // negative: with 5 buttons, back from 0 gives (0 + 4) % 5 = 4, and on from 4 gives 5 %
            // 5 = 0. When no other button can be pressed the focus stays where it is.
            BarButton* b = all[(at + (on ? step : count - step)) % count];
            if (b->isEnabled() && b->isVisible()) return b->setFocus(on ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
    }

    bool vertical_;
};

class BarWidget final : public QWidget {
    Q_OBJECT

public:
    BarWidget(ControlBar* bar, QWidget* parent) : QWidget(parent), bar_(bar->Handle()) {
        SetAccessibleRole(this, AccessibleRole::ToolBar);
        setAutoFillBackground(true);
        MarkAsBar(this);
    }

protected:
    // Each button has this widget as its event filter. Returning true ends the tooltip event here,
    // so the button does not go on to handle it itself.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return QWidget::eventFilter(watched, e);
        auto* bar = dynamic_cast<ControlBar*>(Window::OwnerOf(bar_, this));
        if (!bar) return QWidget::eventFilter(watched, e);
        auto* b = qobject_cast<QAbstractButton*>(watched);
        const int id = b ? b->property("wlCommand").toInt() : 0;
        if (!bar->ShowTooltipFor(id)) {
            // Takes away a hint still showing from a neighbouring button when this one has none,
            // or when tooltips are off.
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), QString::fromStdString(bar->TooltipOf(id)), b);
        return true;
    }

private:
    WindowHandle bar_;
};

ControlBar::ControlBar(FrameWindow* frame, Direction direction, std::unique_ptr<Font> font)
    : Window(frame), frame_(frame ? frame->Handle() : 0), direction_(direction),
      font_(font ? std::move(font) : std::make_unique<Font>(Font::GuiFont())) {}

ControlBar::~ControlBar() = default;

// Looked up afresh at each call and may be null, so callers test the result.
FrameWindow* ControlBar::Frame() const { return dynamic_cast<FrameWindow*>(Window::FromHandle(frame_)); }

// The buttons and groups are children of the bar's widget and are deleted with it, so the pointers
// are dropped beforehand. The gadgets stay.
void ControlBar::BeforeDestroyWidget() {
    buttons_.clear();
    groups_.clear();
}

void ControlBar::InsertButton(int commandId, GadgetKind kind, bool enabled) {
    Bitmap picture = Bitmap::FromResource(commandId);
    // Read before the picture is moved into the gadget.
    const Size size{picture.Width(), picture.Height()};
    gadgets_.push_back({kind, commandId, enabled, size, std::move(picture)});
    if (Widget()) Layout();
}

void ControlBar::InsertSeparator(int count) {
    for (int i = 0; i < count; ++i) gadgets_.push_back({GadgetKind::Separator, 0, true, {}, {}});
    if (Widget()) Layout();
}

void ControlBar::ActivateTooltip(bool on) {
    // Switching has no effect until CreateTooltip has been called.
    if (tooltip_ == TooltipState::None) return;
    tooltip_ = on ? TooltipState::Active : TooltipState::Inactive;
}

void ControlBar::SetupWindow() {
    // A bar that has been set up switches its tooltips on, making the control when it has none.
    if (!HasTooltip()) CreateTooltip();
    else ActivateTooltip(true);
}

QWidget* ControlBar::CreateWidget(QWidget* parentWidget) {
    auto* w = new BarWidget(this, parentWidget);
    w->setFont(font_->Qt());
    // A screen reader names a bar by the window it serves, unless the bar was given a name.
    if (const FrameWindow* frame = Frame(); frame && AccessibleName().empty())
        w->setAccessibleName(QString::fromStdString(frame->Title() + " tool bar"));
    // The group that the current run of exclusive buttons joins. A separator or a command button
    // ends the run: exclusive, exclusive, separator, exclusive makes two groups.
    QButtonGroup* group = nullptr;
    for (const Gadget& g : gadgets_) {
        if (g.kind == GadgetKind::Separator) {
            group = nullptr;
            continue;
        }
        auto* b = new BarButton(w, direction_ == Direction::Vertical);
        SetAccessibleRole(b, g.kind == GadgetKind::Exclusive ? AccessibleRole::RadioButton : AccessibleRole::PushButton);
        b->setStyle(ClassicStyle());
        b->setAutoRaise(false);
        // Button() and the tooltip filter read the command number back from this property.
        b->setProperty("wlCommand", g.id);
        b->setIcon(WholePixelIcon(g.picture.Image()));
        b->setIconSize(QSize(g.bitmapSize.cx, g.bitmapSize.cy));
        b->setEnabled(g.enabled);
        b->installEventFilter(w);
        // A screen reader names the button by its hint, as the tooltip does.
        b->setAccessibleName(QString::fromStdString(TooltipOf(g.id)));
        if (g.kind == GadgetKind::Exclusive) {
            b->setCheckable(true);
            if (!group) {
                group = new QButtonGroup(w);
                group->setExclusive(true);
                groups_.push_back(group);
            }
            group->addButton(b);
        } else {
            group = nullptr;
        }
        const int id = g.id;
        // With `w` as context the connection ends when the widget goes. The lambda holds the
        // handle instead of the bar itself, and a click does nothing if the bar or its frame is
        // not found.
        QObject::connect(b, &QToolButton::clicked, w, [h = Handle(), w, id] {
            auto* bar = dynamic_cast<ControlBar*>(Window::OwnerOf(h, w));
            if (FrameWindow* frame = bar ? bar->Frame() : nullptr) frame->RouteCommand(id);
        });
        buttons_.push_back(b);
    }
    return w;
}

// Two 24 by 24 pictures with a separator between them make buttons of 30 by 30, so along is 2 + 30
// + 6 + 30 + 2 = 70. Across is 30 + 4 = 34 on a horizontal bar and 30 on a vertical one.
Size ControlBar::DesiredSize() const {
    int along = kMargin, across = 0;
    for (const Gadget& g : gadgets_) {
        if (g.kind == GadgetKind::Separator) {
            along += kSeparatorWidth;
            continue;
        }
        const int w = g.bitmapSize.cx + 2 * kButtonBevel, h = g.bitmapSize.cy + 2 * kButtonBevel;
        along += direction_ == Direction::Horizontal ? w : h;
        across = std::max(across, direction_ == Direction::Horizontal ? h : w);
    }
    along += kMargin;
    across += 2 * AcrossMargin();
    return direction_ == Direction::Horizontal ? Size{along, across} : Size{across, along};
}

// Steps through the gadgets with the same sums as DesiredSize, so a change to one needs the other.
// In the example there, the buttons start at 2 and 38.
void ControlBar::Layout() {
    int pos = kMargin;
    size_t bi = 0;
    for (const Gadget& g : gadgets_) {
        if (g.kind == GadgetKind::Separator) {
            pos += kSeparatorWidth;
            continue;
        }
        // Before the widget exists there are no buttons, and the index must not run past them.
        if (bi >= buttons_.size()) break;
        const int w = g.bitmapSize.cx + 2 * kButtonBevel, h = g.bitmapSize.cy + 2 * kButtonBevel;
        if (direction_ == Direction::Horizontal) {
            buttons_[bi]->setGeometry(pos, kMargin, w, h);
            pos += w;
        } else {
            buttons_[bi]->setGeometry(AcrossMargin(), pos, w, h);
            pos += h;
        }
        ++bi;
    }
}

std::vector<int> ControlBar::ButtonIds() const {
    std::vector<int> ids;
    for (const Gadget& g : gadgets_)
        if (g.kind != GadgetKind::Separator) ids.push_back(g.id);
    return ids;
}

// An empty answer, as when there is no frame, also keeps the tooltip from showing.
std::string ControlBar::TooltipOf(int id) const {
    const FrameWindow* frame = Frame();
    return frame ? frame->GetHintText(id) : std::string();
}

// The first match wins if a number occurs twice; null when no button has it.
QAbstractButton* ControlBar::Button(int id) const {
    for (QAbstractButton* b : buttons_)
        if (b->property("wlCommand").toInt() == id) return b;
    return nullptr;
}

// Checked covers an exclusive button that stays down, isDown one that is being held.
bool ControlBar::IsDown(int id) const {
    QAbstractButton* b = Button(id);
    return b && (b->isChecked() || b->isDown());
}

void ControlBar::Press(int id) {
    // Qt's click() ignores a disabled button; otherwise it emits clicked, so the command takes the
    // same path as a mouse click.
    if (QAbstractButton* b = Button(id)) b->click();
}

}  // namespace wl

#include "control_bar.moc"
