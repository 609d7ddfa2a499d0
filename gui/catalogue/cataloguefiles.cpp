// When the catalogue is read and written: the working file at start-up, and the file
// commands "Открыть", "Сохранить", "Добавить" and the restore from a backup copy.
#include "gui/catalogue/cataloguefiles.h"

#include "core/bank/backups.h"
#include "core/bank/questionfile.h"
#include "core/bank/workingfile.h"
#include "core/system/error.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/restoredialog.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/progressdialog.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace memoral {

namespace {

const QString OpenFilter = QStringLiteral("Файлы опросов (XML) (*.xml)");
const QString SaveFilter = QStringLiteral("Файл опросов (XML) (*.xml)");
const QString XmlSuffix = QStringLiteral("xml");

const QString RestoreCaption = QStringLiteral("Восстановление из резервной копии");

// An empty path is what a cancelled file dialog leaves behind, and a folder or a file that is gone
// gives false as well, so the callers can treat all of these alike.
bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The question file read into loaded behind the progress dialog; false when cancelled.
bool ReadBankFile(QWidget& window, const QString& caption, const QString& path, Sections& loaded)
{
    // The lambda reads into the caller's own buffer, not the catalogue, so a cancel (false) or an
    // exception from the read needs no undoing.
    return RunWithProgress(&window, caption,
        QStringLiteral("Чтение файла «%1»…").arg(QFileInfo(path).fileName()),
        [&] { LoadBankFile(path, loaded); });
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
    // The qualified name is required: inside this class the plain one finds the member, which
    // takes no argument. On false the tree is left alone.
    if (memoral::LoadWorkingFile(catalogue_))
        view_.RebuildExpanded();
}

void CatalogueFiles::N2Click()
{
    const QString path = Dialogs().OpenFileName(&window_, OpenFilter, XmlSuffix);
    if (!IsFile(path))
        return;
    // The question is put only when there is something to lose. The file is chosen before it, so a
    // cancelled dialog never leads to a question.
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
    if (!ReadBankFile(window_, QStringLiteral("Открыть"), path, loaded))
        return;
    // The catalogue changes first because the signal's receivers and both view calls work from its
    // new contents. The tree is rebuilt before section 0, the root, is listed, and the working
    // file is told last.
    catalogue_.AdoptLoadBuffer(std::move(loaded));
    emit CatalogueReplaced();
    view_.RebuildExpanded();
    view_.RefreshQuestionList(0);
    workingFile_.Edited(CatalogueEdit::Opened);
}

void CatalogueFiles::N3Click()
{
    const QString path = Dialogs().SaveFileName(&window_, SaveFilter, XmlSuffix);
    // Only a cancel is filtered out here: the target need not exist yet, so IsFile would be the
    // wrong test. workingFile_ is not told, as saving elsewhere changes nothing in the catalogue.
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
    // No question comes before this read, unlike in N2Click, since merging keeps the sections
    // already there.
    if (!ReadBankFile(window_, QStringLiteral("Добавить"), path, loaded))
        return;
    // False means that nothing was merged, as with a file without sections. Returning here spares
    // the receivers a rebuild, keeps the shown list and leaves the working file untouched.
    if (!catalogue_.MergeLoadBuffer(std::move(loaded)))
        return;
    emit CatalogueReplaced();
    view_.RebuildExpanded();
    view_.RefreshQuestionList(0);
    workingFile_.Edited(CatalogueEdit::Merged);
}

void CatalogueFiles::RestoreClick()
{
    const QString working = WorkingFilePath();
    std::vector<BackupCopy> copies = ListBackups(working);
    if (copies.empty()) {
        Dialogs().MessageBox(QStringLiteral("Резервных копий каталога пока нет: первая "
                                            "появится при первом сохранении каталога за день."),
            RestoreCaption, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    RestoreDialog dialog(&window_, std::move(copies));
    // An accepted dialog may still hold no choice, so Chosen() is tested before it is dereferenced
    // below.
    if (Dialogs().ShowModal(dialog) != QDialog::Accepted || !dialog.Chosen())
        return;
    const BackupCopy chosen = *dialog.Chosen();
    // No is the default button here, while N2Click defaults to Yes. The three values go through
    // one arg() call, which fills the places in a single pass, so a percent sign inside a value is
    // not taken for a place.
    if (Dialogs().MessageBox(
            QStringLiteral("Каталог будет заменён копией от %1 (разделов: %2, вопросов: %3).\r"
                           "Текущий каталог будет сохранён в папке «backups».\r"
                           "Продолжить?")
                .arg(RestoreDialog::WhenText(chosen), RestoreDialog::CountText(chosen.sections),
                    RestoreDialog::CountText(chosen.questions)),
            RestoreCaption, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The copy is read whole first, then the catalogue kept; only then is anything replaced.
    // A copy gone meanwhile would read as no catalogue at all.
    if (!IsFile(chosen.path))
        throw Error(QStringLiteral("Каталог не восстановлен: копии %1 больше нет.")
                        .arg(QStringLiteral("«%1»").arg(QDir::toNativeSeparators(chosen.path)))
                        .toStdString());
    Sections loaded;
    if (!ReadBankFile(window_, RestoreCaption, chosen.path, loaded))
        return;
    QString error;
    // An empty result means the current catalogue was not kept, and error carries the reason into
    // the message. The throw comes before AdoptLoadBuffer, so the catalogue is still the old one.
    if (SaveBeforeRestore(catalogue_.Themes(), working, workingFile_.Now(), &error).isEmpty())
        throw Error(QStringLiteral("Каталог не восстановлен: не удалось сохранить текущий "
                                   "каталог в папке «backups». %1")
                        .arg(error)
                        .toStdString());
    // From here on the steps and their order are those of N2Click, and the edit is reported as
    // Opened too.
    catalogue_.AdoptLoadBuffer(std::move(loaded));
    emit CatalogueReplaced();
    view_.RebuildExpanded();
    view_.RefreshQuestionList(0);
    workingFile_.Edited(CatalogueEdit::Opened);
}

} // namespace memoral
