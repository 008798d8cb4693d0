#pragma once
// Response tables: one table per window class, listing message or command number -> member
// function. A lookup that finds no entry goes on in the base class's table.
//
//   const wl::ResponseTableBase* TMainWin::Responses() const {
//       static const wl::ResponseTable<TMainWin> table(TBaseMain::Responses(), {
//           wl::OnCommand(147, &TMainWin::CmCloseDown),
//           wl::OnTimer(&TMainWin::EvTimer),
//       });
//       return &table;
//   }

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/message.h"

namespace wl {

class Window;

class ResponseTableBase {
public:
    virtual ~ResponseTableBase() = default;
    // Runs the handler for `m` and returns true, or returns false when no table has an entry.
    virtual bool Dispatch(Window& w, const Message& m) const = 0;
    virtual bool Handles(const Message& m) const = 0;
};

template <class W>
struct ResponseEntry {
    Msg kind;
    int id;
    std::function<void(W&, const Message&)> handler;
};

template <class W>
class ResponseTable final : public ResponseTableBase {
public:
    ResponseTable(const ResponseTableBase* base, std::initializer_list<ResponseEntry<W>> entries)
        : base_(base), entries_(entries) {}

    bool Dispatch(Window& w, const Message& m) const override {
        if (const auto* e = Find(m)) {
            e->handler(static_cast<W&>(w), m);
            return true;
        }
        return base_ && base_->Dispatch(w, m);
    }
    bool Handles(const Message& m) const override { return Find(m) || (base_ && base_->Handles(m)); }

private:
    const ResponseEntry<W>* Find(const Message& m) const {
        for (const auto& e : entries_)
            if (e.kind == m.kind && (e.id == kAnyId || e.id == m.id)) return &e;
        return nullptr;
    }
    const ResponseTableBase* base_;
    std::vector<ResponseEntry<W>> entries_;
};

template <class W>
ResponseEntry<W> OnCommand(int id, void (W::*fn)()) {
    return {Msg::Command, id, [fn](W& w, const Message&) { (w.*fn)(); }};
}
template <class W>
ResponseEntry<W> OnTimer(void (W::*fn)(int timerId)) {
    return {Msg::Timer, kAnyId, [fn](W& w, const Message& m) { (w.*fn)(m.id); }};
}
template <class W>
ResponseEntry<W> OnMouse(Msg kind, void (W::*fn)(Point)) {
    return {kind, kAnyId, [fn](W& w, const Message& m) { (w.*fn)(m.point); }};
}
template <class W>
ResponseEntry<W> OnKey(void (W::*fn)(int key, unsigned modifiers)) {
    return {Msg::KeyDown, kAnyId, [fn](W& w, const Message& m) { (w.*fn)(m.id, static_cast<unsigned>(m.wParam)); }};
}
template <class W>
ResponseEntry<W> OnMessage(Msg kind, void (W::*fn)(const Message&), int id = kAnyId) {
    return {kind, id, [fn](W& w, const Message& m) { (w.*fn)(m); }};
}

}  // namespace wl
