#pragma once
// The edit control: a multi-line text editor with a text limit and an optional filter of the
// characters it accepts. Its text is UTF-8 with CR LF line breaks, as an edit control gives it.

#include <functional>
#include <string>

#include "platform/window.h"

namespace wl {

class Edit : public Window {
public:
    Edit(Window* parent, int id, const std::string& text, int x, int y, int w, int h, int textLimit, bool multiLine);

    // Every character as it stands in the control (a no-break space stays one), with CR LF
    // line breaks.
    std::string GetText() const;
    // Replaces the text; any line break (CR LF, a lone CR or a lone LF) starts a new line.
    void SetText(const std::string& text);
    // True when the text differs from what the last SetText (or the creation) put there.
    bool IsModified() const;
    // From now on the text as it stands counts as unchanged, as after SetText, and the caret and
    // the scrolling stay where they are.
    void MarkUnmodified();
    // Characters the control holds, counting a line break as two (CR LF).
    int GetTextLength() const;
    // The most characters the control accepts (line breaks counting two).
    void SetTextLimit(int limit) { textLimit_ = limit; }
    int TextLimit() const { return textLimit_; }
    // Every way text arrives (typed keys with any modifier, input-method commits, paste, drag
    // and drop) passes the limit and the filter. A typed or composed character the filter
    // refuses beeps and is not inserted; in pasted or dropped text it becomes the replacement
    // character.
    void SetCharFilter(std::function<bool(char32_t)> accept, char32_t replacement = U'?');

    void Cut();
    void Copy();
    void Paste();

    // Typing as the user would (tests): each character goes through the limit and the filter.
    void Type(const std::string& utf8);

    const char* GetClassName() const override { return "EDIT"; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    friend class EditWidget;
    // What of `insert` fits in place of the current selection and `alsoReplaced` more stored
    // characters; beeps when something is refused or cut off.
    std::u32string Admit(std::u32string insert, bool typed, int alsoReplaced = 0) const;

    std::string initialText_;
    int textLimit_;
    bool multiLine_;
    std::function<bool(char32_t)> accept_;
    char32_t replacement_ = U'?';
    // The control's text just after the last SetText, to tell whether the user changed it.
    std::u32string shownText_;
};

}  // namespace wl
