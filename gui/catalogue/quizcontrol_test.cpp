// The quiz's run through the whole program: start and stop, the tick in its order, the
// periods, the diagnostic message, the tray transitions and the word "start".
#include "gui/catalogue/quizcontrol.h"

#include "core/bank/questionfile.h"
#include "core/settings/designsettings.h"
#include "core/settings/settingsfile.h"
#include "core/settings/timeofday.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/cataloguefiles.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/tform1.h"
#include "gui/catalogue/tray.h"
#include "gui/quiz/tform3.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/timepicker.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/settingsdialog.h"
#include "tests/support/typing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

namespace memoral::test {
namespace {

// Drives a quiz inside a whole program, tick by tick, with the question window's modal run
// replaced by a callback. A typical test calls StartOn, gives onShowing the user's part, starts
// the quiz through a menu item, then stops Timer1 and calls Timer1Timer itself, so no period has
// to pass. That call comes back after the showing has ended, and showings and shownQuestions then
// tell what was asked. StartOn has to come first, because the pointers are null until it has run.
class Quiz : public ProgramFixture
{
protected:
    // A program started on the catalogue, with every showing answered by answer (empty:
    // the window is closed by its close button).
    void StartOn(Sections sections, const QStringList& arguments = {})
    {
        // The parts looked up below exist only once the program does. A quiz launched by the
        // argument "start" is already running when this returns, before onModal is set.
        ProgramFixture::StartOn(sections, arguments);
        window = program->Form1;
        form = &Inside(*window);
        // Borrowed: the form's smart pointer keeps the ownership, so quiz is valid only as long as
        // the form's parts are.
        quiz = form->quizControl.get();
        // Runs inside Timer1Timer, between ShowingStarted and ShowingEnded. The parameter hides
        // the member of the same name: in here window is the question window, not the catalogue's.
        dialogs.onModal = [this](QWidget& window) {
            ++showings;
            // The cast is unchecked, so the question window must be the only one to come through
            // this hook.
            auto& asked = static_cast<TForm3&>(window);
            // Noted before onShowing runs, so the entry is the question as the window opened with
            // it, in CP1251 bytes.
            shownQuestions.push_back(asked.showing.ShownQuestion);
            window.show();
            if (onShowing)
                onShowing(asked);
            window.hide();
            return 0;
        };
    }

    // Types into the answer box as a user does, then lets the close second pass.
    static void Answer(TForm3& window, const QString& text)
    {
        TypeText(window.Memo1, text);
        // This is the question window's own Timer1, not the quiz's tick. Its handler is called
        // directly to spare the wait; when the timer is off there is no close to hurry.
        if (window.Timer1->isActive())
            window.Timer1Timer();
    }

    // The questions sit in the second section, so tests find them at index 1. All three are
    // checked and start with score 0, which gives each test a known order: Франция, Италия,
    // Испания.
    static Sections ThreeChecked()
    {
        return { Section("Все", 0),
            Section("Столицы", 0,
                { Question("Франция", "Париж"), Question("Италия", "Рим"),
                    Question("Испания", "Мадрид") }) };
    }

    // The catalogue window; null until StartOn.
    TForm1* window = nullptr;
    TForm1Parts* form = nullptr;
    QuizControl* quiz = nullptr;
    // Goes up once for each question window opened, so a tick that was held back or postponed
    // leaves it unchanged.
    int showings = 0;
    std::vector<std::string> shownQuestions;
    // Plays the user while a question is up. The quiz counts as showing during the call, so start,
    // stop and snooze do nothing then but re-centre the question at most.
    std::function<void(TForm3&)> onShowing;
};

// Questions are kept as CP1251 bytes while the literals here are UTF-8, so an expected text must
// be converted before it is compared.
std::string Cp(const char* utf8)
{
    return Utf8ToCp1251(utf8);
}

TEST_F(Quiz, StartWithoutACheckedQuestionShowsTheMessageAndStaysStopped)
{
    StartOn({ Section("Все", 0, { Question("q", "a", 0, false) }) });
    // Queued ahead because the message box opens, and wants its answer, inside the trigger call
    // below.
    dialogs.answers = { QMessageBox::Ok };
    form->N14->trigger();
    EXPECT_FALSE(form->quizControl->Running());
    EXPECT_FALSE(form->Timer1->isActive());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Список вопросов пуст, либо не отмечен ни один вопрос"));
    // A refused start returns before SetCaptions, so the captions and image 7 are still those from
    // before the click.
    EXPECT_EQ(form->N14->text(), QStringLiteral("Старт"));
    EXPECT_EQ(form->N14->ImageIndex(), 7);
    EXPECT_EQ(form->N29->text(), QStringLiteral("Старт"));
}

TEST_F(Quiz, StartSetsTheFirstPeriodAndShowsNothingUntilTheFirstTick)
{
    StartOn(ThreeChecked());
    form->N14->trigger();
    EXPECT_TRUE(form->quizControl->Running());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 300000); // the default 0:05:00
    EXPECT_EQ(form->N14->text(), QStringLiteral("Стоп"));
    EXPECT_EQ(form->N14->ImageIndex(), 8);
    EXPECT_EQ(form->N29->text(), QStringLiteral("Стоп"));
    EXPECT_EQ(form->N29->ImageIndex(), 8);
    EXPECT_EQ(showings, 0);

