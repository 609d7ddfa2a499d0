// When the catalogue is read and written: the working file at start-up, and the file
// commands "Открыть", "Сохранить" and "Добавить".
#include "gui/catalogue/persistence.h"

#include "gui/catalogue/tform1.h"
#include "core/bank/questionfile.h"
#include "gui/widgets/dialogs.h"
#include "core/system/error.h"
#include "core/system/programfolder.h"
#include "gui/widgets/sectiontree.h"

#include <QFile>
#include <QFileInfo>

namespace memoral {

namespace {

const QString OpenFilter = QStringLiteral("Файлы опросов (XML) (*.xml)");
const QString SaveFilter = QStringLiteral("Файл опросов (XML) (*.xml)");
const QString XmlSuffix = QStringLiteral("xml");

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Moves an unreadable working file out of the way before anything can overwrite it;
// returns the name it now has, or an empty string when it could not be moved.
QString KeepUnreadableFile(const QString& path)
{
    const QString kept = path + QStringLiteral(".bad");
    QString name = kept;
    for (int n = 2; QFile::exists(name); ++n)
        name = kept + QString::number(n);
    return QFile::rename(path, name) ? name : QString();
}

void RebuildExpanded(TForm1& form)
{
    form.RebuildSectionTree();
    if (QTreeWidgetItem* root = form.TreeView1->Node(0))
        root->setExpanded(true);
}

// The catalogue becomes what was just read; a file without sections gives the root section.
// The tree and the editor's section list are rebuilt from it.
void AdoptLoaded(TForm1& form)
{
    form.Bank.AdoptLoadBuffer();
    if (form.Bank.SectionCount() == 0)
        form.Bank.Reset();
    RebuildExpanded(form);
}

} // namespace

QString WorkingFilePath()
{
    return ProgramFile(QStringLiteral("questions.qls"));
}

void LoadWorkingFile(TForm1& form)
{
    const QString path = WorkingFilePath();
    if (!QFileInfo::exists(path))
        return;
    try {
        form.Bank.LoadBuffer.clear();
        LoadBankFile(path, form.Bank.LoadBuffer);
    } catch (const Error& error) {
        // The catalogue stays the root section of the window's creation; the file the
        // user may still be able to mend is moved before anything can write over it.
        form.Bank.LoadBuffer.clear();
        const QString kept = KeepUnreadableFile(path);
        QString message = QString::fromUtf8(error.what());
        if (!kept.isEmpty())
            message += QStringLiteral("\n\nФайл сохранён под именем «%1».")
                           .arg(QFileInfo(kept).fileName());
        throw Error(message.toStdString());
    }
    AdoptLoaded(form);
}

void TForm1::N2Click()
{
    const QString path = Dialogs().OpenFileName(this, OpenFilter, XmlSuffix);
    if (!IsFile(path))
        return;
    if (!Bank.IsEmptyCatalogue()
        && Dialogs().MessageBox(
               QStringLiteral("При загрузке все несохраненые данные будут потеряны.\r"
                              "Продолжить?"),
               QString(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes)
            != QMessageBox::Yes)
        return;
    // The file is read first: a file that cannot be read leaves the catalogue as it was.
    Bank.LoadBuffer.clear();
    LoadBankFile(path, Bank.LoadBuffer);
    AdoptLoaded(*this);
    RefreshQuestionList(0, true);
}

void TForm1::N3Click()
{
    const QString path = Dialogs().SaveFileName(this, SaveFilter, XmlSuffix);
    if (path.isEmpty())
        return;
    SaveBank(Bank.Themes, path);
}

void TForm1::N30Click()
{
    const QString path = Dialogs().OpenFileName(this, OpenFilter, XmlSuffix);
    if (!IsFile(path))
        return;
    Bank.LoadBuffer.clear();
    LoadBankFile(path, Bank.LoadBuffer);
    if (Bank.LoadBuffer.empty())
        return;
    Bank.Themes.reserve(Bank.Themes.size() + Bank.LoadBuffer.size());
    for (const TTheme& loaded : Bank.LoadBuffer) {
        TTheme merged = loaded;
        merged.Root = 0;
        Bank.Themes.push_back(std::move(merged));
    }
    RebuildExpanded(*this);
    RefreshQuestionList(0, true);
}

} // namespace memoral
