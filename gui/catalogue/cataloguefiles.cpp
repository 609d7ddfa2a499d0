// When the catalogue is read and written: the working file at start-up, and the file
// commands "Открыть", "Сохранить" and "Добавить".
#include "gui/catalogue/cataloguefiles.h"

#include "core/bank/questionfile.h"
#include "core/bank/workingfile.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/widgets/dialogs.h"

#include <QFileInfo>
#include <utility>

namespace memoral {

namespace {

const QString OpenFilter = QStringLiteral("Файлы опросов (XML) (*.xml)");
const QString SaveFilter = QStringLiteral("Файл опросов (XML) (*.xml)");
const QString XmlSuffix = QStringLiteral("xml");

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

CatalogueFiles::CatalogueFiles(
    QWidget& window, Catalogue& catalogue, WorkingFileSaver& workingFile, CatalogueView& view)
    : window_(window)
    , catalogue_(catalogue)
    , workingFile_(workingFile)
    , view_(view)
{
}

void CatalogueFiles::LoadWorkingFile()
{
    if (memoral::LoadWorkingFile(catalogue_))
        view_.RebuildExpanded();
}

void CatalogueFiles::N2Click()
{
    const QString path = Dialogs().OpenFileName(&window_, OpenFilter, XmlSuffix);
    if (!IsFile(path))
        return;
    if (!catalogue_.IsEmptyCatalogue()
        && Dialogs().MessageBox(
               QStringLiteral("При загрузке все несохраненые данные будут потеряны.\r"
                              "Продолжить?"),
               QString(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes)
            != QMessageBox::Yes)
        return;
    // The file is read first: a file that cannot be read leaves the catalogue as it was.
    Sections loaded;
    LoadBankFile(path, loaded);
    catalogue_.AdoptLoadBuffer(std::move(loaded));
    emit CatalogueReplaced();
    view_.RebuildExpanded();
    view_.RefreshQuestionList(0);
    workingFile_.Edited(CatalogueEdit::Opened);
}

void CatalogueFiles::N3Click()
{
    const QString path = Dialogs().SaveFileName(&window_, SaveFilter, XmlSuffix);
    if (path.isEmpty())
        return;
    SaveBank(catalogue_.Themes(), path);
}

void CatalogueFiles::N30Click()
{
    const QString path = Dialogs().OpenFileName(&window_, OpenFilter, XmlSuffix);
    if (!IsFile(path))
        return;
    Sections loaded;
    LoadBankFile(path, loaded);
    if (!catalogue_.MergeLoadBuffer(std::move(loaded)))
        return;
    emit CatalogueReplaced();
    view_.RebuildExpanded();
    view_.RefreshQuestionList(0);
    workingFile_.Edited(CatalogueEdit::Merged);
}

} // namespace memoral
