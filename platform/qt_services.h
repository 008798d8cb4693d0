#pragma once
// The real services: the system clock, Qt message boxes, the desktop's beep, the help viewer
// and the file-open dialog.

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

#include "platform/services.h"


namespace wl {

class QtServices final : public Services {
public:
    QtServices();
    ~QtServices() override;
    LocalTime Now() override;
    std::int64_t CalendarTime() override;
    int MessageBox(Window* owner, const std::string& text, const std::string& caption, unsigned flags) override;
    int MessageBoxOver(std::uint32_t foreignOwner, const std::string& text, const std::string& caption,
                       unsigned flags) override;
    void Beep() override;
    void HelpFinder(Window* owner, const std::string& helpFile) override;
    void HelpSection(Window* owner, const std::string& helpFile, const std::string& section) override;
    void HelpQuit(const std::string& helpFile) override;
    std::optional<std::string> OpenFileDialog(Window* owner, const FileDialogRequest& request) override;

    // The help viewer, while it is open (tests).
    QWidget* HelpWindow() const { return help_; }

private:
    QPointer<QTextBrowser> help_;
};

// Fills in and runs a message box; the answer as MessageBox gives it.
int RunMessageBox(QMessageBox& box, const std::string& text, const std::string& caption, unsigned flags);

// The width a window needs for its caption to show whole in a window manager's title bar.
int CaptionRoom(const QString& caption);
// Makes a message box at least as wide as its caption needs.
void WidenForCaption(QMessageBox& box);
// Sizes the file dialog to show its columns whole on a 640 x 480 screen, decorations included,
// and places it in the middle of its owner's screen.
void FitFileDialog(QFileDialog& dialog, QWidget* owner);

// The help text shipped for a help file name ("velhp.hlp" -> ":/help/velhp.html").
std::string HelpResourceFor(const std::string& helpFile);

// Where the help viewer goes on a screen with that available area: its client rectangle, whole
// on the screen with a window manager's decorations around it, and in the middle.
QRect HelpWindowPlace(const QRect& screen);

}  // namespace wl
