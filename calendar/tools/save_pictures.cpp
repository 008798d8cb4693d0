// Saves the calendar's pictures as PNG files for looking at them: the year view and the
// detailed months of March and August, on the sample notes of 10 March 1998, drawn headless.
//   calendar_pictures <folder>

#include <cstdio>
#include <string>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "calendar/calendar_window.h"
#include "calendar/calendar_layout.h"
#include "shared/parameter_file.h"
#include "shared/program_values.h"
#include "notes/notes_file.h"
#include "platform/frame.h"
#include "platform/services.h"

namespace {

void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The message goes straight to the window's Dispatch, without an event queue, and UpdateWindow
// then carries out the pending paint, so the picture saved next shows the result.
void Click(TCalenderWindow& cal, wl::Msg kind, wl::Point at) {
    wl::Message m;
    m.kind = kind;
    m.point = at;
    cal.Dispatch(m);
    cal.UpdateWindow();
}

// Boxes are numbered by month from 1, as main uses them: 3 is March, 8 is August.
wl::Point InBox(int n) {
    const wl::Rect r = YearBoxRect(n);
    return {r.left + 50, r.top + 50};
}

bool Save(const QImage& image, const std::string& path) {
    const bool ok = image.save(QString::fromStdString(path));
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath().toStdString();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    // Noon on Tuesday 10 March 1998, the day the sample notes are made for, at every run.
    wl::StoppedClock clock({1998, 3, 10, 12, 0, 0, 0, 2}, 889531200);
    // The two files are made afresh in a scratch folder, the current one while the tool runs.
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) return 1;
    param::Record record;
    if (!param::CreateAtStartup(record) || !CreateSampleNotes(10, 3, 1998)) return 1;
    Program().calendarOpen = kOpen;
    auto* cal = new TCalenderWindow(nullptr);
    wl::DecoratedFrame frame(nullptr, kCalendarCaption, cal);
    frame.SetInitialPlacement(2, 58, 620, 416);
    if (!frame.Create()) return 1;
    Settle();
    cal->UpdateWindow();
    bool ok = Save(cal->YearCanvas()->Image(), out + "/calendar-year.png");
    Click(*cal, wl::Msg::LButtonUp, InBox(3));
    ok &= Save(cal->Surface(), out + "/calendar-march-panel.png");
    Click(*cal, wl::Msg::RButtonDown, {300, 200});
    Click(*cal, wl::Msg::LButtonUp, InBox(8));
    ok &= Save(cal->Surface(), out + "/calendar-august-panel.png");
    return ok ? 0 : 1;
}
