#pragma once

#include <QWidget>

namespace memoral {

class Program;

// The question viewer: reads a question in full.
class TForm6 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm6)

public:
    explicit TForm6(Program& program);

    Program& program;
};

} // namespace memoral
