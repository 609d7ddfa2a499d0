#pragma once

#include "core/bank/catalogue.h"
#include "gui/catalogue/viewstate.h"

#include <QObject>

class QWidget;

namespace memoral {

class WorkingFileSaver;
class CatalogueView;

// "Импорт из таблицы…" and "Экспорт в таблицу…" of the menu "Файл": questions read from a
// tab- or comma-separated file into the current section, and the listed questions written
// to one.
class TableFiles final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableFiles)

public:
    TableFiles(QWidget& window, Catalogue& catalogue, WorkingFileSaver& workingFile,
        CatalogueView& view, const CatalogueViewState& state);

    // Import needs a current section and no search hits in the list; export needs either.
    bool ImportAvailable() const;
    bool ExportAvailable() const;

    // Adds the file's rows to the current section, saves the catalogue once and says what
    // was added and skipped. A file that cannot be read changes nothing.
    void ImportClick();
    // Writes the section or the search hits the list shows.
    void ExportClick();

private:
    QWidget& window_;
    Catalogue& catalogue_;
    WorkingFileSaver& workingFile_;
    CatalogueView& view_;
    const CatalogueViewState& state_;
};

} // namespace memoral
