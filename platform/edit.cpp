#include "platform/edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "platform/services.h"

namespace wl {
namespace {

int StoredLength(const QString& s) {
    int n = 0;
    for (QChar c : s) n += (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator) ? 2 : 1;
    return n;
}

int StoredLength(const std::u32string& s) {
    int n = 0;
    for (char32_t c : s) n += c == U'\n' ? 2 : 1;
    return n;
}

QString FromU32(const std::u32string& s) { return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())); }

std::u32string ToU32(const QString& s) {
    std::u32string out;
    for (char32_t c : s.toUcs4()) out.push_back(c);
    return out;
}

}  // namespace

class EditWidget final : public QPlainTextEdit {
public:
    EditWidget(Edit* edit, QWidget* parent) : QPlainTextEdit(parent), edit_(edit) {
        setFrameShape(QFrame::StyledPanel);
        setTabChangesFocus(true);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    void Forget() { edit_ = nullptr; }
    int SelectionLength() const { return StoredLength(textCursor().selectedText()); }
    void InsertAdmitted(const std::u32string& text) { textCursor().insertText(FromU32(text)); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!edit_) return QPlainTextEdit::keyPressEvent(e);
        std::u32string typed;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) typed = U"\n";
        else if (!e->text().isEmpty() && e->text().at(0).isPrint()) typed = ToU32(e->text());
        if (typed.empty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return QPlainTextEdit::keyPressEvent(e);
        if (typed == U"\n" && !edit_->multiLine_) return;
        const std::u32string admitted = edit_->Admit(typed, true);
        if (!admitted.empty()) InsertAdmitted(admitted);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (!edit_ || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
        QString text = source->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const std::u32string admitted = edit_->Admit(ToU32(text), false);
        if (!admitted.empty()) InsertAdmitted(admitted);
    }

private:
    Edit* edit_;
};

Edit::Edit(Window* parent, int id, const std::string& text, int x, int y, int w, int h, int textLimit, bool multiLine)
    : Window(parent), initialText_(text), textLimit_(textLimit), multiLine_(multiLine) {
    SetId(id);
    SetPlacement(x, y, w, h);
}

QWidget* Edit::CreateWidget(QWidget* parentWidget) {
    auto* w = new EditWidget(this, parentWidget);
    w->setPlainText(QString::fromStdString(initialText_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return w;
}

void Edit::BeforeDestroyWidget() {
    // The widget goes a little later than this window may; it must not call back meanwhile.
    static_cast<EditWidget*>(Widget())->Forget();
}

void Edit::SetCharFilter(std::function<bool(char32_t)> accept, char32_t replacement) {
    accept_ = std::move(accept);
    replacement_ = replacement;
}

std::u32string Edit::Admit(std::u32string insert, bool typed) const {
    for (char32_t& c : insert) {
        if (c == U'\n' || !accept_ || accept_(c)) continue;
        if (typed) {
            Sys().Beep();
            return {};
        }
        c = replacement_;
    }
    auto* w = static_cast<EditWidget*>(Widget());
    const int room = textLimit_ - (GetTextLength() - (w ? w->SelectionLength() : 0));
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
    if (!w) return initialText_;
    return w->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
}

void Edit::SetText(const std::string& text) {
    initialText_ = text;
    if (auto* w = static_cast<QPlainTextEdit*>(Widget()))
        w->setPlainText(QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

int Edit::GetTextLength() const {
    auto* w = static_cast<QPlainTextEdit*>(Widget());
    return w ? StoredLength(w->toPlainText()) : StoredLength(QString::fromStdString(initialText_)) -
                                                  static_cast<int>(std::count(initialText_.begin(), initialText_.end(), '\r'));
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
    for (char32_t c : ToU32(QString::fromStdString(utf8))) {
        const std::u32string admitted = Admit(std::u32string(1, c), true);
        if (!admitted.empty()) w->InsertAdmitted(admitted);
    }
}

}  // namespace wl
