#pragma once

#include <functional>
#include <memory>

namespace memoral {

// Holds the quiz's tick while the object it returns lives: a window whose typing or dragging
// a question must not break into takes one.
using QuizHold = std::function<std::shared_ptr<void>()>;

} // namespace memoral
