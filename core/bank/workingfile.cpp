// The rules of the working file: where it is, when it is written, and how a start-up read
// that fails keeps the user's file.
#include "core/bank/workingfile.h"

#include "core/bank/questionfile.h"
#include "core/system/error.h"
#include "core/system/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <new>
#include <utility>

namespace memoral {

QString WorkingFilePath()
{
    return ProgramFile(QStringLiteral("questions.qls"));
}

QString SpareCopyPath()
{
    return ProgramFile(QStringLiteral("questions.saq"));
}

// Only a reference to the catalogue is kept, so the catalogue must outlive the saver, and each
// save writes what it holds at that moment.
WorkingFileSaver::WorkingFileSaver(const Catalogue& catalogue)
    : catalogue_(catalogue)
    , clock_([] { return QDateTime::currentDateTime(); })
{
}

bool WorkingFileSaver::WrittenAtOnce(CatalogueEdit edit)
{
    // With no default label, a compiler that checks enum switches can point out an edit missing
    // here; a value matching no case would still be written at once.
    switch (edit) {
    case CatalogueEdit::QuestionTicked:
    case CatalogueEdit::QuestionMoved:
    case CatalogueEdit::SectionMoved:
    case CatalogueEdit::HitScoreReset:
        return false;
    case CatalogueEdit::Opened:
    case CatalogueEdit::Merged:
    case CatalogueEdit::Imported:
    case CatalogueEdit::SectionAdded:
    case CatalogueEdit::SectionRenamed:
    case CatalogueEdit::SectionDeleted:
    case CatalogueEdit::SectionScoresReset:
    case CatalogueEdit::ChecksToggled:
    case CatalogueEdit::QuestionDeleted:
    case CatalogueEdit::QuestionCopied:
    case CatalogueEdit::QuestionScoreReset:
    case CatalogueEdit::EditorCommitted:
    case CatalogueEdit::QuestionAnswered:
        break;
    }
    return true;
}

void WorkingFileSaver::Edited(CatalogueEdit edit)
{
    if (WrittenAtOnce(edit))
        Save();
}

void WorkingFileSaver::Save()
{
    const QString path = WorkingFilePath();
    // The backup object is kept from one save to the next and rebuilt only when the path has
    // changed.
    if (!backups_ || backups_->WorkingFile() != path)
        backups_.emplace(path);
    // This has to come before SaveBank, while the file still holds its old contents.
    const QString notice = backups_->BeforeSave(clock_());
    const auto tell = [&] {
        if (!notice.isEmpty() && notice_)
            notice_(notice);
    };
    try {
        SaveBank(catalogue_.Themes(), path);
    } catch (...) {
        // The notice about the copy is given on this path too, so a failed write does not swallow
        // it; the write's own error then goes on to the caller.
        tell();
        throw;
    }
    tell();
}

QString KeepUnreadableFile(const QString& path)
{
    const QString kept = path + QStringLiteral(".bad");
    QString name = kept;
    // With "x.bad" and "x.bad2" taken, the loop ends at "x.bad3". A dangling link counts as taken,
    // though exists() follows it and answers false.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = kept + QString::number(n);
    // QFile::rename does not overwrite, so a name taken since the loop makes it fail and gives the
    // empty string.
    return QFile::rename(path, name) ? name : QString();
}

bool LoadWorkingFile(Catalogue& catalogue, const BankFileReader& read)
{
    const QString path = WorkingFilePath();
    const QFileInfo info(path);
    // A dangling or looping symbolic link is still something in the file's place.
    if (!info.exists() && !info.isSymLink())
        return false;
    QString reason;
    // The read fills this buffer, and the catalogue is touched only once the read has returned
    // without throwing.
    Sections loadBuffer;
    try {
        // A folder or a broken link throws into the handlers below, and so is renamed like an
        // unreadable file.
        if (!info.isFile())
            throw Error("«questions.qls» не является обычным файлом.");
        read(path, loadBuffer);
        catalogue.AdoptLoadBuffer(std::move(loadBuffer));
        return true;
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise show the library's
        // own text.
        reason = QStringLiteral("Недостаточно памяти, чтобы прочитать файл.");
    } catch (const std::exception& error) {
        reason = QString::fromUtf8(error.what());
    } catch (...) {
        reason = QStringLiteral("Неизвестная ошибка.");
    }
    // Whatever stopped the read, the catalogue stays the root section and the user's file
    // is moved before anything can write over it.
    Sections().swap(loadBuffer);
    const QString kept = KeepUnreadableFile(path);
    QString message = reason;
    if (!kept.isEmpty())
        message
            += QStringLiteral("\n\nФайл сохранён под именем «%1».").arg(QFileInfo(kept).fileName());
    else
        message += QStringLiteral("\n\nФайл «questions.qls» не удалось переименовать: "
                                  "перенесите его в другое место, иначе при выходе "
                                  "он будет перезаписан.");
    // Thrown even when the rename worked: false is kept for a start with no file.
    throw Error(message.toStdString());
}

} // namespace memoral
