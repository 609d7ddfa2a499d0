#pragma once

class QApplication;

namespace memoral {

// The program-wide rules every window follows, whoever made it (message boxes and Qt's own
// dialogs too), installed once per application:
// - Enter (or the keypad's Enter) presses the push or tool button that has the focus, as
//   Space does; a check box or radio button is left to its own keys.
// - A modal window that the window manager minimises anyway (some keep a minimise button
//   on every dialog) comes back at once, un-minimised, raised and active: hidden, it would
//   leave the windows it blocks with no way back.
void InstallWindowRules(QApplication& application);

} // namespace memoral
