#include "gui/catalogue/tablefiles.h"

#include "core/bank/workingfile.h"
#include "core/system/atomicfile.h"
#include "core/system/error.h"
#include "core/table/questiontable.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/widgets/dialogs.h"

#include <QFileInfo>

namespace memoral {

namespace {

const QString ImportFilter = QStringLiteral("Таблицы (*.tsv *.txt *.csv)");
const QString ExportFilter = QStringLiteral("Таблица с разделителями-табуляциями (*.tsv)");
const QString TableSuffix = QStringLiteral("tsv");

} // namespace

TableFiles::TableFiles(QWidget& window, Catalogue& catalogue, WorkingFileSaver& workingFile,
    CatalogueView& view, const CatalogueViewState& state)
    : window_(window)
    , catalogue_(catalogue)
    , workingFile_(workingFile)
    , view_(view)
    , state_(state)
{
}

bool TableFiles::ImportAvailable() const
{
    return !state_.SearchMode && view_.CurrentSection() >= 0;
}

bool TableFiles::ExportAvailable() const
{
    return state_.SearchMode || view_.CurrentSection() >= 0;
}

void TableFiles::ImportClick()
{
    if (!ImportAvailable())
        return;
    const int32_t section = view_.CurrentSection();
    const QString path = Dialogs().OpenFileName(&window_, ImportFilter, TableSuffix);
    if (path.isEmpty())
        return;
    TableImport import = ReadQuestionTable(ReadTableFile(path), QFileInfo(path).suffix());
    const QString message = ImportMessage(import);
    if (!import.questions.empty()) {
        catalogue_.AppendQuestions(section, std::move(import.questions));
        view_.RefreshQuestionList(section);
        workingFile_.Edited(CatalogueEdit::TableImported);
    }
    Dialogs().MessageBox(message, QStringLiteral("Импорт из таблицы"), QMessageBox::Information,
        QMessageBox::Ok, QMessageBox::Ok);
}

void TableFiles::ExportClick()
{
    if (!ExportAvailable())
        return;
    const QString path = Dialogs().SaveFileName(&window_, ExportFilter, TableSuffix);
    if (path.isEmpty())
        return;
    if (!ExportAvailable())
        return; // the list changed while the dialog was up
    // The rows the list shows, through the one row -> question mapping.
    const size_t rows = state_.SearchMode
        ? state_.SearchHits.size()
        : catalogue_.Themes()[static_cast<size_t>(view_.CurrentSection())].Tests.size();
    std::vector<const TTest*> questions;
    questions.reserve(rows);
    for (size_t row = 0; row < rows; ++row) {
        if (const std::optional<Position> at = view_.QuestionOfRow(static_cast<int>(row))) {
            questions.push_back(&catalogue_.Themes()[static_cast<size_t>(at->Section)]
                                     .Tests[static_cast<size_t>(at->Question)]);
        }
    }
    if (QString error; !WriteFileAtomically(path, WriteQuestionTable(questions), &error))
        throw Error(error.toStdString());
}

} // namespace memoral
