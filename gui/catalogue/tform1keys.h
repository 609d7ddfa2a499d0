#pragma once

class QMenu;
class QMenuBar;

namespace memoral {

class TListView;

// Shift+F10 and the Menu key open the list's menu: below the selected row, or at the list's
// top left corner when no row is selected or it is out of sight. Lives as long as the list.
void OpenListMenuByKeys(TListView& list, QMenu& menu);
// Alt pressed and released alone in the bar's window opens its first menu. Lives as long as
// the bar.
void OpenFirstMenuByAlt(QMenuBar& bar);

} // namespace memoral