    form->N14->trigger();
    EXPECT_FALSE(form->quizControl->Running());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->N14->text(), QStringLiteral("Старт"));
    EXPECT_EQ(form->N29->ImageIndex(), 7);
}

// A coarse timer may fire 5 % early or late: a five-minute period must not become 4:45.
TEST_F(Quiz, ThePeriodsAreTimedPrecisely)
{
    StartOn(ThreeChecked());
    form->N14->trigger();
    ASSERT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->timerType(), Qt::PreciseTimer);
}

TEST_F(Quiz, ATickAsksInListOrderAndTheAnsweredScoreReachesTheFile)
{
    StartOn(ThreeChecked());
    onShowing = [](TForm3& window) { Answer(window, FromCp1251(window.showing.ExpectedAnswer)); };
    form->N14->trigger();
    // Four ticks over three questions: the fourth comes round to Франция again, which is why its
    // score ends at 2 and the others at 1.
    for (int tick = 0; tick < 4; ++tick) {
        // With the timer stopped here, finding it active afterwards proves that the tick itself
        // started the next period.
        form->Timer1->stop();
        quiz->Timer1Timer();
        // The next period starts after the window closed.
        EXPECT_TRUE(form->Timer1->isActive());
        EXPECT_EQ(form->Timer1->interval(), 300000);
    }
    EXPECT_EQ(shownQuestions,
        (std::vector<std::string> { Cp("Франция"), Cp("Италия"), Cp("Испания"), Cp("Франция") }));
    Sections saved;
    // The file is read while the program still runs, so the scores must have been written as the
    // answers came and not at exit.
    LoadBankFile(FilePath(QStringLiteral("questions.qls")), saved);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].Tests[0].Sco, 2);
    EXPECT_EQ(saved[1].Tests[1].Sco, 1);
    EXPECT_EQ(saved[1].Tests[2].Sco, 1);
}

TEST_F(Quiz, AWatchedProgramPostponesTheQuestionUntilNoneRuns)
{
    StartOn(ThreeChecked());
    // This test program itself is running; the dialog adds ".exe" to its entries.
    const QString self = QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1);
    program->Form4->ListBox1->addItem(self + QStringLiteral(".exe"));
    form->N14->trigger();

    form->Timer1->stop();
    quiz->Timer1Timer();
    EXPECT_EQ(showings, 0);
    EXPECT_EQ(form->Timer1->interval(), 180000); // the default 0:03:00
    EXPECT_TRUE(form->Timer1->isActive());

    delete program->Form4->ListBox1->takeItem(0);
    form->Timer1->stop();
    quiz->Timer1Timer();
    EXPECT_EQ(showings, 1);
    EXPECT_EQ(shownQuestions.front(), Cp("Франция"));
    EXPECT_EQ(form->Timer1->interval(), 300000);
}

