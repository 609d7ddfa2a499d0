#pragma once

#include <QWidget>

namespace memoral {

struct Windows;

// The question viewer: reads a question in full.
class TForm6 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm6)

public:
    explicit TForm6(Windows& windows);

    Windows& windows;
};

} // namespace memoral
