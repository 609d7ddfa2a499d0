#include "settings/tform4.h"

#include "platform/dialogs.h"
#include "platform/look.h"
#include "settings/startupload.h"

namespace memoral {

TForm4::TForm4(Program& owner)
    : QDialog(nullptr)
    , program(owner)
{
    SetUpWindow(*this, "TForm4", QStringLiteral("Настройки "), QSize(327, 331), true, Qt::white);
    // An error while loading is shown and the creation of the other windows goes on.
    Guarded([this] { StartupLoad(*this); });
}

} // namespace memoral
