/*
 * Turns the selection's state into menu state and reads it back. Set writes both faces of a
 * command, while Available consults the twin's picture alone, so no separate flag is stored that
 * could disagree with the menu.
 */
#include "gui/catalogue/rowcommands.h"

#include "gui/widgets/imagelists.h"
#include "gui/widgets/menuitem.h"

namespace memoral {

RowCommandAvailability::RowCommandAvailability(const AllFaces& faces)
    : faces_(faces)
{
}

const RowCommandAvailability::Faces& RowCommandAvailability::Of(RowCommand command) const
{
    // The enum value is the index, so reordering RowCommand means reordering the array; at()
    // throws for a value past its end.
    return faces_.at(static_cast<std::size_t>(command));
}

void RowCommandAvailability::Set(RowCommand command, bool available)
{
    const Faces& faces = Of(command);
    faces.PopupItem->setEnabled(available);
    faces.MenuTwin->SetImageIndex(available ? faces.Image : MenuImage::Greyed(faces.Image));
}

void RowCommandAvailability::ShowForRow(bool row, bool up, bool down)
{
    Set(RowCommand::Edit, row);
    Set(RowCommand::Delete, row);
    Set(RowCommand::Copy, row);
    Set(RowCommand::ResetScore, row);
    Set(RowCommand::MoveUp, up);
    Set(RowCommand::MoveDown, down);
}

bool RowCommandAvailability::Available(RowCommand command) const
{
    const Faces& faces = Of(command);
    return faces.MenuTwin->ImageIndex() != MenuImage::Greyed(faces.Image);
}

} // namespace memoral
