#pragma once

class QMenuBar;

namespace memoral {

// A menu bar shows a menu's picture beside its title: Qt's own bar would show the picture
// instead of the title.
void ShowTitlePictures(QMenuBar& bar);

} // namespace memoral