// A period changed while the quiz waits takes effect at once: the time already waited
// counts, so 0:01:00 changed to 0:00:05 after 3 s leaves 2 s, and once more than the new
// period has passed the question comes at once. The change is made in the dialog with the
// keyboard and "ОК".
TEST_F(Quiz, AChangedPeriodTakesEffectAtOnceCountingTheTimeWaited)
{
    StartOn(ThreeChecked());
    int64_t steady = 0;
    quiz->SetSteadyClock([&steady] { return steady; });
    program->Form4->DateTimePicker1->SetDateTime(TimeValue(0, 1, 0));
    form->N14->trigger();
    EXPECT_EQ(form->Timer1->interval(), 60000);
    steady = 3000;
    const auto typePeriod = [this](const char* period) {
        ASSERT_TRUE(WhileSettingsOpen(*program, dialogs, [this, period](TForm4& dialog) {
            PressKey(dialog.DateTimePicker1, Qt::Key_A, Qt::ControlModifier);
            TypeText(dialog.DateTimePicker1, QString::fromUtf8(period));
            ASSERT_TRUE(PressButton(*dialog.BitBtn1));
        }));
    };
    typePeriod("0:00:05");
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 2000);
    EXPECT_EQ(showings, 0);

    // Longer again: the wait still counts from when it began.
    steady = 4000;
    typePeriod("0:00:30");
    EXPECT_EQ(form->Timer1->interval(), 26000);

    // Enter ends the editing: with the new period over already, the question comes at once,
    // over the dialog.
    steady = 40000;
    ASSERT_TRUE(WhileSettingsOpen(*program, dialogs, [this](TForm4& dialog) {
        PressKey(dialog.DateTimePicker1, Qt::Key_A, Qt::ControlModifier);
        TypeText(dialog.DateTimePicker1, QStringLiteral("0:00:07"));
        PressKey(dialog.DateTimePicker1, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([this] { return showings == 1; }, EventWaitMs));
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_TRUE(PressButton(*dialog.BitBtn1));
    }));
    // The next period is the new one, from the window's close.
    EXPECT_EQ(form->Timer1->interval(), 7000);
    EXPECT_EQ(TimeOfDaySeconds(program->SettingsInForce().Record.Period), 7);
}

// A change that leaves the period as it was leaves the wait alone; a new random period is
// drawn within new bounds, less the time waited.
TEST_F(Quiz, OnlyAChangeOfThePeriodRetimesTheWait)
{
    StartOn(ThreeChecked());
    int64_t steady = 0;
    quiz->SetSteadyClock([&steady] { return steady; });
    quiz->SetChance([](int32_t n) { return n - 1; }); // the longest period every time
    form->N14->trigger();
    steady = 10000;
    TForm4& dialog = *program->Form4;
    dialog.CheckBox1->setChecked(false);
    dialog.CheckBox3->setChecked(true);
    dialog.DateTimePicker2->SetDateTime(TimeValue(0, 0, 30)); // the random period's, unused
    EXPECT_EQ(form->Timer1->interval(), 300000);
    dialog.RadioButton2->setChecked(true);
    dialog.DateTimePicker3->SetDateTime(TimeValue(0, 2, 0));
    EXPECT_EQ(form->Timer1->interval(), 120000 - 10000);
}

// The check for a watched program takes a changed "Проверять через" at once too.
TEST_F(Quiz, AChangedCheckIntervalTakesEffectAtOnce)
{
    StartOn(ThreeChecked());
    int64_t steady = 0;
    quiz->SetSteadyClock([&steady] { return steady; });
    const QString self = QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1);
    program->Form4->ListBox1->addItem(self + QStringLiteral(".exe"));
    form->N14->trigger();
    form->Timer1->stop();
    quiz->Timer1Timer();
    EXPECT_EQ(form->Timer1->interval(), 180000);
    steady = 70000;
    program->Form4->DateTimePicker4->SetDateTime(TimeValue(0, 1, 30));
    EXPECT_EQ(form->Timer1->interval(), 20000);
}

// One pair of bounds for the random period and the extremes expected from it, all in seconds.
struct RandomPeriodCase
{
    const char* name;
    int minSeconds;
    int maxSeconds;
    // The expected extremes include the one second that is added to the minimum, so lowest is
    // never equal to minSeconds.
    int lowest;
    int highest;
};

class RandomPeriod : public Quiz, public ::testing::WithParamInterface<RandomPeriodCase>
{
};

