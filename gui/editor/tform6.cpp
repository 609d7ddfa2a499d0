#include "gui/editor/tform6.h"

#include "gui/widgets/look.h"

namespace memoral {

TForm6::TForm6(Windows& owner)
    : QWidget(nullptr)
    , windows(owner)
{
    SetUpWindow(*this, "TForm6", QStringLiteral("Просмотр вопроса"), QSize(366, 286), false);
    setFont(DesignFont(QStringLiteral("Tahoma"), 11));
}

} // namespace memoral
