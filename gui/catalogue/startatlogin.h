#pragma once

#include <QObject>
#include <QString>

class QAction;

namespace memoral {

// "Запускать при входе в систему" of the menu "Опрос": checked, the desktop's autostart
// folder holds an entry that starts this program with a quiz; unchecked, it holds none.
class StartAtLogin final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartAtLogin)

public:
    // program: the running program's own file.
    StartAtLogin(QAction& item, QString program);

    // The check mark follows the entry as it is on disk: it exists and runs this program.
    void Show();
    // The item was clicked into the state checked: the entry is written or removed. The
    // mark shows the result, also when the write failed (the error box said why).
    void Toggled(bool checked);

private:
    QAction& item_;
    QString program_;
};

} // namespace memoral
