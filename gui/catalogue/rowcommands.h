#pragma once

#include <array>

namespace memoral {

class TMenuItem;

// The commands on the selected row of the question list.
enum class RowCommand
{
    Edit, // "Изменить"
    Delete, // "Удалить"
    Copy, // "Копия"
    ResetScore, // "Сбросить счет вопроса"
    MoveUp, // "Переместить вверх"
    MoveDown, // "Переместить вниз"
};

// Whether each row command applies, shown on its two faces: its item of the list's menu is
// enabled or disabled, and its twin in the main menu shows the command's picture or the
// greyed one. The handlers ask here before they act; the twin's picture is the answer, so a
// command whose twin shows its greyed picture does nothing.
class RowCommandAvailability
{
public:
    struct Faces
    {
        TMenuItem* PopupItem = nullptr;
        TMenuItem* MenuTwin = nullptr;
        int Image = -1; // the twin's picture while the command applies
    };
    // The faces of every command, in the order of RowCommand.
    using AllFaces = std::array<Faces, 6>;

    explicit RowCommandAvailability(const AllFaces& faces);

    void Set(RowCommand command, bool available);
    // The commands for the selection: a row is selected, it can move up, it can move down.
    void ShowForRow(bool row, bool up, bool down);
    bool Available(RowCommand command) const;

private:
    const Faces& Of(RowCommand command) const;

    AllFaces faces_;
};

} // namespace memoral
