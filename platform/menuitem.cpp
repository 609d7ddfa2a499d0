/*
 * A menu action that takes its icon from an image list by index; the caption "-" makes it a
 * separator.
 */
#include "platform/menuitem.h"

#include "resources/imagelists.h"

namespace memoral {

TMenuItem::TMenuItem(const QString& caption, QObject* parent, const ImageList* images, int imageIndex)
    : QAction(caption, parent)
    , images_(images)
{
    if (caption == QLatin1String("-"))
        setSeparator(true);
    SetImageIndex(imageIndex);
}

void TMenuItem::SetImageIndex(int index)
{
    imageIndex_ = index;
    // Without a list, or with a negative index, the icon is cleared.
    setIcon(images_ && index >= 0 ? images_->Icon(index) : QIcon());
}

} // namespace memoral
