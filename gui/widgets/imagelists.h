#pragma once

#include <QIcon>
#include <QSize>
#include <vector>

namespace memoral {

// A list of pictures addressed by index, as the menus, the tool bar and the tree use them.
class ImageList
{
public:
    ImageList(QSize size, std::vector<QIcon> icons);

    QSize Size() const { return size_; }
    int Count() const { return static_cast<int>(icons_.size()); }
    // An empty icon for an index outside the list.
    QIcon Icon(int index) const;

private:
    QSize size_;
    std::vector<QIcon> icons_;
};

// Menu and tool-bar pictures, 24 x 24. Indices 25..30 are the greyed twins of 1..6.
const ImageList& ImageList1();
// Tree state marks: 0 none, 1 the node of the selected search hit.
const ImageList& ImageList2();

// Pictures of single buttons.
enum class Glyph
{
    Search,
    Encipher,
    Decipher,
    Swap,
    Ok,
    Cancel,
    Apply,
    Accept,
};
QIcon ButtonGlyph(Glyph glyph);

QIcon ApplicationIcon();

} // namespace memoral