TEST_P(RandomPeriod, LiesWithinItsBounds)
{
    const RandomPeriodCase& c = GetParam();
    StartOn(ThreeChecked());
    TForm4& settings = *program->Form4;
    // Switches from the fixed period to the random one, so the two pickers below take effect.
    settings.RadioButton2->setChecked(true);
    settings.DateTimePicker2->SetDateTime(TimeValue(0, 0, c.minSeconds));
    settings.DateTimePicker3->SetDateTime(TimeValue(0, 0, c.maxSeconds));
    // The draws go to both ends of their range, and to its middle.
    int draw = 0;
    // The argument n is the number of outcomes, so n - 1 is the largest draw. With nothing to
    // choose from the answer is 0, as n - 1 would be negative.
    quiz->SetChance([&draw](int32_t n) {
        const int32_t picks[] = { 0, n - 1, n / 2 };
        return n > 0 ? picks[draw++ % 3] : 0;
    });
    onShowing = [](TForm3&) {};
    // Starts far above the largest interval expected here, 540000 ms, so the first reading always
    // replaces it.
    int lowest = 1 << 30;
    int highest = 0;
    form->N14->trigger();
    // The interval is read before each tick: the first reading is the one set by the start, the
    // other five come from the ticks before. That gives six readings, enough to take in both ends
    // of the range.
    for (int tick = 0; tick < 6; ++tick) {
        const int interval = form->Timer1->interval();
        lowest = std::min(lowest, interval);
        highest = std::max(highest, interval);
        form->Timer1->stop();
        quiz->Timer1Timer();
    }
    EXPECT_EQ(lowest, c.lowest * 1000);
    EXPECT_EQ(highest, c.highest * 1000);
}

// The expected values fit the minimum plus one second plus a draw below the distance between the
// bounds. For 60 and 300 the distance is 240, so 61 + 0 to 61 + 239 gives 61 to 300. For 60 and 61
// the only draw is 0, giving 61. With the bounds reversed, 300 and 60, the distance is still 240
// and the result runs from 301 to 540, above both bounds.
INSTANTIATE_TEST_SUITE_P(Bounds, RandomPeriod,
    ::testing::Values(RandomPeriodCase { "OneToFiveMinutes", 60, 300, 61, 300 },
        RandomPeriodCase { "ExactlySixtyOneSeconds", 60, 61, 61, 61 },
        RandomPeriodCase { "MinimumLaterThanMaximum", 300, 60, 301, 540 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Quiz, TheDiagnosticMessageTellsTheIntervalTheTimerAndTheWatchedPrograms)
{
    StartOn(ThreeChecked());
    // Column 0 returns at once, before a message is built; only column 2 gets further.
    quiz->ListView1ColumnClick(0);
    EXPECT_TRUE(dialogs.messages.empty());
    dialogs.answers = { QMessageBox::Ok, QMessageBox::Ok };
    quiz->ListView1ColumnClick(2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The interval is minutes and seconds without padding: 0:5 is five seconds, held by the timer
    // before any start, and 5:0 below is five minutes. The idle time is unknown here, so the check
    // for typing does not put off the ticks of these tests.
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Интервал таймера: 0:5\rТаймер: отключен\rПрограмм из списка: нет"
                       "\rПолноэкранное окно: нет\rПростой клавиатуры и мыши: неизвестен"
                       "\rОпрос: остановлен"));

    form->N14->trigger();
    quiz->ListView1ColumnClick(2);
    EXPECT_EQ(dialogs.messages.back().text,
        QStringLiteral("Интервал таймера: 5:0\rТаймер: включен\rПрограмм из списка: нет"
                       "\rПолноэкранное окно: нет\rПростой клавиатуры и мыши: неизвестен"
                       "\rОпрос: идет"));
}

TEST_F(Quiz, AMouseClickOnTheScoreHeaderShowsTheMessageAndNoHeaderSorts)
{
    StartOn(ThreeChecked());
    // Chooses the section with the three questions, so that the list has rows whose order can be
    // compared.
    form->TreeView1->setCurrentItem(form->TreeView1->Node(1));
    QHeaderView* header = form->ListView1->header();
    ASSERT_TRUE(header->isVisible());
    const auto rows = [this] {
        QStringList shown;
        for (int row = 0; row < form->ListModel->rowCount(); ++row)
            shown.push_back(form->ListModel->index(row, 0).data().toString());
        return shown;
    };
    const QStringList before = rows();
    // Clicks the middle of a header section, found in the viewport's own coordinates.
    const auto click = [header](int column) {
        const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column),
            header->viewport()->height());
        // A section partly scrolled out of view could have its middle outside the viewport, and
        // the click would then miss it without a word.
        ASSERT_TRUE(header->viewport()->rect().contains(section)) << column;
        PointerMove(header->viewport(), section.center());
        PointerClick(header->viewport(), section.center());
    };
    for (const int column : { 0, 1 }) {
        click(column);
        EXPECT_TRUE(dialogs.messages.empty()) << column;
    }
    dialogs.answers = { QMessageBox::Ok };
    click(2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Интервал таймера: 0:5\rТаймер: отключен\rПрограмм из списка: нет"
                       "\rПолноэкранное окно: нет\rПростой клавиатуры и мыши: неизвестен"
                       "\rОпрос: остановлен"));
    EXPECT_EQ(dialogs.messages[0].buttons, QMessageBox::Ok);
    // The list keeps its order and shows no sort indicator.
    EXPECT_FALSE(header->isSortIndicatorShown());
    EXPECT_FALSE(form->ListView1->isSortingEnabled());
    EXPECT_EQ(rows(), before);
}

