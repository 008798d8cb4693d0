#pragma once
// The two picture messages as the user reads them, written out here once so the tests check
// the program's texts against the words, not against the program's own constants.

constexpr const char* kUnableToOpen =
    "Sorry - unable to open the custom picture file. Check the file name and path by using the bolt in button "
    "and selecting the bmp file again.";

constexpr const char* kSomethingIncorrect =
    "Sorry - SOMETHING IS INCORRECT with the windows bitmap file you are trying to load.  Check 1.  That it is "
    "a .bmp file saved in 256 color mode or less.  Check 2.  It's size is no more than 440 x 440 pixels.  THE "
    "STANDARD DEFAULT picture will be loaded.  Please review the .bmp picture you wish to load and then try "
    "again.";
