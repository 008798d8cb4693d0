#pragma once
// The fixed texts of the puzzle's picture commands, word for word (double spaces included).

namespace puzzle {

struct MessageText {
    const char* caption;
    const char* text;
};

// The file cannot be opened or is not a readable Windows bitmap: OK button, no icon.
inline constexpr MessageText kCannotOpenPicture{
    "Something is wrong",
    "Sorry - unable to open the custom picture file. Check the file name and path by using the bolt in "
    "button and selecting the bmp file again."};

// The picture has no colour table (more than 256 colours): OK button, no icon.
inline constexpr MessageText kPictureWithoutColourTable{
    "Something is Wrong",
    "Sorry - SOMETHING IS INCORRECT with the windows bitmap file you are trying to load.  Check 1.  That "
    "it is a .bmp file saved in 256 color mode or less.  Check 2.  It's size is no more than 440 x 440 "
    "pixels.  THE STANDARD DEFAULT picture will be loaded.  Please review the .bmp picture you wish to load "
    "and then try again."};

// Shown before the file dialog of BOLT IN: information icon.
inline constexpr MessageText kPictureGuidelines{
    "Guidelines for loading your own picture",
    "The file you nominate needs to be a Windows bitmap file (.bmp) AND it needs to be 256 colors or less.  "
    "Ideally you should make it a size of 440 x 440 pixels.  This can be easily done with some readily "
    "available image programs on the internet."};

// ORIG. PIC.: question icon, Yes and No buttons.
inline constexpr MessageText kResetPictureQuestion{
    "Reset to default picture",
    "If you have specified a custom picture, this will reset the puzzle picture to the original default "
    "picture.  Is this what you want?"};

// The chosen picture was taken, but its full path does not fit the Parameter record: OK
// button, no icon, like the other picture boxes.
inline constexpr MessageText kPicturePathTooLong{
    "Picture not remembered",
    "The picture will be used now, but it will not be remembered for the next time: its full path is "
    "longer than 89 characters.  Move the .bmp file to a folder with a shorter path and bolt it in again "
    "to have it remembered."};

}  // namespace puzzle