TEST_F(Quiz, ACatalogueReplacedMidQuizIsAskedFromItsOwnQuestions)
{
    StartOn(ThreeChecked());
    onShowing = [](TForm3&) {};
    form->N14->trigger();
    form->Timer1->stop();
    quiz->Timer1Timer(); // Франция
    form->Timer1->stop();
    quiz->Timer1Timer(); // Италия; the cursor now names the third position

    const QString other = FilePath(QStringLiteral("other.xml"));
    SaveBank(
        { Section("Все", 0, { Question("Один", "1"), Question("Два", "2", 0, false) }) }, other);
    // Both replies are queued before the menu item is triggered, as its dialogs open inside that
    // call: first the file name, then the Yes.
    dialogs.fileNames.push_back(other);
    dialogs.answers.push_back(QMessageBox::Yes);
    form->N2->trigger();
    // One section proves a replacement: a merge would have kept Столицы as well.
    ASSERT_EQ(form->Bank.SectionCount(), 1);

    for (int tick = 0; tick < 3; ++tick) {
        form->Timer1->stop();
        quiz->Timer1Timer();
    }
    // After the replacement only Один is checked, so a list of one entry comes round to it at
    // every tick. The old third position has no counterpart in the new catalogue.
    EXPECT_EQ(shownQuestions,
        (std::vector<std::string> {
            Cp("Франция"), Cp("Италия"), Cp("Один"), Cp("Один"), Cp("Один") }));
}

TEST_F(Quiz, SwitchingLowScoreFirstMidQuizNeverReadsOutsideTheLists)
{
    Sections sections = ThreeChecked();
    // Scores 5, 5 and 0 leave Испания as the only question with the lowest score.
    sections[1].Tests[0].Sco = 5;
    sections[1].Tests[1].Sco = 5;
    StartOn(sections); // the lowest score: Испания alone
    onShowing = [](TForm3&) {};
    form->N14->trigger();
    QCheckBox& lowScoreFirst = *program->Form4->CheckBox4;
    const auto tick = [&] {
        form->Timer1->stop();
        quiz->Timer1Timer();
    };
    tick();
    tick(); // in order over all three: the cursor is at 2
    lowScoreFirst.setChecked(true); // a list of one entry: rebuilt
    tick();
    EXPECT_EQ(shownQuestions.back(), Cp("Испания"));
    // The full list of three is back at the next tick, because each tick takes the mode from the
    // settings as they stand. Франция and Италия follow, the first two in list order.
    lowScoreFirst.setChecked(false);
    tick();
    tick();
    EXPECT_EQ(shownQuestions,
        (std::vector<std::string> {
            Cp("Франция"), Cp("Италия"), Cp("Испания"), Cp("Франция"), Cp("Италия") }));
}

