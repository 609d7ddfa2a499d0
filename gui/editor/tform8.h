#pragma once

#include <QDialog>

namespace memoral {

class Program;

// The password dialog.
class TForm8 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm8)

public:
    explicit TForm8(Program& program);

    Program& program;
};

} // namespace memoral
