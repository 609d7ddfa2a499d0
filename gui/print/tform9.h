#pragma once

#include <QWidget>

namespace memoral {

class Program;

// Print preview and printing of the question list.
class TForm9 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm9)

public:
    explicit TForm9(Program& program);

    Program& program;
};

} // namespace memoral