TEST_F(Quiz, RepeatUntilRightAsksTheSameQuestionAfterTheCloseButton)
{
    StartOn(ThreeChecked());
    // Turns on repeat-until-right, under which a tick moves the cursor on only after a right
    // answer.
    program->Form4->CheckBox3->setChecked(true);
    int showing = 0;
    onShowing = [&](TForm3& window) {
        // The first showing is closed unanswered, the second answered right.
        if (showing++ == 1)
            Answer(window, FromCp1251(window.showing.ExpectedAnswer));
    };
    form->N14->trigger();
    for (int tick = 0; tick < 3; ++tick) {
        form->Timer1->stop();
        quiz->Timer1Timer();
    }
    // The first tick leaves the cursor on Франция because the window was closed unanswered. The
    // second asks it again, gets the right answer and moves on, so the third asks Италия.
    EXPECT_EQ(
        shownQuestions, (std::vector<std::string> { Cp("Франция"), Cp("Франция"), Cp("Италия") }));
}

TEST_F(Quiz, AHeldTickWaitsAndRunsWhenTheHoldEnds)
{
    StartOn(ThreeChecked());
    onShowing = [](TForm3&) {};
    form->N14->trigger();
    {
        // The inner scope sets the length of the hold: its destructor at the closing brace
        // releases the waiting tick.
        QuizControl::TickHold hold(*quiz);
        form->Timer1->stop();
        quiz->Timer1Timer();
        EXPECT_EQ(showings, 0);
        // The held tick has stopped the timer and returned without starting it again; from here
        // only the end of the hold brings the quiz back to life.
        EXPECT_FALSE(form->Timer1->isActive());
        // Events are handled while the hold lasts to show that the waiting tick has not been
        // queued yet.
        QCoreApplication::processEvents();
        EXPECT_EQ(showings, 0);
    }
    // The release only posts the tick with a zero-length timer, so the event loop has to run once
    // more before the question comes.
    QCoreApplication::processEvents();
    EXPECT_EQ(showings, 1);
    EXPECT_TRUE(form->Timer1->isActive());
}

TEST_F(Quiz, DuringAShowingTheQuizCanBeNeitherStartedNorStopped)
{
    StartOn(ThreeChecked());
    form->N14->trigger();
    // Kept outside the callback because it is compared after the window has been hidden.
    QRect centred;
    onShowing = [&](TForm3& window) {
        // Moved into the corner first, so a centred position afterwards can only come from the
        // actions below.
        window.move(0, 0);
        form->N14->trigger();
        form->N29->trigger();
        form->N31->trigger();
        form->N28->trigger();
        form->tray->DoubleClick();
        form->tray->RightButtonUp();
        centred = window.frameGeometry();
    };
    form->Timer1->stop();
    quiz->Timer1Timer();
    EXPECT_TRUE(form->quizControl->Running());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_FALSE(program->Ended());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window's outer size counts, frame included.
    EXPECT_EQ(centred.topLeft(),
        QPoint(
            screen.width() / 2 - centred.width() / 2, screen.height() / 2 - centred.height() / 2));
}

TEST_F(Quiz, WithNoSectionChosenTheAnswerIsStillSaved)
{
    StartOn(ThreeChecked());
    // -1 means that no section is chosen in the tree; the answer has to find its question without
    // the view's help.
    ASSERT_EQ(form->catalogueView->CurrentSection(), -1);
    onShowing = [](TForm3& window) { Answer(window, FromCp1251(window.showing.ExpectedAnswer)); };
    form->N14->trigger();
    form->Timer1->stop();
    quiz->Timer1Timer();
    Sections saved;
    LoadBankFile(FilePath(QStringLiteral("questions.qls")), saved);
    EXPECT_EQ(saved[1].Tests[0].Sco, 1);
    EXPECT_EQ(form->catalogueView->CurrentSection(), -1);
}

TEST_F(Quiz, StoppingEndsTheCycleSoTheNextStartBeginsAfresh)
{
    StartOn(ThreeChecked());
    onShowing = [](TForm3&) {};
    form->N14->trigger();
    form->Timer1->stop();
    quiz->Timer1Timer();
    form->N14->trigger(); // stop
    // Stopping empties the selection's lists. A cursor that outlived the stop would make the next
    // start ask Италия instead of Франция.
    EXPECT_EQ(quiz->selection.DrawnIndices.Count(), 0);
    form->N14->trigger();
    form->Timer1->stop();
    quiz->Timer1Timer();
    EXPECT_EQ(shownQuestions, (std::vector<std::string> { Cp("Франция"), Cp("Франция") }));
}

