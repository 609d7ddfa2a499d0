/*
 * Keeps a checkable menu item in step with the autostart entry on disk: a click writes or removes
 * the entry, then the mark is read back from disk.
 */
#include "gui/catalogue/startatlogin.h"

#include "core/system/autostart.h"
#include "gui/widgets/dialogs.h"

#include <QAction>

namespace memoral {

StartAtLogin::StartAtLogin(QAction& item, QString program)
    : item_(item)
    , program_(std::move(program))
{
    item_.setCheckable(true);
    Show();
}

void StartAtLogin::Show()
{
    item_.setChecked(AutostartRuns(program_));
}

void StartAtLogin::Toggled(bool checked)
{
    Guarded([&] {
        if (checked)
            WriteAutostartEntry(program_);
        else
            RemoveAutostartEntry();
    });
    Show();
}

} // namespace memoral
