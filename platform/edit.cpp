#include "platform/edit.h"

#include <algorithm>
#include <optional>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/services.h"

namespace wl {
namespace {

constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;

bool IsLineBreak(char32_t c) { return c == U'\n' || c == kLineSeparator || c == kParagraphSeparator; }

// A line break is stored as CR LF: two characters.
int StoredLength(const std::u32string& s) {
    int n = 0;
    for (char32_t c : s) n += IsLineBreak(c) ? 2 : 1;
    return n;
}

QString FromU32(const std::u32string& s) { return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())); }

// Whole characters: a surrogate pair becomes the one character outside the basic plane it
// encodes, so that the filter judges that character and not its halves.
std::u32string ToU32(const QString& s) {
    std::u32string out;
    for (char32_t c : s.toUcs4()) out.push_back(c);
    return out;
}

// Every kind of line break (CR LF, lone CR, lone LF, the Unicode separators) as one '\n'.
std::u32string WithLineFeeds(const std::u32string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == U'\r') {
            if (i + 1 < s.size() && s[i + 1] == U'\n') ++i;
            out.push_back(U'\n');
        } else {
            out.push_back(IsLineBreak(s[i]) ? U'\n' : s[i]);
        }
    }
    return out;
}

std::u32string ToU32(const std::string& utf8) { return ToU32(QString::fromStdString(utf8)); }

std::string ToUtf8(const std::u32string& s) { return FromU32(s).toStdString(); }

// The document's characters as they stand, with '\n' between lines. Its plain-text export is
// not used: that turns a no-break space into a space.
std::u32string DocumentText(const QTextDocument& document) {
    std::u32string text = ToU32(document.toRawText());
    for (char32_t& c : text)
        if (IsLineBreak(c)) c = U'\n';
    return text;
}

// The text a key press inserts, decided as the text control itself decides it, or nothing for
// keys that insert nothing (movements, deletions, shortcuts). Alt and AltGr combinations type;
// Ctrl and Ctrl+Shift are shortcuts.
std::optional<std::u32string> TypedText(const QKeyEvent& e) {
    const Qt::KeyboardModifiers modifiers = e.modifiers() & ~Qt::KeypadModifier;
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) return U"\n";
        return std::nullopt;
    }
    const QString text = e.text();
    if (text.isEmpty()) return std::nullopt;
    const QChar first = text.at(0);
    const bool format = first.category() == QChar::Other_Format;
    const bool shortcut = modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (shortcut && !format) return std::nullopt;
    const bool inserts = first.isPrint() || format || first == QLatin1Char('\t') || first.isSurrogate() ||
                         first.category() == QChar::Other_PrivateUse;
    if (!inserts) return std::nullopt;
    return ToU32(text);
}

}  // namespace

