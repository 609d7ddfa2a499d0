#include "app/program.h"

#include "app/singleinstance.h"
#include "app/startupload.h"
#include "core/history/historystore.h"
#include "core/history/statistics.h"
#include "core/settings/savesettings.h"
#include "core/system/programfolder.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform6.h"
#include "gui/editor/tform8.h"
#include "gui/minor/tf5.h"
#include "gui/minor/tf5cs.h"
#include "gui/minor/tform7.h"
#include "gui/print/tform9.h"
#include "gui/quiz/tform3.h"
#include "gui/settings/tform4.h"
#include "gui/stats/statisticswindow.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/windowrules.h"

#include <QApplication>

namespace memoral {

template<class Window, class... Needs> Window* Program::Create(Needs&&... needs)
{
    auto window = std::make_unique<Window>(std::forward<Needs>(needs)...);
    Window* raw = window.get();
    order_.push_back(raw);
    windows_.push_back(std::move(window));
    return raw;
}

Program::Program(QStringList arguments)
    : Arguments(std::move(arguments))
{
    // Enter on a focused button, a minimised modal window brought back: for every window.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        InstallWindowRules(*application);
    // A failed background save is told on the user-interface thread, as every error is.
    QObject::connect(&saves_, &TThrSave::Failed, &saves_, [](const std::exception_ptr& error) {
        Guarded([&error] { std::rethrow_exception(error); });
    });

    // The history sits beside the catalogue; a damaged one is moved aside here and told
    // once the windows are up.
    history_ = std::make_unique<HistoryStore>(ProgramFolder());

    F5CS = Create<TF5CS>();
    Form1 = Create<TForm1>(settings_);
    TForm1* catalogue = Form1;
    Form1->AttachHistory(*history_);
    Form1->AttachStatistics([this] { OpenStatistics(); });
    Form1->AttachExit([this] { return Ended() || Exit(); });
    const QuizHold holdQuiz = [catalogue] { return catalogue->HoldQuizTick(); };
    Form2 = Create<TForm2>(*Form1, holdQuiz);
    Form1->AttachEditor(*Form2);
    Form3 = Create<TForm3>([catalogue] { return catalogue->QuizTimerActive(); });
    Form1->AttachQuizWindow(*Form3);
    Form4 = Create<TForm4>(*Form1, settings_);
    Form1->AttachSettingsDialog(*Form4);
    Form4->AttachSave([this] { StartSnapshotSave(); });
    // The loader runs as part of the settings dialog's creation, before the later windows
    // exist; an error while loading is shown and the creation goes on.
    Guarded([this] { StartupLoad(*Form1, *Form4, settings_, Arguments); });
    Form6 = Create<TForm6>(*Form1);
    Form1->AttachViewer(*Form6);
    Form8 = Create<TForm8>(*Form2, *Form6, holdQuiz);
    Form2->AttachPasswordDialog(*Form8);
    Form6->AttachPasswordDialog(*Form8);
    Form3->AttachPasswordDialog(*Form8);
    Form7 = Create<TForm7>(*Form1);
    Form1->AttachAboutBox(*Form7);
    Form9 = Create<TForm9>();
    Form9->Attach(
        *Form1, Form1->QuestionList(), [this] { return Form1->QuestionListName(); },
        [this](const QString& line) { F5->DevLog(line); });
    Form1->AttachPrintWindow(Form9);
    F5 = Create<TF5>();
    Form1->AttachDeveloperWindow(*F5);
    // While the catalogue window is hidden in the tray the program has no taskbar entry:
    // the other windows are transient for the catalogue window, so none shows one of its
    // own. (Each is destroyed before the catalogue window, in reverse order.)
    for (QWidget* window :
        std::initializer_list<QWidget*> { Form2, Form4, Form6, Form8, Form7, Form9, F5 })
        window->setParent(Form1, window->windowFlags());
    if (const QString notice = history_->TakeNotice(); !notice.isEmpty())
        ShowError(notice);
}

Program::~Program()
{
    // No save started from the settings dialog outlives the program's folder.
    saves_.WaitForAll();
    statistics_.reset();
    while (!windows_.empty())
        windows_.pop_back();
}

SettingsFile Program::CaptureSettings() const
{
    const QuizSettings kept = Form4 ? Form4->SettingsToKeep() : settings_;
    SettingsFile file;
    file.Record = kept.Record;
    file.WatchList = kept.WatchList;
    Form1->CaptureSizes(file);
    return file;
}

void Program::SaveSettings()
{
    Guarded([this] { WriteSettings(CaptureSettings()); });
    const LearningSettings learning = Form4 ? Form4->SettingsToKeep().Learning : settings_.Learning;
    Guarded([&learning] { WriteLearningSettings(learning); });
}

void Program::StartSnapshotSave()
{
    const LearningSettings learning = Form4 ? Form4->SettingsToKeep().Learning : settings_.Learning;
    saves_.Start(CaptureSettings(), Form1->Catalogue().Themes(), learning);
}

void Program::OpenStatistics()
{
    if (!statistics_) {
        statistics_ = std::make_unique<StatisticsWindow>(
            *history_, [this] { return StatsCatalogueOf(Form1->Catalogue().Themes()); },
            SystemClock());
        // Transient for the catalogue window, as the other windows are: no taskbar entry
        // of its own while the catalogue window is in the tray.
        statistics_->setParent(Form1, statistics_->windowFlags());
        QObject::connect(statistics_.get(), &StatisticsWindow::QuestionChosen, statistics_.get(),
            [this](const std::string& question, const std::string& answer) {
                ShowInViewer(question, answer);
            });
    }
    if (statistics_->isVisible())
        statistics_->Refresh();
    statistics_->setWindowState(statistics_->windowState() & ~Qt::WindowMinimized);
    statistics_->show();
    statistics_->raise();
    statistics_->activateWindow();
}

void Program::ShowInViewer(const std::string& question, const std::string& answer)
{
    TTest shown { question, answer, 0, false };
    [&] {
        for (const TTheme& section : Form1->Catalogue().Themes()) {
            for (const TTest& test : section.Tests) {
                if (test.Que == question && test.Ans == answer) {
                    shown = test;
                    return;
                }
            }
        }
    }();
    Form6->Fill(shown);
    Form6->ShowViewer();
}

bool Program::SaveAtExit()
{
    Form1->StopQuiz();
    try {
        Form1->SaveWorkingFile();
    } catch (const std::exception& error) {
        // The window stays so that the catalogue in memory is not lost with it.
        ShowError(QString::fromUtf8(error.what())
            + QStringLiteral("\n\nКаталог не сохранён, поэтому окно не закрыто. Освободите "
                             "место на диске или исправьте доступ к файлу и закройте окно "
                             "снова, либо сохраните каталог в другой файл командой "
                             "«Файл» › «Сохранить»."));
        return false;
    }
    // A save started from the settings dialog may still be writing the settings file.
    saves_.WaitForAll();
    // A failed write of the settings is told and does not stop the exit.
    SaveSettings();
    return true;
}

bool Program::Exit()
{
    if (!SaveAtExit() || !F5CS->close())
        return false;
    // Everything is saved and the run ends: the catalogue is not freed question by
    // question, which at a million questions would hold the end up for most of a second.
    // The rest of the end (the windows, the lock, the socket) runs as ever.
    Form1->LeaveCatalogueToTheEnd();
    return true;
}

bool Program::Shutdown()
{
    if (Ended())
        return true;
    return Exit();
}

bool Program::Ended() const
{
    return F5CS && F5CS->Closed();
}

void Program::ListenToLaterCopies(SingleInstance& guard)
{
    QObject::connect(&guard, &SingleInstance::ActivationRequested, Form1,
        [window = Form1] { window->ComeForward(); });
}

} // namespace memoral
