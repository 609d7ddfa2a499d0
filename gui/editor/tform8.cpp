#include "gui/editor/tform8.h"

#include "gui/widgets/look.h"

namespace memoral {

TForm8::TForm8(Windows& owner)
    : QDialog(nullptr)
    , windows(owner)
{
    SetUpWindow(*this, "TForm8", QString(), QSize(161, 163), true, palette().color(QPalette::Base));
    setFont(DesignFont(QStringLiteral("Tahoma"), 11));
    setToolTip(QStringLiteral("Длина пароля должна быть не меньше 6 и не больше 10 символов"));
}

} // namespace memoral