class EditWidget final : public QPlainTextEdit {
public:
    EditWidget(WindowHandle owner, QWidget* parent) : QPlainTextEdit(parent), owner_(owner) {
        setFrameShape(QFrame::StyledPanel);
        // Tab types a tab, as in the classic edit control, even where other parts of the
        // window take the focus.
        setTabChangesFocus(false);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    int SelectionLength() const { return StoredLength(ToU32(textCursor().selectedText())); }
    void InsertAdmitted(const std::u32string& text) { textCursor().insertText(FromU32(text)); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        Edit* edit = Owner();
        if (!edit) return;
        // Tab types a tab; with Ctrl the focus moves on (with Shift too, back), as in the
        // toolkit's own text editors, so that the keyboard can always leave the control.
        const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
        if (tab && (e->modifiers() & Qt::ControlModifier)) {
            e->accept();
            // Past the text control's own refusal, which keeps Tab for typing.
            QAbstractScrollArea::focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
            return;
        }
        const std::optional<std::u32string> typed = TypedText(*e);
        if (!typed) return QPlainTextEdit::keyPressEvent(e);
        e->accept();
        if (*typed == U"\n" && !edit->multiLine_) return;
        const std::u32string admitted = edit->Admit(*typed, true);
        if (!admitted.empty()) InsertAdmitted(admitted);
    }

    // Input methods and compose keys deliver their text here, never as a key press.
    void inputMethodEvent(QInputMethodEvent* e) override {
        Edit* edit = Owner();
        if (!edit) return;
        if (e->commitString().isEmpty()) return QPlainTextEdit::inputMethodEvent(e);
        std::u32string commit = WithLineFeeds(ToU32(e->commitString()));
        if (!edit->multiLine_) std::erase(commit, U'\n');
        const std::u32string admitted =
            edit->Admit(commit, true, ReplacedLength(e->replacementStart(), e->replacementLength()));
        QInputMethodEvent filtered(e->preeditString(), e->attributes());
        if (!admitted.empty()) filtered.setCommitString(FromU32(admitted), e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&filtered);
        e->setAccepted(filtered.isAccepted());
    }

    // Paste and drop both arrive here.
    void insertFromMimeData(const QMimeData* source) override {
        Edit* edit = Owner();
        if (!edit || !source->hasText()) return;
        std::u32string text = WithLineFeeds(ToU32(source->text()));
        if (!edit->multiLine_) std::erase(text, U'\n');
        const std::u32string admitted = edit->Admit(text, false);
        if (!admitted.empty()) InsertAdmitted(admitted);
    }

    // Copied and dragged text keeps its characters; the text control's own export turns a
    // no-break space into a space.
    QMimeData* createMimeDataFromSelection() const override {
        auto* data = new QMimeData;
        data->setText(FromU32(WithLineFeeds(ToU32(textCursor().selectedText()))));
        return data;
    }

private:
    // The window is looked up at every event: the widget outlives it until Qt deletes it.
    Edit* Owner() const {
        auto* edit = dynamic_cast<Edit*>(Window::FromHandle(owner_));
        return edit && edit->Widget() == this ? edit : nullptr;
    }

    // The stored length of what an input-method commit replaces besides the selection. The
    // text control removes the selection first and then counts the range from where it began.
    int ReplacedLength(int start, int length) const {
        if (length <= 0) return 0;
        const QTextCursor cursor = textCursor();
        const int selStart = cursor.selectionStart();
        const int gap = cursor.selectionEnd() - selStart;
        const int from = selStart + start;
        const int to = from + length;
        const int last = document()->characterCount() - 1;
        QTextCursor range(document());
        range.setPosition(std::clamp(from < selStart ? from : from + gap, 0, last));
        range.setPosition(std::clamp(to <= selStart ? to : to + gap, 0, last), QTextCursor::KeepAnchor);
        int n = StoredLength(ToU32(range.selectedText()));
        if (from < selStart && to > selStart) n -= SelectionLength();
        return std::max(n, 0);
    }

    WindowHandle owner_;
};

Edit::Edit(Window* parent, int id, const std::string& text, int x, int y, int w, int h, int textLimit, bool multiLine)
    : Window(parent), initialText_(text), textLimit_(textLimit), multiLine_(multiLine) {
    SetId(id);
    SetPlacement(x, y, w, h);
}

QWidget* Edit::CreateWidget(QWidget* parentWidget) {
    auto* w = new EditWidget(Handle(), parentWidget);
    if (!multiLine_) {
        // One line: no scroll bars to take the line's room.
        w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    w->setPlainText(FromU32(WithLineFeeds(ToU32(initialText_))));
    shownText_ = DocumentText(*w->document());
    return w;
}

void Edit::SetCharFilter(std::function<bool(char32_t)> accept, char32_t replacement) {
    accept_ = std::move(accept);
    replacement_ = replacement;
}

std::u32string Edit::Admit(std::u32string insert, bool typed, int alsoReplaced) const {
    for (char32_t& c : insert) {
        if (c == U'\n' || !accept_ || accept_(c)) continue;
        if (typed) {
            Sys().Beep();
            return {};
        }
        c = replacement_;
    }
    auto* w = static_cast<EditWidget*>(Widget());
    const int removed = (w ? w->SelectionLength() : 0) + alsoReplaced;
    const int room = textLimit_ - (GetTextLength() - removed);
    if (StoredLength(insert) <= room) return insert;
    Sys().Beep();
    std::u32string fits;
    int used = 0;
    for (char32_t c : insert) {
        const int n = c == U'\n' ? 2 : 1;
        if (used + n > room) break;
        fits.push_back(c);
        used += n;
    }
    return fits;
}

std::string Edit::GetText() const {
    auto* w = static_cast<QPlainTextEdit*>(Widget());
    std::u32string text = w ? DocumentText(*w->document()) : WithLineFeeds(ToU32(initialText_));
    std::u32string withCrLf;
    for (char32_t c : text) {
        if (c == U'\n') withCrLf.push_back(U'\r');
        withCrLf.push_back(c);
    }
    return ToUtf8(withCrLf);
}

void Edit::SetText(const std::string& text) {
    initialText_ = text;
    if (auto* w = static_cast<QPlainTextEdit*>(Widget())) {
        w->setPlainText(FromU32(WithLineFeeds(ToU32(text))));
        shownText_ = DocumentText(*w->document());
    }
}

bool Edit::IsModified() const {
    auto* w = static_cast<QPlainTextEdit*>(Widget());
    return w && DocumentText(*w->document()) != shownText_;
}

void Edit::MarkUnmodified() {
    if (auto* w = static_cast<QPlainTextEdit*>(Widget())) shownText_ = DocumentText(*w->document());
}

int Edit::GetTextLength() const {
    auto* w = static_cast<QPlainTextEdit*>(Widget());
    return StoredLength(w ? DocumentText(*w->document()) : WithLineFeeds(ToU32(initialText_)));
}

void Edit::Cut() {
    if (auto* w = static_cast<QPlainTextEdit*>(Widget())) w->cut();
}
void Edit::Copy() {
    if (auto* w = static_cast<QPlainTextEdit*>(Widget())) w->copy();
}
void Edit::Paste() {
    if (auto* w = static_cast<QPlainTextEdit*>(Widget())) w->paste();
}

void Edit::Type(const std::string& utf8) {
    auto* w = static_cast<EditWidget*>(Widget());
    if (!w) return;
    for (char32_t c : ToU32(utf8)) {
        const std::u32string admitted = Admit(std::u32string(1, c), true);
        if (!admitted.empty()) w->InsertAdmitted(admitted);
    }
}

}  // namespace wl
