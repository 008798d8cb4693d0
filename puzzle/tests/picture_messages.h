#pragma once
// The two picture messages as the user reads them, written out here once so the tests check
// the program's texts against the words, not against the program's own constants.

constexpr const char* kUnableToOpen =
    "Sorry - unable to open the custom picture file. Check the file name and path by using the bolt in button "
    "and selecting the bmp file again.";
