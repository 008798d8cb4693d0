#pragma once
// Modeless dialog boxes built from a template in dialog units. A dialog unit is a quarter of the
// average character width of the dialog's font across and an eighth of its height down; the
// caller gives those base units, so the box and its controls come out in the font's proportions.
//
// A dialog is a top-level window with a caption. The Escape key and a close request (the window
// manager's close box) both send the command IDCANCEL, which CmCancel answers by ending the
// dialog; a subclass overrides CmCancel to do its own clean-up on either way out. Each control
// of the template is taken over by the child window bound to its id (a button made with the
// dialog as its parent and that id), which gets the control's place and size.

#include <memory>
#include <string>

#include <QEvent>
#include <QPointer>
#include <vector>

#include "platform/frame.h"
#include "platform/window.h"

namespace wl {

// Style bits of a dialog template, beside the window styles of frame.h.
inline constexpr unsigned DS_ABSALIGN = 0x01;    // the position is from the top-left of the owner's screen, not of the owner
inline constexpr unsigned DS_SYSMODAL = 0x02;    // kept in templates; dialogs here are modeless all the same
inline constexpr unsigned DS_3DLOOK = 0x04;
inline constexpr unsigned DS_SETFONT = 0x40;
inline constexpr unsigned DS_MODALFRAME = 0x80;  // a fixed-size frame
inline constexpr unsigned WS_CLIPCHILDREN = 0x02000000;
inline constexpr unsigned WS_CLIPSIBLINGS = 0x04000000;
inline constexpr unsigned WS_POPUP = 0x80000000;

// Button style of a template control.
enum ButtonStyle : unsigned {
    BS_PUSHBUTTON = 0x0,
    BS_OWNERDRAW = 0xB,
};

// The command of the Escape key and of a close request.
inline constexpr int IDCANCEL = 2;

// A rectangle in dialog units: top-left corner and size.
struct DialogUnitRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

// Average character width and height of a font, in pixels.
struct BaseUnits {
    int cx = 0;
    int cy = 0;
};

struct DialogControl {
    int id = 0;
    DialogUnitRect rect;  // in the dialog's client area
    unsigned style = BS_PUSHBUTTON;
    std::string text;     // the caption; an owner-drawn button shows none, but is named by it
};

struct DialogTemplate {
    DialogUnitRect rect;  // the client area's top-left corner and size
    std::string caption;
    unsigned style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
    std::vector<DialogControl> controls;
};

// Dialog units to pixels, rounded to the nearest pixel, halves away from zero.
int DialogUnitsToPixelsX(int units, BaseUnits base);
int DialogUnitsToPixelsY(int units, BaseUnits base);
Rect DialogUnitsToPixels(const DialogUnitRect& rect, BaseUnits base);

class Dialog : public Window {
public:
    // `parent` owns the dialog: a dialog with a parent goes when the parent goes, and is deleted
    // once control is back in the event loop after it has ended. Without a parent, whoever made
    // it deletes it.
    Dialog(Window* parent, DialogTemplate dialogTemplate, BaseUnits baseUnits);
    ~Dialog() override;

    const DialogTemplate& Template() const { return template_; }
    BaseUnits GetBaseUnits() const { return baseUnits_; }
    // The client area in screen pixels, and a control's rectangle in client pixels.
    Rect ClientRectOnScreen() const;
    Rect ControlRect(int id) const;

    // Makes an unowned dialog delete itself once it has ended, as an owned one does; one still
    // open when the application's main window goes is ended and deleted then.
    void DeleteWhenEnded();
    // Ends and deletes the unowned dialogs that delete themselves.
    static void EndUnownedDialogs();

    // Ends a modeless dialog: its window goes, and Result() tells how it ended.
    void EndDialog(int result);
    int Result() const { return result_; }

    // While input is held, the mouse, key and close requests of the box and its controls wait;
    // when it is let go they are handled in the order they came.
    void HoldInput(bool hold);
    bool HoldsInput() const { return holding_; }

    // Escape and close requests both end up here; the default ends the dialog with IDCANCEL.
    virtual void CmCancel();

    const char* GetClassName() const override { return "WlDialog"; }
    const ResponseTableBase* Responses() const override;
    // Before a timer message, paints what is invalid in the box and its controls, so a timer
    // handler draws over a box that has been painted, as a paint comes before a timer.
    bool PreProcessMsg(const Message& m) override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    QWidget* ParentWidget() const override;
    void AfterCreateWidget() override;
    void Created() override;
    void Destroyed() override;

private:
    friend class DialogWidget;
    friend class InputHolder;
    void CloseRequested();

    struct HeldInput {
        QPointer<QObject> target;      // none for a close request
        std::shared_ptr<QEvent> event;
    };
    std::vector<HeldInput> held_;
    bool holding_ = false;
    bool deleteWhenEnded_ = false;

    DialogTemplate template_;
    BaseUnits baseUnits_;
    int result_ = 0;
};

}  // namespace wl
