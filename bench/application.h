#pragma once

class QApplication;

namespace memoral::bench {

// The one application of the benchmarks, on the offscreen platform unless one is named,
// with the program's fonts; made on first use.
QApplication& Application();

} // namespace memoral::bench
