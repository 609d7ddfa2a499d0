#pragma once

#include "core/bank/backups.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace memoral {

// "Восстановить из резервной копии…": the copies in the backups folder, the newest first,
// each with its date, its sections and its questions; "Восстановить" (also a double click
// or Enter on a row) takes the chosen one, "Отмена", Escape and the close button take none.
class RestoreDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RestoreDialog)

public:
    RestoreDialog(QWidget* parent, std::vector<BackupCopy> copies);

    // The copy chosen; nullptr before one is.
    const BackupCopy* Chosen() const;

    // What a row says of a copy: "05.01.2027" or "05.01.2027 14:32:10, перед
    // восстановлением"; the counts, or "?" for a copy that cannot be read.
    static QString WhenText(const BackupCopy& copy);
    static QString CountText(int count);

    QTreeWidget* CopyList = nullptr;
    QPushButton* RestoreButton = nullptr; // "Восстановить"
    QPushButton* CancelButton = nullptr; // "Отмена"

private:
    std::vector<BackupCopy> copies_;
};

} // namespace memoral
