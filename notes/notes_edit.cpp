#include "notes/notes_edit.h"

#include "shared/program_values.h"
#include "notes/notes_commands.h"
#include "notes/notes_file.h"
#include "platform/services.h"
#include "support/cp1252.h"

TNOTESEdit::TNOTESEdit(wl::Window* parent, NotesEditHost& host)
    : wl::Edit(parent, kNotesEditId, "", 10, 10, 280, 200, kTextLimit, true), host_(host) {
    // The note is stored as single-byte Windows-1252 text: the editor takes only what that
    // character set can hold, as a single-byte edit control would.
    SetCharFilter(
        [this](char32_t c) {
            if (IsCp1252Representable(c)) return true;
            host_.SayRefused();
            return false;
        },
        U'?');
}

const wl::ResponseTableBase* TNOTESEdit::Responses() const {
    static const wl::ResponseTable<TNOTESEdit> table(nullptr, {
        wl::OnCommand(CM_NOTES_CUT, &TNOTESEdit::CmCut),
        wl::OnCommand(CM_NOTES_COPY, &TNOTESEdit::CmCopy),
        wl::OnCommand(CM_NOTES_PASTE, &TNOTESEdit::CmPaste),
        wl::OnCommand(CM_NOTES_SAVE, &TNOTESEdit::CmSave),
    });
    return &table;
}

void TNOTESEdit::ShowNote(const std::string& cp1252) {
    shownBytes_ = cp1252;
    SetText(Cp1252ToUtf8(cp1252));
}

std::string TNOTESEdit::NoteBytes() const { return IsModified() ? Utf8ToCp1252(GetText()) : shownBytes_; }

bool TNOTESEdit::Save() {
    const std::string bytes = NoteBytes();
    const NotesIoResult result = SaveDayNote(bytes, record_);
    if (!result.ok) {
        // Nothing was stored: say so and leave the typed text and the chosen flag as they are.
        wl::Sys().MessageBox(Parent(), "This day's note could not be saved: " + result.reason + ".",
                             kNotesErrorCaption, wl::MB_OK | wl::MB_ICONERROR);
        return false;
    }
    if (bytes.size() <= note::kMaxTextLength) {
        // The editor holds what was stored: it stays as it is, caret and scrolling included.
        shownBytes_ = bytes;
        MarkUnmodified();
        host_.ShowStoredDay(false);
    } else {
        host_.ShowStoredDay(true);
    }
    host_.TellCalendar();
    return true;
}
