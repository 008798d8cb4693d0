#pragma once
// The editor of the notes window: a multi-line edit control that answers cut, copy, paste and
// save while it has the focus.

#include <string>

#include "shared/parameter_file.h"
#include "platform/edit.h"

class TEditWindow;

class TNOTESEdit : public wl::Edit {
public:
    explicit TNOTESEdit(TEditWindow* parent);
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

    TEditWindow* window_;
    param::Record record_{};
    std::string shownBytes_;
};
