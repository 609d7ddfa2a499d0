#pragma once

#include "gui/catalogue/tform1.h"

namespace memoral::test {

// The one way tests reach inside the catalogue window: its parts (the controls, the
// catalogue, the view state and the controllers) and its tree-width steps. The window
// declares it a friend; the program never uses it. Tests still act as the user does, on
// the parts' controls; they read the rest to check the effect.
struct Form1Inside
{
    static TForm1Parts& Of(TForm1& window) { return window; }
    static const TForm1Parts& Of(const TForm1& window) { return window; }

    static int TreeWidth(const TForm1& window) { return window.TreeWidth(); }
    static void SetTreeWidth(TForm1& window, int width) { window.SetTreeWidth(width); }
    static constexpr int MinTreeWidth = TForm1::MinTreeWidth;
    static constexpr int MaxTreeWidth = TForm1::MaxTreeWidth;
};

// Form1Inside::Of, for short.
inline TForm1Parts& Inside(TForm1& window)
{
    return Form1Inside::Of(window);
}
inline const TForm1Parts& Inside(const TForm1& window)
{
    return Form1Inside::Of(window);
}

} // namespace memoral::test
