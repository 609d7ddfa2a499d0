#pragma once

#include "core/bank/catalogue.h"

#include <QObject>

class QWidget;

namespace memoral {

class WorkingFileSaver;
class CatalogueView;

// The file commands of the catalogue window, "Открыть", "Сохранить", "Добавить" and
// "Восстановить из резервной копии…", and the working file's read at start-up. A file that
// the commands read is read behind a progress dialog when it takes long (a cancel changes
// nothing), and read whole before anything of the catalogue changes.
class CatalogueFiles final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogueFiles)

public:
    CatalogueFiles(
        QWidget& window, Catalogue& catalogue, WorkingFileSaver& workingFile, CatalogueView& view);

    // Reads "questions.qls" into the catalogue and builds the tree; nothing is written and
    // the list is not filled. Throws Error when the file cannot be read (it is kept aside).
    void LoadWorkingFile();

    void N2Click(); // "Открыть"
    void N3Click(); // "Сохранить"
    void N30Click(); // "Добавить"
    // "Восстановить из резервной копии…": the copies listed, the one chosen read, asked
    // about, the catalogue as it is kept in the backups folder, then replaced as "Открыть"
    // replaces it. Whatever fails leaves the catalogue and the working file as they were.
    void RestoreClick();

signals:
    // The catalogue was replaced or merged (a running quiz rebuilds its lists).
    void CatalogueReplaced();

private:
    QWidget& window_;
    Catalogue& catalogue_;
    WorkingFileSaver& workingFile_;
    CatalogueView& view_;
};

} // namespace memoral
