#pragma once
// The editor of the notes window: a multi-line edit control that answers cut, copy, paste and
// save while it has the focus.

#include "desktop/shared/parameter_file.h"
#include "platform/edit.h"

class TEditWindow;

class TNOTESEdit : public wl::Edit {
public:
    explicit TNOTESEdit(TEditWindow* parent);
    const wl::ResponseTableBase* Responses() const override;

    // The most characters the editor takes, a line break counting two: the edit control's
    // standard limit of 511 with its terminator.
    static constexpr int kTextLimit = 510;

    void CmSave();

private:
    void CmCut() { Cut(); }
    void CmCopy() { Copy(); }
    void CmPaste() { Paste(); }

    TEditWindow* window_;
    param::Record record_{};
};
