// The puzzle's picture: the default picture or a Windows bitmap file of the user's, turned into
// the picture bitmap and the puzzle palette; BOLT IN links a file and remembers its path,
// ORIG. PIC. goes back to the default picture, and the first paint loads the one remembered.

#include <filesystem>

#include "shared/program_values.h"
#include "platform/services.h"
#include "puzzle/board_file.h"
#include "puzzle/picture_file.h"
#include "puzzle/picture_texts.h"
#include "puzzle/puzzle_window.h"

namespace {

void ShowPictureBox(wl::Window* owner, const puzzle::MessageText& box, unsigned flags) {
    wl::Sys().MessageBox(owner, box.text, box.caption, flags);
}

}  // namespace

bool TPuzzleWin::LoadPicture(std::int32_t source, const std::string& name) {
    PuzzleProcessValues& values = PuzzleValues();
    values.pictureSource = source;
    if (source == kDefaultPicture) {
        wl::Dib dib = wl::Dib::FromResource(kDefaultPicture);
        if (dib.IsNull()) return false;
        AdoptPicture(std::move(dib));
        return true;
    }
    const puzzle::PuzzlePicture picture = puzzle::ReadPuzzlePicture(QString::fromStdString(name));
    if (picture.verdict == puzzle::BmpVerdict::Unreadable) {
        ShowPictureBox(this, puzzle::kCannotOpenPicture, wl::MB_OK);
        values.loadFailed = kLoadFailed;
        return false;
    }
    // A readable picture without a colour table, or one too large to decode, is not decoded at
    // all: it cannot give a palette, and that box also says how large a picture should be.
    AdoptPicture(picture.verdict == puzzle::BmpVerdict::Picture ? wl::Dib(picture.image) : wl::Dib());
    return true;
}

void TPuzzleWin::AdoptPicture(wl::Dib dib) {
    PuzzleProcessValues& values = PuzzleValues();
    values.loadFailed = 0;
    pictureDib_ = std::make_unique<wl::Dib>(std::move(dib));
    ReleasePalette();
    std::optional<wl::Palette> palette = wl::PaletteFromColorTable(*pictureDib_);
    if (!palette) {
        ShowPictureBox(this, puzzle::kPictureWithoutColourTable, wl::MB_OK);
        values.loadFailed = kLoadFailed;
        return;
    }
    palette_ = std::make_shared<const wl::Palette>(std::move(*palette));
    Program().puzzlePalette = palette_;
    // Only ever copied from: the bitmap shares the picture's own 8-bit pixels instead of holding
    // a 32-bit copy of them.
    pictureBitmap_ = std::make_unique<wl::Bitmap>(pictureDib_->Image(), wl::Bitmap::Pixels::AsStored);
    puzzle::SetPictureSize(values.board, pictureDib_->Width(), pictureDib_->Height());
}

void TPuzzleWin::ReleasePalette() {
    if (Program().puzzlePalette.lock() == palette_) Program().puzzlePalette.reset();
    palette_.reset();
}

void TPuzzleWin::CmBoltIn() {
    ShowPictureBox(this, puzzle::kPictureGuidelines, wl::MB_OK | wl::MB_ICONINFORMATION);
    PuzzleProcessValues& values = PuzzleValues();
    const wl::FileDialogRequest request{"Open", "Bitmap Files (*.bmp *.BMP)", values.pictureFolder};
    const std::optional<std::string> chosen = wl::Sys().OpenFileDialog(this, request);
    if (!chosen || chosen->empty()) return;
    const std::filesystem::path path(*chosen);
    values.pictureFolder = path.parent_path().string();
    LoadPicture(kPictureFile, *chosen);
    if (values.loadFailed == kLoadFailed) {
        LoadPicture(kDefaultPicture, {});
    } else {
        values.programDirectory.MakeCurrent();
        if (puzzle::StorePicturePath(paramRecord_, path) == puzzle::StoreOutcome::TooLong)
            ShowPictureBox(this, puzzle::kPicturePathTooLong, wl::MB_OK);
    }
    values.programDirectory.MakeCurrent();
    ShowFinishedPicture();
}

void TPuzzleWin::CmOriginalPicture() {
    if (wl::Sys().MessageBox(this, puzzle::kResetPictureQuestion.text, puzzle::kResetPictureQuestion.caption,
                             wl::MB_YESNO | wl::MB_ICONQUESTION) != wl::IDYES)
        return;
    // A Parameter file that cannot be used does not stop the reset.
    (void)puzzle::ClearPicturePath(paramRecord_);
    LoadPicture(kDefaultPicture, {});
    ShowFinishedPicture();
}

void TPuzzleWin::EvFirstPaintLoad(const wl::Message&) {
    if (!backBuffer_) return;
    LoadStoredPicture();
    DrawPicture();
}

void TPuzzleWin::LoadStoredPicture() {
    // The path is never cleared because its file failed: the message comes back at each opening
    // until another picture is linked or the default one chosen.
    const std::string path = puzzle::ReadStoredPicturePath(paramRecord_);
    if (!path.empty()) {
        LoadPicture(kPictureFile, path);
        if (PuzzleValues().loadFailed == kLoadFailed) LoadPicture(kDefaultPicture, {});
        return;
    }
    LoadPicture(kDefaultPicture, {});
}
