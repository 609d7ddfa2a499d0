#pragma once

#include <QWidget>

namespace memoral {

struct Windows;

// Print preview and printing of the question list.
class TForm9 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm9)

public:
    explicit TForm9(Windows& windows);

    Windows& windows;
};

} // namespace memoral
