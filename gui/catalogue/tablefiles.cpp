/*
 * Brings the sections and questions of a chosen file into the current section, and writes the
 * questions in the list to a table or a KVTML file. An import is read completely behind a progress
 * dialog before anything is changed, so a reading that does not finish leaves the catalogue as it
 * was. It is then applied to the catalogue, the tree and the section list under the same indexes,
 * and after that the list is refreshed and the edit reported for saving. An export leaves the
 * catalogue alone and follows the rows shown, search results included. A failed write leaves as a
 * thrown Error.
 */
#include "gui/catalogue/tablefiles.h"

#include "core/bank/workingfile.h"
#include "core/imports/importfile.h"
#include "core/imports/kvtml.h"
#include "core/system/atomicfile.h"
#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "core/table/questiontable.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/progressdialog.h"
#include "gui/widgets/sectiontree.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

#include <map>
#include <optional>

namespace memoral {

namespace {

const QString ImportCaption = QStringLiteral("Импорт из таблицы");
const QString ExportCaption = QStringLiteral("Экспорт в таблицу");
// The kind of an imported file is told by its contents; the filters only help to find it.
const QString ImportFilter
    = QStringLiteral("Таблицы и словари (*.tsv *.txt *.csv *.kvtml *.apkg *.colpkg);;"
                     "Таблицы (*.tsv *.txt *.csv);;"
                     "Словари KVTML (*.kvtml);;"
                     "Пакеты Anki (*.apkg *.colpkg);;"
                     "Все файлы (*)");
// The filter chosen here does not fix the format; the suffix of the file name does.
const QString ExportFilter = QStringLiteral("Таблица с разделителями-табуляциями (*.tsv *.txt);;"
                                            "Таблица CSV (*.csv);;"
                                            "Словарь KVTML (*.kvtml)");
const QString TableSuffix = QStringLiteral("tsv");

// Case is ignored, so a name ending in ".KVTML" is taken as well.
bool IsKvtmlName(const QString& suffix)
{
    return suffix.compare(QStringLiteral("kvtml"), Qt::CaseInsensitive) == 0;
}

// The imported sections in the depth-first order of the tree they make (siblings as the
// file gives them), so that each new section, made its parent's last child, lands behind
// all made before it and no index taken moves again; and each one's parent among them.
std::vector<size_t> TreeOrder(const Imported& imported, std::vector<size_t>& parentOf)
{
    const size_t count = imported.sections.size();
    // Entry 0 stands for the section imported into. It must be there with an empty path, since the
    // walk below starts from it.
    parentOf.assign(count, 0);
    std::vector<std::vector<size_t>> children(count);
    std::map<std::vector<std::string>, size_t> at;
    for (size_t i = 0; i < count; ++i) {
        const std::vector<std::string>& path = imported.sections[i].path;
        // For a path that occurs twice the first entry stays in the map, so later children go
        // under that one.
        at.emplace(path, i);
        if (path.empty())
            continue;
        // The parent's path is the same path without its last name: for X, Y it is X. A parent the
        // file has not listed before its child is not found, and the child goes directly under
        // entry 0.
        const auto parent = at.find(std::vector<std::string>(path.begin(), path.end() - 1));
        parentOf[i] = parent == at.end() ? 0 : parent->second;
        children[parentOf[i]].push_back(i);
    }
    std::vector<size_t> order;
    order.reserve(count);
    // A stack of its own instead of recursion, so deeply nested sections do not use up the call
    // stack.
    std::vector<size_t> stack { 0 };
    while (!stack.empty()) {
        const size_t next = stack.back();
        stack.pop_back();
        order.push_back(next);
        // Pushed in reverse, so the first child is taken off first. If 0 has the children 1 and 4,
        // and 1 has the child 2, the order is 0, 1, 2, 4.
        for (auto child = children[next].rbegin(); child != children[next].rend(); ++child)
            stack.push_back(*child);
    }
    return order;
}

} // namespace

// Only references are kept, so all that is passed in has to outlive this object.
TableFiles::TableFiles(QWidget& window, Catalogue& catalogue, WorkingFileSaver& workingFile,
    CatalogueView& view, TTreeView& tree, const CatalogueViewState& state)
    : window_(window)
    , catalogue_(catalogue)
    , workingFile_(workingFile)
    , view_(view)
    , tree_(tree)
    , state_(state)
{
}

// An import needs one section to go into, and search results can come from several.
bool TableFiles::ImportAvailable() const
{
    return !state_.SearchMode && view_.CurrentSection() >= 0;
}

// Search results can be exported even with no section current.
bool TableFiles::ExportAvailable() const
{
    return state_.SearchMode || view_.CurrentSection() >= 0;
}

void TableFiles::ImportClick()
{
    if (!ImportAvailable())
        return;
    const QString path = Dialogs().OpenFileName(&window_, ImportFilter, TableSuffix);
    if (path.isEmpty())
        return;
    std::optional<Imported> read;
    const QString reading = QStringLiteral("Чтение файла «%1»…").arg(QFileInfo(path).fileName());
    // False means the reading did not run to its end and there is no result to use; past this line
    // read holds a value.
    if (!RunWithProgress(&window_, ImportCaption, reading, [&] { read = ReadImportFile(path); }))
        return;
    // The dialog kept the user's hands off the window, and nothing else makes or removes
    // sections; the section is taken again all the same.
    const int32_t section = view_.CurrentSection();
    if (section < 0)
        return;
    // The message and the count of sections are taken now, because Apply is given the contents by
    // move.
    const QString message = ImportMessage(*read);
    const bool sectionsMade = read->sections.size() > 1;
    if (Apply(section, std::move(*read))) {
        if (sectionsMade)
            emit SectionsImported();
        view_.RefreshQuestionList(section);
        workingFile_.Edited(CatalogueEdit::Imported);
    }
    // Shown also when nothing was added, so the user learns the outcome either way.
    Dialogs().MessageBox(
        message, ImportCaption, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

// Takes the import by value, because its questions are moved out into the catalogue. Returns
// false, with nothing changed, if the file brought neither sections nor questions.
bool TableFiles::Apply(int32_t section, Imported imported)
{
    if (imported.sections.size() <= 1 && imported.QuestionCount() == 0)
        return false;
    std::vector<size_t> parentOf;
    const std::vector<size_t> order = TreeOrder(imported, parentOf);
    // For each imported section its index in the catalogue, and in nodes its tree node. A section
    // that could not be made keeps -1 and null, and its questions are skipped below.
    std::vector<int32_t> index(imported.sections.size(), -1);
    std::vector<TTreeNode*> nodes(imported.sections.size(), nullptr);
    index[0] = section;
    nodes[0] = tree_.Node(section);
    QComboBox* sectionList = view_.SectionList();
    for (const size_t i : order) {
        if (i == 0)
            continue;
        const std::string& name = imported.sections[i].path.back();
        const std::optional<int32_t> made = catalogue_.InsertSection(index[parentOf[i]], name);
        if (!made)
            continue;
        index[i] = *made;
        const QString shown = FromCp1251(name);
        nodes[i] = tree_.AddChild(nodes[parentOf[i]], shown);
        // Inserted at the section's catalogue index, so that a row of the list still stands for
        // the section of the same number.
        if (sectionList)
            sectionList->insertItem(*made, shown);
    }
    for (size_t i = 0; i < imported.sections.size(); ++i) {
        if (index[i] >= 0 && !imported.sections[i].questions.empty())
            catalogue_.AppendQuestions(index[i], std::move(imported.sections[i].questions));
    }
    // What came in shows at once: the chosen node and every new one with children open.
    for (TTreeNode* node : nodes) {
        if (node && node->childCount() > 0)
            node->setExpanded(true);
    }
    return true;
}

void TableFiles::ExportClick()
{
    if (!ExportAvailable())
        return;
    const QString path = Dialogs().SaveFileName(&window_, ExportFilter, TableSuffix);
    if (path.isEmpty())
        return;
    // A question comes back only where there is something to confirm. No is the default, so
    // pressing Enter by reflex replaces nothing.
    if (const QString question = ReplaceFileQuestion(path); !question.isEmpty()
        && Dialogs().MessageBox(question, ExportCaption, QMessageBox::Question,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    if (!ExportAvailable())
        return; // the list changed while the dialogs were up
    // The rows the list shows, through the one row -> question mapping.
    const int32_t section = view_.CurrentSection();
    // During a search there may be no current section and the index may be -1, so it is used only
    // outside that mode.
    const size_t rows = state_.SearchMode
        ? state_.SearchHits.size()
        : catalogue_.Themes()[static_cast<size_t>(section)].Tests.size();
    // Pointers into the catalogue and not copies, so the catalogue must not change until the file
    // is written.
    std::vector<const TTest*> questions;
    questions.reserve(rows);
    for (size_t row = 0; row < rows; ++row) {
        if (const std::optional<Position> at = view_.QuestionOfRow(static_cast<int>(row))) {
            questions.push_back(&catalogue_.Themes()[static_cast<size_t>(at->Section)]
                                     .Tests[static_cast<size_t>(at->Question)]);
        }
    }
    const QString suffix = QFileInfo(path).suffix();
    QString error;
    if (IsKvtmlName(suffix)) {
        // The title stored in a KVTML file: a fixed text for search results, otherwise the name of
        // the section.
        const std::string title = state_.SearchMode
            ? ToCp1251(QStringLiteral("Результаты поиска"))
            : catalogue_.Themes()[static_cast<size_t>(section)].Name;
        if (!WriteKvtmlFile(path, questions, title, &error))
            throw Error(error.toStdString());
        return;
    }
    if (!WriteFileAtomically(path, WriteQuestionTable(questions, suffix), &error))
        throw Error(error.toStdString());
}

} // namespace memoral
