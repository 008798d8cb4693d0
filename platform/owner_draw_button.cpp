/*
 * Qt mouse, key and focus events on the widget become calls to the button, which keeps the pressed
 * state and passes each change to its drawing overrides. Pressed starts a hold, Tracked changes
 * the look while it lasts, and Released ends it and sends the command if the button was still
 * down. Changes of press and focus draw at once through a ClientDC, while Paint draws the whole
 * control on the DC it is given.
 */
#include "platform/owner_draw_button.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QColor>

#include "platform/accessibility.h"
#include "platform/dc.h"
#include "platform/surface_widget.h"

namespace wl {

// Turns Qt's button input into the button's press, release, focus and click.
class OwnerDrawWidget final : public SurfaceWidget {
public:
    OwnerDrawWidget(OwnerDrawButton* button, QWidget* parent) : SurfaceWidget(button, parent) {
        setFocusPolicy(Qt::StrongFocus);
        SetAccessibleRole(this, AccessibleRole::PushButton);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        OwnerDrawButton* b = Button();
        if (!b || e->button() != Qt::LeftButton) return;
        setFocus(Qt::MouseFocusReason);
        // setFocus can run the focus handlers, and through them a drawing override, before it
        // returns, so the button is looked up again here.
        if ((b = Button())) b->Pressed();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (OwnerDrawButton* b = Button()) b->Tracked(rect().contains(e->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        if (OwnerDrawButton* b = Button()) b->Released();
    }
    // Qt reports the second press of a quick pair as a double click; without this only the first
    // of two fast clicks would count.
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void keyPressEvent(QKeyEvent* e) override {
        OwnerDrawButton* b = Button();
        if (b && e->key() == Qt::Key_Space) {
            if (!e->isAutoRepeat()) b->Pressed();
            return;
        }
        // Enter presses the button with the focus at once.
        if (b && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            if (!e->isAutoRepeat()) {
                b->Pressed();
                if ((b = Button())) b->Released();
            }
            return;
        }
        e->ignore();  // Escape and the rest go on to the dialog
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        OwnerDrawButton* b = Button();
        // A held key can arrive as repeated release and press pairs; skipping those marked as
        // repeats keeps one hold from becoming many clicks.
        if (b && e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
            b->Released();
            return;
        }
        e->ignore();
    }
    void focusInEvent(QFocusEvent*) override {
        if (OwnerDrawButton* b = Button()) b->FocusChanged();
    }
    void focusOutEvent(QFocusEvent*) override {
        if (OwnerDrawButton* b = Button()) b->FocusChanged();
    }

private:
    OwnerDrawButton* Button() const { return dynamic_cast<OwnerDrawButton*>(Owner()); }
};

OwnerDrawButton::OwnerDrawButton(Window* dialog, int id) : Window(dialog) { SetId(id); }

QWidget* OwnerDrawButton::CreateWidget(QWidget* parentWidget) { return new OwnerDrawWidget(this, parentWidget); }

// Pressed and with the focus gives 0x1 | 0x10 = 0x11.
unsigned OwnerDrawButton::State() const { return (selected_ ? ODS_SELECTED : 0u) | (HasFocus() ? ODS_FOCUS : 0u); }

void OwnerDrawButton::Request(unsigned action, DC& dc) {
    DrawItem item{Id(), action, State(), GetClientRect(), dc};
    switch (action) {
        case ODA_DRAWENTIRE: ODADrawEntire(item); break;
        case ODA_SELECT: ODASelect(item); break;
        case ODA_FOCUS: ODAFocus(item); break;
    }
}

void OwnerDrawButton::Paint(DC& dc, bool, const Rect&) {
    drawn_ = true;
    Request(ODA_DRAWENTIRE, dc);
}

void OwnerDrawButton::EraseBackground() {
    if (drawn_ || !Parent()) return;
    const Color c = Parent()->Background();
    Surface().fill(QColor(c.R(), c.G(), c.B()));
}

void OwnerDrawButton::ODADrawEntire(DrawItem&) {}
void OwnerDrawButton::ODAFocus(DrawItem&) {}
void OwnerDrawButton::ODASelect(DrawItem&) {}

void OwnerDrawButton::SetSelected(bool selected) {
    // Moves that stay on the same side of the edge stop here, so ODASelect runs only when the
    // state changes.
    if (selected == selected_) return;
    // Set before Request, which reads it through State for the draw item.
    selected_ = selected;
    ClientDC dc(*this);
    Request(ODA_SELECT, dc);
}

void OwnerDrawButton::FocusChanged() {
    ClientDC dc(*this);
    Request(ODA_FOCUS, dc);
}

void OwnerDrawButton::Pressed() {
    tracking_ = true;
    SetSelected(true);
}

void OwnerDrawButton::Tracked(bool over) {
    // Held down and moved off the button it pops up; moved back on it goes down again.
    if (tracking_) SetSelected(over);
}

void OwnerDrawButton::Released() {
    if (!tracking_) return;
    tracking_ = false;
    // Read before SetSelected clears it: after a drag off the button it is false, and no command
    // is sent.
    const bool click = selected_;
    SetSelected(false);
    if (click) Clicked();
}

void OwnerDrawButton::Clicked() {
    // The dialog may end in its answer; nothing of the button is touched afterwards.
    Message m;
    m.kind = Msg::Command;
    m.id = Id();
    if (Window* dialog = Parent()) dialog->Dispatch(m);
}

}  // namespace wl
