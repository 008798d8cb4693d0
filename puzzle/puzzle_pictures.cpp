#include "puzzle/puzzle_pictures.h"

#include <filesystem>

#include "shared/program_values.h"
#include "platform/services.h"
#include "puzzle/picture_file.h"
#include "puzzle/picture_texts.h"

namespace {

void ShowPictureBox(wl::Window& owner, const puzzle::MessageText& box, unsigned flags) {
    wl::Sys().MessageBox(&owner, box.text, box.caption, flags);
}

}  // namespace

PuzzlePictures::PuzzlePictures(wl::Window& owner, param::Record& record, PuzzleProcessValues& values)
    : owner_(owner), record_(record), values_(values) {}

// A window deleted without its close clean-up leaves no palette of its own in force.
PuzzlePictures::~PuzzlePictures() { ReleasePalette(); }

bool PuzzlePictures::Load(std::int32_t source, const std::string& name) {
    values_.pictureSource = source;
    if (source == kDefaultPicture) {
        wl::Dib dib = wl::Dib::FromResource(kDefaultPicture);
        if (dib.IsNull()) return false;
        Adopt(std::move(dib));
        return true;
    }
    const puzzle::PuzzlePicture picture = puzzle::ReadPuzzlePicture(QString::fromStdString(name));
    if (picture.verdict == puzzle::BmpVerdict::Unreadable) {
        ShowPictureBox(owner_, puzzle::kCannotOpenPicture, wl::MB_OK);
        values_.loadFailed = kLoadFailed;
        return false;
    }
    // A readable picture without a colour table, or one too large to decode, is not decoded at
    // all: it cannot give a palette, and that box also says how large a picture should be.
    Adopt(picture.verdict == puzzle::BmpVerdict::Picture ? wl::Dib(picture.image) : wl::Dib());
    return true;
}

void PuzzlePictures::Adopt(wl::Dib dib) {
    values_.loadFailed = 0;
    dib_ = std::make_unique<wl::Dib>(std::move(dib));
    ReleasePalette();
    std::optional<wl::Palette> palette = wl::PaletteFromColorTable(*dib_);
    if (!palette) {
        ShowPictureBox(owner_, puzzle::kPictureWithoutColourTable, wl::MB_OK);
        values_.loadFailed = kLoadFailed;
        return;
    }
    palette_ = std::make_shared<const wl::Palette>(std::move(*palette));
    Program().puzzlePalette = palette_;
    // Only ever copied from: the bitmap shares the picture's own 8-bit pixels instead of holding
    // a 32-bit copy of them.
    bitmap_ = std::make_unique<wl::Bitmap>(dib_->Image(), wl::Bitmap::Pixels::AsStored);
    puzzle::SetPictureSize(values_.board, dib_->Width(), dib_->Height());
}

void PuzzlePictures::Release() {
    ReleasePalette();
    bitmap_.reset();
    dib_.reset();
}

void PuzzlePictures::ReleasePalette() {
    if (Program().puzzlePalette.lock() == palette_) Program().puzzlePalette.reset();
    palette_.reset();
}

bool PuzzlePictures::BoltIn() {
    ShowPictureBox(owner_, puzzle::kPictureGuidelines, wl::MB_OK | wl::MB_ICONINFORMATION);
    const wl::FileDialogRequest request{"Open", "Bitmap Files (*.bmp *.BMP)", values_.pictureFolder};
    const std::optional<std::string> chosen = wl::Sys().OpenFileDialog(&owner_, request);
    if (!chosen || chosen->empty()) return false;
    const std::filesystem::path path(*chosen);
    values_.pictureFolder = path.parent_path().string();
    Load(kPictureFile, *chosen);
    if (values_.loadFailed == kLoadFailed) {
        Load(kDefaultPicture, {});
    } else {
        values_.programDirectory.MakeCurrent();
        if (puzzle::StorePicturePath(record_, path) == puzzle::StoreOutcome::TooLong)
            ShowPictureBox(owner_, puzzle::kPicturePathTooLong, wl::MB_OK);
    }
    values_.programDirectory.MakeCurrent();
    return true;
}

bool PuzzlePictures::BackToOriginal() {
    if (wl::Sys().MessageBox(&owner_, puzzle::kResetPictureQuestion.text, puzzle::kResetPictureQuestion.caption,
                             wl::MB_YESNO | wl::MB_ICONQUESTION) != wl::IDYES)
        return false;
    // A Parameter file that cannot be used does not stop the reset.
    (void)puzzle::ClearPicturePath(record_);
    Load(kDefaultPicture, {});
    return true;
}

void PuzzlePictures::LoadStored() {
    // The path is never cleared because its file failed: the message comes back at each opening
    // until another picture is linked or the default one chosen.
    const std::string path = puzzle::ReadStoredPicturePath(record_);
    if (!path.empty()) {
        Load(kPictureFile, path);
        if (values_.loadFailed == kLoadFailed) Load(kDefaultPicture, {});
        return;
    }
    Load(kDefaultPicture, {});
}
