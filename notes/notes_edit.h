#pragma once
// The editor of the notes window: a multi-line edit control that answers cut, copy, paste and
// save while it has the focus.

#include <string>

#include "shared/parameter_file.h"
#include "platform/edit.h"

// The caption of the notes book's error boxes. It is not the window's own: windows are found by
// their exact captions, and a box must never be taken for the window.
inline constexpr const char* kNotesErrorCaption = "Notes File Error";

// What the editor tells the notes window it sits in.
class NotesEditHost {
public:
    // A character the note cannot hold was refused.
    virtual void SayRefused() = 0;
    // After a save: the stored note and flag shown, into the editor too unless `intoEditor` is
    // false (the editor holds the stored text already).
    virtual void ShowStoredDay(bool intoEditor) = 0;
    // After a save: an open calendar shows the new flags.
    virtual void TellCalendar() = 0;

protected:
    ~NotesEditHost() = default;
};

class TNOTESEdit : public wl::Edit {
public:
    // `parent` is the window the editor sits in and `host` that window's answers to it.
    TNOTESEdit(wl::Window* parent, NotesEditHost& host);
    const wl::ResponseTableBase* Responses() const override;

    // The most characters the editor takes, a line break counting two: the edit control's
    // standard limit of 511 with its terminator.
    static constexpr int kTextLimit = 510;

    // Shows a note as it is stored, Windows-1252 bytes with CR LF line breaks.
    void ShowNote(const std::string& cp1252);
    // What a save stores: the bytes of the shown note when the user changed nothing, so that it
    // goes back exactly as it was read; otherwise the edited text, each character as its byte
    // and each line break as CR LF.
    std::string NoteBytes() const;

    // Stores the text and the chosen flag as the shown day's note; says so when it cannot.
    bool Save();
    void CmSave() { Save(); }

private:
    void CmCut() { Cut(); }
    void CmCopy() { Copy(); }
    void CmPaste() { Paste(); }

    NotesEditHost& host_;
    param::Record record_{};
    std::string shownBytes_;
};
