#pragma once

#include "app/program.h"

#include <QTemporaryDir>
#include <memory>

class QApplication;

namespace memoral::bench {

// The one application of the benchmark program, on the offscreen platform unless another is
// asked for, with the program's fonts.
QApplication& Application();

// A program in a folder of its own, started without a working file.
struct EmptyProgram
{
    EmptyProgram();
    ~EmptyProgram();
    EmptyProgram(const EmptyProgram&) = delete;
    EmptyProgram& operator=(const EmptyProgram&) = delete;

    QTemporaryDir folder;
    std::unique_ptr<Program> program;
};

} // namespace memoral::bench