class TrayStates : public Quiz
{
protected:
    void SetUp() override
    {
        Quiz::SetUp();
        StartOn(ThreeChecked());
        form->tray->SetTrayAvailable([] { return true; });
    }
};

TEST_F(TrayStates, ToTheTrayAndBackKeepsTheWindowsPlaceAndRemovesTheIcon)
{
    // A size and place of the test's own, so coming back at some default geometry would not pass.
    window->resize(800, 520);
    window->move(40, 30);
    const QRect before = window->geometry();
    form->N26->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(form->tray->IconShown());
    form->tray->DoubleClick();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), before);
    EXPECT_FALSE(form->tray->IconShown());
}

TEST_F(TrayStates, StartFromTheMenuWithTrayOnStartGoesToTheTray)
{
    // Turns on tray-on-start, which the start reads from the live settings.
    program->Form4->CheckBox1->setChecked(true);
    form->N14->trigger();
    EXPECT_TRUE(form->quizControl->Running());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(form->tray->IconShown());
    // Stopping and starting from the tray hides the window again, with the one icon.
    form->N29->trigger();
    form->N28->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(form->tray->IconShown());
    // The icon is put back by hand because N29Click only hides the window: it counts on being
    // called from a tray menu whose icon is already there.
    form->tray->AddTrayIcon();
    form->N29->trigger();
    EXPECT_TRUE(form->quizControl->Running());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(form->tray->IconShown());
}

TEST_F(TrayStates, ExitFromTheTrayMenuRemovesTheIconAndSavesBothFiles)
{
    form->N26->trigger();
    form->N31->trigger();
    EXPECT_TRUE(program->Ended());
    EXPECT_FALSE(form->tray->IconShown());
    EXPECT_TRUE(FileExists(QStringLiteral("settings.ini")));
    EXPECT_TRUE(FileExists(QStringLiteral("questions.qls")));
}

// The catalogue cannot be written (a folder stands in its place): the program keeps
// running, and the window comes back from the tray so the user can act on the message.
TEST_F(TrayStates, ExitFromTheTrayWithAFailedSaveBringsTheWindowBack)
{
    form->N26->trigger();
    ASSERT_FALSE(window->isVisible());
    // The file has to go first: a folder cannot be made under a name that a file still holds.
    QFile::remove(FilePath(QStringLiteral("questions.qls")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("questions.qls")));
    dialogs.answers = { QMessageBox::Ok }; // the error box
    form->N31->trigger();
    EXPECT_FALSE(program->Ended());
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().icon, QMessageBox::Critical);
}

