#include "platform/accessibility.h"

#include <string>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>


namespace wl {
namespace {

// Set once the program has keys for commands.
std::string (*commandKeys)(const QWidget* widget, int command) = nullptr;

const char* const kRoleProperty = "wlAccessibleRole";

// A widget of the layer as assistive technologies see it: the role it was given, the state of a
// button, and for a button the press action, which presses it as a user would.
class LayerAccessible final : public QAccessibleWidget {
public:
    LayerAccessible(QWidget* w, AccessibleRole role) : QAccessibleWidget(w, QtRole(role)), role_(role) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (auto* b = qobject_cast<QAbstractButton*>(widget())) {
            // Pressed lasts only while the button is held; a radio button that stays down is
            // reported as checked instead.
            s.pressed = b->isDown();
            if (b->isCheckable()) {
                s.checkable = true;
                s.checked = b->isChecked();
            }
        }
        return s;
    }

    QStringList actionNames() const override {
        const bool button = role_ == AccessibleRole::PushButton || role_ == AccessibleRole::RadioButton;
        // A disabled button offers no press, and doAction consults this list, so a press asked of
        // it falls to the base class.
        if (!button || !widget()->isEnabled()) return QAccessibleWidget::actionNames();
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    // The key that does what the press does, where the window has one.
    QStringList keyBindingsForAction(const QString& name) const override {
        const QVariant command = widget()->property("wlCommand");
        if (name != pressAction() || !command.isValid()) return QAccessibleWidget::keyBindingsForAction(name);
        const std::string key = commandKeys ? commandKeys(widget(), command.toInt()) : std::string();
        return key.empty() ? QStringList() : QStringList(QString::fromStdString(key));
    }

    void doAction(const QString& name) override {
        if (name != pressAction() || !actionNames().contains(name)) return QAccessibleWidget::doAction(name);
        // The press runs once the reader has its answer: a press that opens a modal box would
        // otherwise keep the reader waiting until the box is closed.
        QTimer::singleShot(0, widget(), [w = QPointer<QWidget>(widget())] {
            if (!w) return;
            if (auto* b = qobject_cast<QAbstractButton*>(w.data())) {
                b->click();
                return;
            }
            // A widget that draws its own button takes the press and release of the space bar.
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QCoreApplication::sendEvent(w.data(), &key);
            }
        });
    }

private:
    static QAccessible::Role QtRole(AccessibleRole role) {
        switch (role) {
            case AccessibleRole::Window: return QAccessible::Window;
            case AccessibleRole::Dialog: return QAccessible::Dialog;
            case AccessibleRole::PushButton: return QAccessible::PushButton;
            case AccessibleRole::RadioButton: return QAccessible::RadioButton;
            case AccessibleRole::StaticText: return QAccessible::StaticText;
            case AccessibleRole::ToolBar: return QAccessible::ToolBar;
        }
        // Reached only by a number outside the enum, which the unchecked cast in Factory would let
        // through.
        return QAccessible::Client;
    }

    AccessibleRole role_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    // Null tells Qt that this factory has no answer, so objects without a role keep Qt's usual
    // interface.
    if (!w) return nullptr;
    const QVariant role = w->property(kRoleProperty);
    if (!role.isValid()) return nullptr;
    return new LayerAccessible(w, static_cast<AccessibleRole>(role.toInt()));
}

}  // namespace

void SetCommandKeys(std::string (*keyFor)(const QWidget* widget, int command)) { commandKeys = keyFor; }

void SetAccessibleRole(QWidget* widget, AccessibleRole role) {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

void AccessibleNameChanged(QWidget* widget) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QWidget* NewAccessibleLabel(QWidget* parent, int x, int y, int width, int height) {
    // A label without text draws nothing: the window's own pixels show through it.
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    label->setGeometry(x, y, width, height);
    label->show();
    return label;
}

void SetAccessibleText(QWidget* label, const std::string& text) {
    const QString name = QString::fromStdString(text);
    if (!label || label->accessibleName() == name) return;
    label->setAccessibleName(name);  // which tells listeners
}

}  // namespace wl
