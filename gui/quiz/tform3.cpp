#include "gui/quiz/tform3.h"

#include "gui/widgets/look.h"

namespace memoral {

TForm3::TForm3(Windows& owner)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , windows(owner)
{
    SetUpWindow(*this, "TForm3", QStringLiteral("Опрос"), QSize(361, 305), true,
        palette().color(QPalette::Base));
}

} // namespace memoral
