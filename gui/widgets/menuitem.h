#pragma once

#include <QAction>

namespace memoral {

class ImageList;

// A menu item that shows a picture of an image list by index; commands read the index back
// to know whether their twin is available.
class TMenuItem final : public QAction
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMenuItem)

public:
    TMenuItem(const QString& caption, QObject* parent, const ImageList* images = nullptr,
        int imageIndex = -1);

    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);

private:
    const ImageList* images_;
    int imageIndex_ = -1;
};

} // namespace memoral
