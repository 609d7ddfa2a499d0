#pragma once

#include "core/bank/catalogue.h"

#include <QObject>

class QWidget;

namespace memoral {

class WorkingFileSaver;
class CatalogueView;

// The file commands of the catalogue window, "Открыть", "Сохранить" and "Добавить", and
// the working file's read at start-up.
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
