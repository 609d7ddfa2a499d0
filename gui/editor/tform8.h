#pragma once

#include <QDialog>

namespace memoral {

struct Windows;

// The password dialog.
class TForm8 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm8)

public:
    explicit TForm8(Windows& windows);

    Windows& windows;
};

} // namespace memoral
