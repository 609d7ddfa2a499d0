#include "gui/print/tform9.h"

#include "gui/widgets/look.h"

namespace memoral {

TForm9::TForm9(Windows& owner)
    : QWidget(nullptr)
    , windows(owner)
{
    SetUpWindow(*this, "TForm9", QStringLiteral("Печать"), QSize(1101, 446), false, Qt::white);
    setFont(DesignFont(QStringLiteral("Verdana"), 15));
}

} // namespace memoral
