#include "platform/qt_services.h"

#include <cstdio>

#include <QApplication>
#include <QGuiApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTextBrowser>

#include "platform/resources.h"
#include "platform/toplevel.h"
#include "platform/window.h"

namespace wl {
namespace {
Services& SystemClock() { return SystemClockServices(); }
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
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    if (flags & MB_ICONERROR) box.setIcon(QMessageBox::Critical);
    else if (flags & MB_ICONQUESTION) box.setIcon(QMessageBox::Question);
    else if (flags & MB_ICONINFORMATION) box.setIcon(QMessageBox::Information);
    if ((flags & 0xf) == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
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

}  // namespace

QRect HelpWindowPlace(const QRect& screen) {
    const QSize size = kHelpSize.boundedTo(screen.size() - kDecorations);
    return {QPoint(screen.x() + (screen.width() - size.width() - kDecorations.width()) / 2,
                   screen.y() + (screen.height() - size.height() - kDecorations.height()) / 2),
            size};
}

void QtServices::HelpFinder(Window* owner, const std::string& helpFile) {
    if (!help_) {
        auto* browser = new QTextBrowser;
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
    help_->raise();
    help_->activateWindow();
}

void QtServices::HelpQuit(const std::string&) {
    if (help_) help_->close();
}

std::optional<std::string> QtServices::OpenFileDialog(Window* owner, const FileDialogRequest& request) {
    QWidget* parent = owner && owner->Widget() ? owner->Widget()->window() : nullptr;
    const QString path = QFileDialog::getOpenFileName(parent, QString::fromStdString(request.title),
                                                      QString::fromStdString(request.initialDir),
                                                      QString::fromStdString(request.filter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace wl
