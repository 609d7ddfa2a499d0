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

// The pictures of ImageList1 by what they show. An item shows the picture of its fixed index,
// so it may show the picture of another command (the list's "Новый" shows Save).
namespace MenuImage {
constexpr int NewQuestion = 0;
constexpr int Edit = 1;
constexpr int Delete = 2;
constexpr int Copy = 3;
constexpr int MoveUp = 4;
constexpr int MoveDown = 5;
constexpr int ResetScore = 6;
constexpr int Start = 7;
constexpr int Stop = 8;
constexpr int RestoreWindow = 9;
constexpr int Several = 10;
constexpr int QuizSettings = 11;
constexpr int Save = 12;
constexpr int Help = 13;
constexpr int CheckAll = 14;
constexpr int WhatsNew = 15;
constexpr int Update = 16;
constexpr int CheckUpdate = 17;
constexpr int Open = 18;
constexpr int Merge = 19;
constexpr int ToTray = 20;
constexpr int Exit = 21;
constexpr int BlankSheet = 22;
constexpr int Dot = 23;
constexpr int Bookmark = 24;
// The greyed twin of a row command's picture, Edit to ResetScore.
constexpr int Greyed(int image)
{
    return image - Edit + 25;
}
} // namespace MenuImage

// The marks of ImageList2.
namespace TreeMark {
constexpr int None = 0;
constexpr int SearchHit = 1;
} // namespace TreeMark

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
// The tray icon's variants: the quiz stopped, and held back (by a watched program, a
// full-screen window or a snooze). A running quiz shows the application's icon.
QIcon StoppedTrayIcon();
QIcon HeldTrayIcon();

} // namespace memoral
