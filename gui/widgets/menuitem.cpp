#include "gui/widgets/menuitem.h"

#include "gui/widgets/imagelists.h"

namespace memoral {

TMenuItem::TMenuItem(
    const QString& caption, QObject* parent, const ImageList* images, int imageIndex)
    : QAction(caption, parent)
    , images_(images)
{
    // A caption of "-" makes a separator; Qt would draw the dash as a label.
    if (caption == QLatin1String("-")) {
        setSeparator(true);
        setText(QString());
    }
    SetImageIndex(imageIndex);
}

void TMenuItem::SetImageIndex(int index)
{
    imageIndex_ = index;
    setIcon(images_ && index >= 0 ? images_->Icon(index) : QIcon());
}

} // namespace memoral
