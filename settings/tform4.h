#pragma once

#include <QDialog>

namespace memoral {

class Program;

// The settings dialog. Its controls are the live settings; its creation runs the
// start-up loader.
class TForm4 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm4)

public:
    explicit TForm4(Program& program);

    Program& program;
};

} // namespace memoral
