#pragma once

#include <QWidget>

namespace memoral {

struct Windows;

// The about box.
class TForm7 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm7)

public:
    explicit TForm7(Windows& windows);

    Windows& windows;
    // Shows the box at the centre of the catalogue window.
    void Show();
};

} // namespace memoral
