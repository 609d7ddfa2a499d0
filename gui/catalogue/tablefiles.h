#pragma once

#include "core/bank/catalogue.h"
#include "core/imports/imported.h"
#include "gui/catalogue/viewstate.h"

#include <QObject>

class QWidget;

namespace memoral {

class WorkingFileSaver;
class CatalogueView;
class TTreeView;

// "Импорт из таблицы…" and "Экспорт в таблицу…" of the menu "Файл": the questions of a
// file of any kind the import knows (a table, KVTML, Anki's text export or package) added
// under the current section, and the listed questions written as a table or as KVTML.
class TableFiles final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableFiles)

public:
    TableFiles(QWidget& window, Catalogue& catalogue, WorkingFileSaver& workingFile,
        CatalogueView& view, TTreeView& tree, const CatalogueViewState& state);

    // Import needs a current section and no search hits in the list; export needs either.
    bool ImportAvailable() const;
    bool ExportAvailable() const;

    // Reads the file (behind a progress dialog when it takes long; a cancel changes
    // nothing), makes its sections below the current one, adds its questions, saves the
    // catalogue once and says what was added where and what was skipped. A file that cannot
    // be read changes nothing.
    void ImportClick();
    // Writes the section or the search hits the list shows, as the chosen name's suffix
    // says: comma-separated for ".csv", KVTML for ".kvtml", tab-separated otherwise; asks
    // before it replaces a file.
    void ExportClick();

signals:
    // The import made sections: every section behind them moved, so a running quiz
    // rebuilds its lists, as after "Добавить".
    void SectionsImported();

private:
    // Whether anything was added.
    bool Apply(int32_t section, Imported imported);

    QWidget& window_;
    Catalogue& catalogue_;
    WorkingFileSaver& workingFile_;
    CatalogueView& view_;
    TTreeView& tree_;
    const CatalogueViewState& state_;
};

} // namespace memoral