TEST_F(TrayStates, WithoutANotificationAreaTheWindowGoesToTheTaskbar)
{
    form->tray->SetTrayAvailable([] { return false; });
    form->N26->trigger();
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(form->tray->IconShown());
    form->N28->trigger();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

// A tray host that comes after the program (autostart entries start beside the panel) or
// goes while the window is in its tray.
class TrayHostComing : public TrayStates
{
protected:
    void SetUp() override
    {
        TrayStates::SetUp();
        form->tray->SetTrayAvailable([this] { return trayThere; });
    }
    bool trayThere = false;
};

TEST_F(TrayHostComing, ATrayThatComesLaterTakesTheWindowFromTheTaskbar)
{
    form->N26->trigger();
    ASSERT_TRUE(window->isMinimized());
    ASSERT_FALSE(form->tray->IconShown());
    trayThere = true;
    form->tray->HostChanged();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(form->tray->IconShown());
    form->tray->DoubleClick();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(form->tray->IconShown());
}

// A tray there by the time of "Свернуть в трей", its coming unnoticed: the window never
// goes without its icon.
TEST_F(TrayHostComing, ToTheTrayAfterTheTrayCameShowsTheIcon)
{
    form->N26->trigger();
    ASSERT_TRUE(window->isMinimized());
    window->showNormal();
    trayThere = true;
    form->N26->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(form->tray->IconShown());
}

TEST_F(TrayHostComing, ATrayThatGoesSendsTheWindowToTheTaskbarUntilItComesBack)
{
    trayThere = true;
    form->N26->trigger();
    ASSERT_FALSE(window->isVisible());
    trayThere = false;
    form->tray->HostChanged();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(form->tray->IconShown());
    trayThere = true;
    form->tray->HostChanged();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(form->tray->IconShown());
}

// The tray menu's "Старт" with "tray on start" hides the window; without a tray it goes to
// the taskbar.
TEST_F(TrayHostComing, StartFromTheTrayMenuWithoutATrayGoesToTheTaskbar)
{
    program->Form4->CheckBox1->setChecked(true);
    form->N29->trigger();
    EXPECT_TRUE(form->quizControl->Running());
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(form->tray->IconShown());
}

// A second start: a minimised window comes back, one in the tray stays there.
TEST_F(TrayStates, ASecondStartBringsBackAMinimisedWindowAndLeavesTheTrayAlone)
{
    window->showMinimized();
    window->ComeForward();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    form->N26->trigger();
    window->ComeForward();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(form->tray->IconShown());
}

// During a showing the tray menu's items do nothing, whoever opens the menu: they are
// disabled until the showing ends, "Отложить" then as the quiz's state says.
TEST_F(TrayStates, TheTrayMenuIsDisabledDuringAShowing)
{
    form->N14->trigger();
    ASSERT_TRUE(form->quizControl->Running());
    form->tray->SetQuizShowing(true);
    for (QAction* item : form->PopupMenu3->actions())
        EXPECT_TRUE(item->isSeparator() || !item->isEnabled()) << item->text().toStdString();
    form->tray->SetQuizShowing(false);
    for (QAction* item : form->PopupMenu3->actions())
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    form->N14->trigger(); // stop
    EXPECT_FALSE(form->snoozeMenu->menuAction()->isEnabled());
    EXPECT_TRUE(form->N28->isEnabled());
}

TEST(TrayTip, IsTheTitleCutTo63Characters)
{
    EXPECT_EQ(Tray::Tip(QString(80, QLatin1Char('x'))), QString(63, QLatin1Char('x')));
    EXPECT_EQ(Tray::Tip(QStringLiteral("memoral")), QStringLiteral("memoral"));
}

TEST_F(Quiz, TheWordStartStartsTheQuizAtLaunch)
{
    StartOn(ThreeChecked(), { QStringLiteral("start") });
    EXPECT_TRUE(form->quizControl->Running());
    EXPECT_TRUE(window->isVisible()); // tray on start is off here
}

TEST_F(Quiz, TheWordStartWithTrayOnStartKeepsTheWindowOutOfSight)
{
    SettingsFile settings = DesignSettingsFile(); // tray on start is checked there
    // Two seconds differ from the usual five minutes, so an interval of 2000 below shows that the
    // period came from this file.
    settings.Record->Period = TimeValue(0, 0, 2);
    // Written before StartOn, as the launch is when the program reads its settings.
    WriteFile(QStringLiteral("settings.ini"), EncodeSettingsFile(settings));
    StartOn(ThreeChecked(), { QStringLiteral("start") });
    EXPECT_TRUE(form->quizControl->Running());
    EXPECT_EQ(form->Timer1->interval(), 2000);
    // The offscreen platform has no notification area: the window waits in the taskbar.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(form->tray->IconShown());
    } else {
        EXPECT_TRUE(window->isMinimized());
    }
}

TEST_F(Quiz, TheWordStartWithNothingCheckedShowsTheMessageAndTheWindow)
{
    // Set before StartOn, unlike in the menu test, because the message comes up during the launch
    // itself.
    dialogs.answers = { QMessageBox::Ok };
    StartOn({ Section("Все", 0, { Question("q", "a", 0, false) }) }, { QStringLiteral("start") });
    EXPECT_FALSE(form->quizControl->Running());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Список вопросов пуст, либо не отмечен ни один вопрос"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Quiz, TheWordStartSpelledOtherwiseStartsNothing)
{
    // The argument is matched with its case: "Start" is not "start", and the program opens as it
    // would without it.
    StartOn(ThreeChecked(), { QStringLiteral("Start") });
    EXPECT_FALSE(form->quizControl->Running());
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace memoral::test
