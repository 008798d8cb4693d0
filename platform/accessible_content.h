#pragma once
// What a window that draws its own content shows, as a screen reader reads it: tables of cells,
// lists of items and lines of text, inside the window itself, told by its name. The window
// describes its content on request; the layer keeps the description until the window says it
// changed, and tells readers of each change and of each move of the cell that holds the
// window's cursor. When the focus comes to the window, readers hear the window by its name and
// then the cursor's cell, so that a reader rests on the cell.

#include <string>
#include <vector>

#include "platform/geometry.h"

namespace wl {

class Window;

struct AccessibleCell {
    std::string name;
    Rect rect;             // in the window's client coordinates
    bool cursor = false;   // the window's keyboard cursor is here: focused while it has the focus
};

struct AccessiblePart {
    enum class Kind { Table, List, Text };
    Kind kind = Kind::Text;
    std::string name;
    Rect rect;
    int columns = 1;                    // a table's; its rows follow from its cells
    std::vector<AccessibleCell> cells;  // a table's row by row, a list's items; none for text
};

class DescribesContent {
public:
    virtual ~DescribesContent() = default;
    virtual std::vector<AccessiblePart> DescribeContent() const = 0;
};

// What the window is as a whole.
enum class ContentRole {
    Panel,    // a part that holds the tables and lists
    Picture,  // a picture, its text and lists on it
};

// Makes the window's content readable, the window going by `name` in that role: call once its
// widget exists (in SetupWindow). The window must be a DescribesContent.
void DescribeToReaders(Window& window, const std::string& name, ContentRole role);
// The content changed: the description is asked for again when a reader next looks.
void ContentChanged(Window& window);
// The cursor moved to another cell (the content may have changed with it); readers hear of
// the cell now focused. Readers hear of it when the focus comes to the window without this.
void ContentCursorMoved(Window& window);

}  // namespace wl
