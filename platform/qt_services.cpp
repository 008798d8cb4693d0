#include "platform/qt_services.h"

#include <cstdio>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>
#include <QMessageBox>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>

#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/toplevel.h"
#include "platform/window.h"

namespace wl {
namespace {
Services& SystemClock() { return SystemClockServices(); }

// Three title-bar buttons of about 20 pixels and the margins on either side of the title.
constexpr int kCaptionButtonsRoom = 3 * 20 + 2 * 12;

// Keeps a box in the middle of another program's window, as a window manager places a box over
// its owner: without one, nothing would, and it would open at the screen's corner.
class CentredOver final : public QObject {
public:
    CentredOver(QWidget& box, const Rect& over) : QObject(&box), box_(box), over_(over) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &box_ && e->type() == QEvent::Show) {
            // Placed before it is mapped by the size it will have, and again once it has its own.
            Centre(box_.sizeHint());
            QTimer::singleShot(0, this, [this] { Centre(box_.size()); });
        }
        return false;
    }

private:
    void Centre(QSize size) {
        box_.move(over_.left + (over_.Width() - size.width()) / 2, over_.top + (over_.Height() - size.height()) / 2);
    }
    QWidget& box_;
    Rect over_;
};

// Keeps a box that has no owner in the middle of the screen, where nothing else would put it
// without a window manager.
void CentreOnScreenWhenAlone(QWidget& box) {
    // Qt centres it by the size it has before it is shown, and a message box grows after that.
    if (box.parentWidget()) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        new CentredOver(box, Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    }
}

}  // namespace

QtServices::QtServices() = default;
QtServices::~QtServices() {
    if (help_) delete help_.data();
}

LocalTime QtServices::Now() { return SystemClock().Now(); }
std::int64_t QtServices::CalendarTime() { return SystemClock().CalendarTime(); }

int QtServices::MessageBox(Window* owner, const std::string& text, const std::string& caption, unsigned flags) {
    // An error goes to standard error as well, where it can be copied into a report.
    if (flags & MB_ICONERROR) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    QWidget* parent = owner && owner->Widget() ? owner->Widget()->window() : nullptr;
    QMessageBox box(parent);
    CentreOnScreenWhenAlone(box);
    return RunMessageBox(box, text, caption, flags);
}

int QtServices::MessageBoxOver(std::uint32_t foreignOwner, const std::string& text, const std::string& caption,
                               unsigned flags) {
    QMessageBox box;
    MakeTransientFor(box, foreignOwner);
    if (const Rect over = GetTopLevelRect(TopLevel{nullptr, foreignOwner}); over.Width() > 0)
        new CentredOver(box, over);
    return RunMessageBox(box, text, caption, flags);
}

int RunMessageBox(QMessageBox& box, const std::string& text, const std::string& caption, unsigned flags) {
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    if (flags & MB_ICONERROR) box.setIcon(QMessageBox::Critical);
    else if (flags & MB_ICONQUESTION) box.setIcon(QMessageBox::Question);
    else if (flags & MB_ICONINFORMATION) box.setIcon(QMessageBox::Information);
    WidenForCaption(box);
    if ((flags & 0xf) == MB_YESNOCANCEL) {
        // Escape and the close box answer Cancel: nothing happens.
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        return answer == QMessageBox::Yes ? IDYES : answer == QMessageBox::No ? IDNO : IDCANCEL;
    }
    if ((flags & 0xf) == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}

int CaptionRoom(const QString& caption) {
    // The title font of a window manager is the interface font in bold, or near it; its buttons
    // (close, and minimise and maximise where it draws them) and margins take the rest.
    QFont title = QApplication::font();
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(caption) + kCaptionButtonsRoom;
}

void WidenForCaption(QMessageBox& box) {
    // A message box sizes itself to its text: a short text under a long caption cuts the caption.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionRoom(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

void QtServices::Beep() { QApplication::beep(); }

std::string HelpResourceFor(const std::string& helpFile) {
    std::string base = helpFile;
    if (auto dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
    return ":/help/" + base + ".html";
}

namespace {

// The help viewer's client size, and the room a window manager's decorations may take around
// it (openbox: a pixel at each side, a 20-pixel title and a 5-pixel handle below).
constexpr QSize kHelpSize(560, 400);
constexpr QSize kDecorations(2, 25);
// The file dialog fills a 640 x 480 screen with its decorations, and is no larger elsewhere.
constexpr QSize kFileDialogSize(636, 452);
constexpr int kFileDialogPlaces = 96;

}  // namespace

QRect HelpWindowPlace(const QRect& screen) {
    const QSize size = kHelpSize.boundedTo(screen.size() - kDecorations);
    return {QPoint(screen.x() + (screen.width() - size.width() - kDecorations.width()) / 2,
                   screen.y() + (screen.height() - size.height() - kDecorations.height()) / 2),
            size};
}

namespace {

// The help viewer closes on the keys that close a window of the suite.
class HelpBrowser final : public QTextBrowser {
protected:
    void keyPressEvent(QKeyEvent* e) override {
        const auto mods = e->modifiers() & ~Qt::KeypadModifier;
        if ((e->key() == Qt::Key_Escape && mods == Qt::NoModifier) ||
            (e->key() == Qt::Key_W && mods == Qt::ControlModifier)) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(e);
    }
};

}  // namespace

void QtServices::HelpFinder(Window* owner, const std::string& helpFile) { HelpSection(owner, helpFile, {}); }

void QtServices::HelpSection(Window* owner, const std::string& helpFile, const std::string& section) {
    if (!help_) {
        auto* browser = new HelpBrowser;
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setOpenExternalLinks(false);
        browser->setHtml(QString::fromStdString(LoadTextResource(HelpResourceFor(helpFile))));
        // The title is the help text's own.
        const QString title = browser->documentTitle();
        browser->setWindowTitle(title.isEmpty() ? QString::fromStdString(helpFile) : title);
        // Whole on its owner's screen, decorations included, and in its middle.
        const Rect area = ScreenWorkArea(TopLevel{owner && owner->Widget() ? owner->Widget()->window() : nullptr, 0});
        const QRect place = HelpWindowPlace(QRect(area.left, area.top, area.Width(), area.Height()));
        browser->resize(place.size());
        browser->move(place.topLeft());
        help_ = browser;
    }
    help_->show();
    if (!section.empty()) help_->scrollToAnchor(QString::fromStdString(section));
    help_->raise();
    help_->activateWindow();
}

void QtServices::HelpQuit(const std::string&) {
    if (help_) help_->close();
}

std::optional<std::string> QtServices::OpenFileDialog(Window* owner, const FileDialogRequest& request) {
    QWidget* parent = owner && owner->Widget() ? owner->Widget()->window() : nullptr;
    QFileDialog dialog(parent, QString::fromStdString(request.title), QString::fromStdString(request.initialDir),
                       QString::fromStdString(request.filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FitFileDialog(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().front();
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

void FitFileDialog(QFileDialog& dialog, QWidget* owner) {
    const Rect area = ScreenWorkArea(TopLevel{owner, 0});
    const QRect screen(area.left, area.top, area.Width(), area.Height());
    const QSize size = kFileDialogSize.boundedTo(screen.size() - kDecorations);
    dialog.resize(size);
    dialog.move(screen.x() + (screen.width() - size.width() - kDecorations.width()) / 2,
                screen.y() + (screen.height() - size.height() - kDecorations.height()) / 2);
    // The places list gives up room to the files; sizes and dates show whole, the name takes the rest.
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({kFileDialogPlaces, size.width()});
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

}  // namespace wl
