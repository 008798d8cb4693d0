#pragma once
// The puzzle window's picture: the default picture or a Windows bitmap file of the user's,
// turned into the picture bitmap the board copies from and the puzzle palette the other windows
// are shown. BOLT IN links a file and remembers its path in the Parameter record, ORIG. PIC.
// goes back to the default picture, and the first paint loads the one remembered. The window
// owns one and draws what it holds; this class never draws.

#include <cstdint>
#include <memory>
#include <string>

#include "shared/parameter_file.h"
#include "platform/dib.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "puzzle/puzzle_values.h"

class PuzzlePictures {
public:
    // `owner` is the window the boxes and the file dialog belong to; `record` the window's
    // Parameter record, where the linked picture's path is kept.
    PuzzlePictures(wl::Window& owner, param::Record& record, PuzzleProcessValues& values);
    ~PuzzlePictures();
    PuzzlePictures(const PuzzlePictures&) = delete;
    PuzzlePictures& operator=(const PuzzlePictures&) = delete;

    // The picture's two sources: the default picture (`name` unused) or a file.
    bool Load(std::int32_t source, const std::string& name);
    void Adopt(wl::Dib dib);
    // The picture whose path the record holds, or the default one.
    void LoadStored();
    // BOLT IN: the guidelines, the file dialog, and the chosen file linked, or the default
    // picture back if it cannot be used; false when no file was chosen.
    bool BoltIn();
    // ORIG. PIC.: true when the user agreed and the default picture is back.
    bool BackToOriginal();
    // Lets go of the picture and withdraws its palette from the other windows.
    void Release();

    // Only ever copied from, though a memory context needs it writable to select it.
    wl::Bitmap* Bitmap() { return bitmap_.get(); }
    const wl::Dib* Dib() const { return dib_.get(); }
    const wl::Palette* Palette() const { return palette_.get(); }

private:
    void ReleasePalette();

    wl::Window& owner_;
    param::Record& record_;
    PuzzleProcessValues& values_;
    std::unique_ptr<wl::Dib> dib_;
    std::unique_ptr<wl::Bitmap> bitmap_;
    // Published to the other windows; it needs no realising, since a true-colour display shows
    // every colour of the picture as it is.
    std::shared_ptr<const wl::Palette> palette_;
};
