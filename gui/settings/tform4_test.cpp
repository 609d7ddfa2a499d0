/*
 * Runs the settings dialog and its time picker through a whole program built by the fixture, and
 * checks what the user sees, what the quiz reads and what reaches the disk. The first tests work
 * on the dialog's controls without its modal loop. The later ones write a settings file, start the
 * program on it, open the dialog through the menu and do their work in a callback that runs while
 * the dialog is up. Saves go on in the background, so a test waits for them before it reads a
 * file. Tables of cases carry the combinations, and each row's name ends up in the test's name.
 */
#include "core/bank/questionfile.h"
#include "core/bank/snapshotsave.h"
#include "core/settings/designsettings.h"
#include "core/settings/learningsettings.h"
#include "core/settings/timeofday.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/timepicker.h"
#include "tests/support/catalogues.h"
#include "tests/support/diskseams.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/programfixture.h"
#include "tests/support/settingsdialog.h"
#include "tests/support/typing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <ostream>

namespace memoral::test {
namespace {

using SettingsDialog = ProgramFixture;

// Brings a picker's value, a double counted in days, down to whole seconds of the day, so
// expectations can be plain integers: 0:05:00 is 300. A date held in the same value drops out.
int Seconds(const TDateTimePicker& picker)
{
    return TimeOfDaySeconds(picker.DateTime());
}

TEST_F(SettingsDialog, HasItsCaptionSizePagesAndControlTexts)
{
    Start();
    TForm4& form = *program->Form4;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Настройки "));
    // The smallest and the largest size agree, so the dialog cannot be resized and the fixed
    // geometry checked below holds for as long as it lives.
    EXPECT_EQ(form.size(), QSize(327, 331));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.PageControl1->geometry(), QRect(0, 0, 327, 286));

    // The design's three pages, then the page of the additions.
    ASSERT_EQ(form.PageControl1->count(), 4);
    // The order of the tabs is not the order of the member numbers: TabSheet3 stands before
    // TabSheet2. The helpers below choose pages by index and count on this order: 0 "Общие", 1
    // "Режим", 2 "Условия", 3 "Расписание".
    const std::pair<QWidget*, QString> pages[] = {
        { form.TabSheet1, QStringLiteral("Общие") },
        { form.TabSheet3, QStringLiteral("Режим") },
        { form.TabSheet2, QStringLiteral("Условия") },
        { form.schedulePage, QStringLiteral("Расписание") },
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form.PageControl1->widget(i), pages[i].first);
        EXPECT_EQ(form.PageControl1->tabText(i), pages[i].second);
    }

    // RadioButton2 has one caption for the whole row: the 21 blanks between "от" and "до" leave
    // the place where the picker of the minimum stands. A change of their number moves "до"
    // against the pickers, whose positions are checked at the end of this test.
    const std::pair<QAbstractButton*, QString> buttons[] = {
        { form.RadioButton1, QStringLiteral("каждые") },
        { form.RadioButton2,
            QStringLiteral("случайный от") + QString(21, QLatin1Char(' ')) + QStringLiteral("до") },
        { form.RadioButton3, QStringLiteral("по порядку") },
        { form.RadioButton4, QStringLiteral("случайные") },
        { form.CheckBox2, QStringLiteral("без повторов") },
        { form.CheckBox1, QStringLiteral("При старте опроса сворачивать окно в трей") },
        { form.CheckBox3, QStringLiteral("повторять вопрос пока нет верного ответа") },
        { form.CheckBox4, QStringLiteral("приоритет вопросов с низким счетом") },
        { form.Button1, QStringLiteral("Тест") },
        { form.Button2, QStringLiteral("Добавить") },
        { form.Button3, QStringLiteral("Изменить") },
        { form.Button4, QStringLiteral("Удалить") },
        { form.BitBtn1, QStringLiteral("ОК") },
        { form.BitBtn2, QStringLiteral("Отмена") },
        { form.BitBtn3, QStringLiteral("Применить") },
    };
    for (const auto& [button, caption] : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->text(), caption);
    }
    EXPECT_EQ(form.GroupBox2->title(), QStringLiteral("Период вопросов"));
    EXPECT_EQ(form.GroupBox1->title(), QStringLiteral("Показывать вопросы"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Имя файла программы *.exe"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Список программ"));
    EXPECT_EQ(form.Label3->text(), QStringLiteral("Проверять через"));
    EXPECT_EQ(form.DateTimePicker2->toolTip(), QStringLiteral("минимум"));
    EXPECT_EQ(form.DateTimePicker3->toolTip(), QStringLiteral("максимум"));
    // A single H shows the hour without a leading zero, which is why texts such as "0:08:59" are
    // expected further down.
    for (const TDateTimePicker* picker :
        { form.DateTimePicker1, form.DateTimePicker2, form.DateTimePicker3, form.DateTimePicker4 })
        EXPECT_EQ(picker->displayFormat(), QStringLiteral("H:mm:ss"));
    // The three buttons below the pages, side by side, each wide enough for its glyph and
    // caption.
    const QRect below(
        0, form.PageControl1->height(), form.width(), form.height() - form.PageControl1->height());
    // Holds the right edge of the button before. QRect::right() is the last pixel inside the
    // rectangle, so an x greater than it means the two do not overlap, though they may touch.
    // Starting at 0 also keeps the first button off the dialog's left edge.
    int right = 0;
    for (const QPushButton* button : { form.BitBtn1, form.BitBtn2, form.BitBtn3 }) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(below.contains(button->geometry()));
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_GT(button->x(), right);
        right = button->geometry().right();
    }
    // The pickers of the random period stand over the blanks and after "до", inside the frame.
    EXPECT_LT(form.DateTimePicker2->geometry().right(), form.DateTimePicker3->x());
    EXPECT_LE(form.DateTimePicker3->geometry().right(), form.GroupBox2->width());
}

// With no file to load, the controls keep the values they were built with. These are the values
// the rule cases below start from.
TEST_F(SettingsDialog, StartsWithTheFormValuesWhenThereIsNoSettingsFile)
{
    Start();
    TForm4& form = *program->Form4;
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_FALSE(form.RadioButton2->isChecked());
    EXPECT_TRUE(form.RadioButton3->isChecked());
    EXPECT_FALSE(form.RadioButton4->isChecked());
    EXPECT_FALSE(form.CheckBox2->isChecked());
    // "без повторов" has a meaning only for the random order, so it is disabled while "по порядку"
    // is chosen.
    EXPECT_FALSE(form.CheckBox2->isEnabled());
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBox3->isChecked());
    EXPECT_FALSE(form.CheckBox4->isChecked());

    // The fixed period is 5 minutes, the random one runs from 1 to 5 minutes, and the running
    // programs are checked after 3 minutes.
    EXPECT_EQ(Seconds(*form.DateTimePicker1), 300);
    EXPECT_EQ(Seconds(*form.DateTimePicker2), 60);
    EXPECT_EQ(Seconds(*form.DateTimePicker3), 300);
    EXPECT_EQ(Seconds(*form.DateTimePicker4), 180);
    EXPECT_EQ(form.DateTimePicker1->time(), QTime(0, 5, 0));
    EXPECT_TRUE(form.DateTimePicker1->isEnabled());
    EXPECT_FALSE(form.DateTimePicker2->isEnabled());
    EXPECT_FALSE(form.DateTimePicker3->isEnabled());
    EXPECT_TRUE(form.DateTimePicker4->isEnabled());

    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_TRUE(form.Edit1->text().isEmpty());
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_TRUE(form.BitBtn2->isEnabled());
    // Nothing was loaded, so no rule ran and Apply is still off. After a start on a stored file it
    // is on until the first showing, as a later test asserts.
    EXPECT_FALSE(form.BitBtn3->isEnabled());
    // The record is still all zero although the controls already hold the values above, so before
    // the first showing the record says nothing about the settings in force.
    EXPECT_EQ(form.Record, Settings {});
    EXPECT_TRUE(form.WatchListSnapshot.isEmpty());
}

// The enabled states that follow the choices, and the Apply button.
struct DialogState
{
    // The defaults are the states of a fresh start with Apply on. A case therefore names just the
    // fields that differ, and an empty {} means that the change was noticed but left every enabled
    // state as at the start.
    bool picker1 = true;
    bool picker2 = false;
    bool picker3 = false;
    bool noRepeatsEnabled = false;
    bool noRepeatsChecked = false;
    bool apply = true;
};

// One row of the table: an optional way to the starting state, the change under test, and the
// states wanted after it. The name becomes part of the test's name, where GoogleTest takes
// letters, digits and underscores only.
struct RuleCase
{
    const char* name;
    // Changes made before Apply is switched off again, to reach the starting state.
    std::function<void(TForm4&)> before;
    // The change under test.
    std::function<void(TForm4&)> change;
    DialogState expected;
};

// Sets the state from the program, without a click. Checking a radio button unchecks its neighbour
// in the group, and a button that is already checked emits no toggled signal.
void Check(QAbstractButton* button)
{
    button->setChecked(true);
}

// In "InOrderAfterNoRepeats" the first step chooses the random order and checks "без повторов";
// going back to "по порядку" must then both disable that box and clear it, so the expected state
// is the plain default.
const RuleCase RuleCases[] = {
    { "RandomPeriod", nullptr, [](TForm4& f) { Check(f.RadioButton2); },
        { .picker1 = false, .picker2 = true, .picker3 = true } },
    { "FixedPeriodAgain", [](TForm4& f) { Check(f.RadioButton2); },
        [](TForm4& f) { Check(f.RadioButton1); }, {} },
    { "RandomOrder", nullptr, [](TForm4& f) { Check(f.RadioButton4); },
        { .noRepeatsEnabled = true } },
    { "InOrderAfterNoRepeats",
        [](TForm4& f) {
            Check(f.RadioButton4);
            Check(f.CheckBox2);
        },
        [](TForm4& f) { Check(f.RadioButton3); }, {} },
    { "NoRepeats", [](TForm4& f) { Check(f.RadioButton4); }, [](TForm4& f) { Check(f.CheckBox2); },
        { .noRepeatsEnabled = true, .noRepeatsChecked = true } },
    { "TrayOnStartOff", nullptr, [](TForm4& f) { f.CheckBox1->setChecked(false); }, {} },
    { "RepeatUntilRight", nullptr, [](TForm4& f) { Check(f.CheckBox3); }, {} },
    { "LowScoreFirst", nullptr, [](TForm4& f) { Check(f.CheckBox4); }, {} },
    { "LowScoreFirstOffAgain", [](TForm4& f) { Check(f.CheckBox4); },
        [](TForm4& f) { f.CheckBox4->setChecked(false); }, {} },
    // Checking what is already checked changes no state, so no rule runs.
    { "CheckedRadioAgain", nullptr, [](TForm4& f) { Check(f.RadioButton1); }, { .apply = false } },
    { "PickerByProgram", nullptr,
        [](TForm4& f) { f.DateTimePicker1->SetDateTime(TimeValue(0, 7, 0)); }, { .apply = false } },
};

class SettingsDialogRules : public ProgramFixture, public ::testing::WithParamInterface<RuleCase>
{
};

// Runs with the dialog never shown, so what is checked comes from the rules alone and not from the
// work done at a showing.
TEST_P(SettingsDialogRules, EnabledStatesFollowTheChoices)
{
    const RuleCase& rule = GetParam();
    Start();
    TForm4& form = *program->Form4;
    if (rule.before)
        rule.before(form);
    // The steps before may have switched Apply on by themselves. Switching it off here makes its
    // final state tell about the change under test and nothing else.
    form.BitBtn3->setEnabled(false);
    rule.change(form);
    EXPECT_EQ(form.DateTimePicker1->isEnabled(), rule.expected.picker1);
    EXPECT_EQ(form.DateTimePicker2->isEnabled(), rule.expected.picker2);
    EXPECT_EQ(form.DateTimePicker3->isEnabled(), rule.expected.picker3);
    EXPECT_EQ(form.CheckBox2->isEnabled(), rule.expected.noRepeatsEnabled);
    EXPECT_EQ(form.CheckBox2->isChecked(), rule.expected.noRepeatsChecked);
    EXPECT_EQ(form.BitBtn3->isEnabled(), rule.expected.apply);
}

INSTANTIATE_TEST_SUITE_P(Changes, SettingsDialogRules, ::testing::ValuesIn(RuleCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialog, UserClicksRunTheSameRules)
{
    Start();
    TForm4& form = *program->Form4;
    form.show();
    // The click goes near the left edge at half height, where the radio button draws its mark.
    // Without a point QTest clicks the centre of the widget, which here is the blank part of the
    // long caption.
    QTest::mouseClick(
        form.RadioButton2, Qt::LeftButton, {}, QPoint(6, form.RadioButton2->height() / 2));
    EXPECT_TRUE(form.RadioButton2->isChecked());
    EXPECT_FALSE(form.RadioButton1->isChecked());
    EXPECT_FALSE(form.DateTimePicker1->isEnabled());
    EXPECT_TRUE(form.DateTimePicker2->isEnabled());
    EXPECT_TRUE(form.BitBtn3->isEnabled());

    // click() does nothing on a disabled button, so the next click can check CheckBox2 only if
    // this one has already enabled it.
    form.RadioButton4->click();
    form.CheckBox2->click();
    EXPECT_TRUE(form.CheckBox2->isChecked());
    // The order pair is a group of its own: the period choice is untouched.
    EXPECT_TRUE(form.RadioButton2->isChecked());
    form.RadioButton3->click();
    EXPECT_FALSE(form.CheckBox2->isChecked());
    EXPECT_FALSE(form.CheckBox2->isEnabled());
    EXPECT_TRUE(form.RadioButton2->isChecked());
    form.hide();
}

// One press of "Тест": the text put into the field, the text expected there afterwards, and the
// message expected in the box.
struct ProgramTestCase
{
    const char* name;
    QString field; // what the user typed; "%self" stands for this test program's name
    QString fieldAfter;
    QString message; // empty: no message at all
};

class ProgramTestButton : public SettingsDialog,
                          public ::testing::WithParamInterface<ProgramTestCase>
{
};

// "Тест" as the user clicks it: ".exe" is added when the field has none, the untrimmed
// text is looked for among the running programs, and the answer comes in a box.
TEST_P(ProgramTestButton, TellsWhetherTheProgramRuns)
{
    // Takes the part after the last slash, the bare file name; Qt writes paths with "/" on every
    // platform.
    const QString self = QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1);
    // The text is taken by value because QString::replace changes the string it is called on, and
    // the case itself is const.
    const auto expand = [&](QString text) { return text.replace(QStringLiteral("%self"), self); };
    Start();
    TForm4& form = *program->Form4;
    form.Edit1->setText(expand(GetParam().field));
    // An answer is prepared just for the cases that expect a box. The blank field must bring up
    // none, which is checked below by the empty list of messages.
    if (!GetParam().message.isEmpty())
        dialogs.answers = { QMessageBox::Ok };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(form.Edit1->text(), expand(GetParam().fieldAfter));
    // "Тест" only asks about the program: the name stays in the field and does not enter the list.
    EXPECT_EQ(form.ListBox1->count(), 0);
    if (GetParam().message.isEmpty()) {
        EXPECT_TRUE(dialogs.messages.empty());
        return;
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, expand(GetParam().message));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(dialogs.messages[0].buttons, QMessageBox::Ok);
}

TEST_F(SettingsDialog, AProgramNameLongerThanALineEditTakesByDefaultStaysWhole)
{
    Start();
    TForm4& form = *program->Form4;
    QString name;
    // QLineEdit takes 32767 characters unless told otherwise, so 40000 is well past its default
    // limit. The running number makes the pieces differ from one another, so a lost or repeated
    // piece changes the text.
    for (int i = 0; name.size() < 40000; ++i)
        name += QStringLiteral("программа%1-").arg(i);
    name += QStringLiteral(".exe");
    PasteText(form.Edit1, name);
    // Sizes, so a cut name does not print 40 000 characters.
    EXPECT_EQ(form.Edit1->text().size(), name.size());
    dialogs.answers = { QMessageBox::Ok };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Compared inside EXPECT_TRUE, not with EXPECT_EQ, so that a failure does not print both long
    // strings.
    EXPECT_TRUE(form.Edit1->text() == name);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(name));
}

// The program's name is stored in the list and compared with the running programs: what it
// cannot hold shows as "?" as soon as it is typed or pasted, and goes into the list so.
TEST_F(SettingsDialog, TheProgramFieldShowsWhatANameCannotHoldAsQuestionMarks)
{
    Start();
    TForm4& form = *program->Form4;
    // "ж" has a place in Windows-1251 and U+4E2D has none, so only the second character turns into
    // "?".
    TypeText(form.Edit1, QStringLiteral("ж\u4E2D"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("ж?"));
    // Pasted over it, a character beyond the Basic Multilingual Plane is one "?" too.
    PasteText(form.Edit1, QStringLiteral("\U0001F600ж\u4E2D"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("?ж?"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    // The list holds what the field showed, question marks included, with ".exe" added. It is
    // compared as Windows-1251 bytes here and as the displayed text on the next line.
    EXPECT_EQ(form.WatchList(), std::vector<std::string> { Utf8ToCp1251("?ж?.exe") });
    EXPECT_EQ(form.ListBox1->item(0)->text(), QStringLiteral("?ж?.exe"));
}

// In "TrailingBlankCounts" the text already contains ".exe", so nothing is added, and the blank at
// its end makes it a different name from the running one. The message repeats the name with its
// blank, hence the two blanks before the dash.
INSTANTIATE_TEST_SUITE_P(Fields, ProgramTestButton,
    ::testing::Values(
        ProgramTestCase { "NotRunning", "memoral-no-such-program", "memoral-no-such-program.exe",
            "Программа memoral-no-such-program.exe - не запущена" },
        ProgramTestCase { "Running", "%self", "%self.exe", "Программа %self.exe - запущена" },
        ProgramTestCase { "TrailingBlankCounts", "%self.exe ", "%self.exe ",
            "Программа %self.exe  - не запущена" },
        ProgramTestCase { "Blank", "  ", "  ", "" }),
    [](const auto& info) { return std::string(info.param.name); });

// Text typed over a selected time, the text the field shows while the editing lasts, and the
// seconds of the day once the time is taken.
struct TypedCase
{
    const char* name;
    const char* typed; // after Ctrl+A
    const char* shown; // before the editing ends
    int seconds; // after it
};

class TypedTime : public ::testing::TestWithParam<TypedCase>
{
};

// A time typed over the whole selection is the time typed, whole, and is taken only when the
// editing ends: by Enter, or by the focus leaving.
TEST_P(TypedTime, IsTakenWholeWhenTheEditingEnds)
{
    const TypedCase& c = GetParam();
    // Each way of ending the editing gets a window and a picker of its own, so the second round
    // does not start from the time the first one left.
    for (const bool byEnter : { true, false }) {
        SCOPED_TRACE(byEnter ? "Enter" : "focus leaving");
        QWidget window;
        auto* picker = new TDateTimePicker(&window);
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        // One minute is the old time. None of the typed times comes to 60 seconds, so reading 60
        // below proves that the typed text has not been taken yet.
        picker->SetDateTime(TimeValue(0, 1, 0));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(picker, &TDateTimePicker::UserChanged);
        PressKey(picker, Qt::Key_A, Qt::ControlModifier);
        TypeText(picker, QString::fromUtf8(c.typed));
        EXPECT_EQ(picker->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(TimeOfDaySeconds(picker->DateTime()), 60);
        EXPECT_EQ(changes.count(), 0);
        if (byEnter)
            PressKey(picker, Qt::Key_Return);
        else
            PressKey(other, Qt::Key_Tab);
        // Exactly one signal for the whole edit, however many keys and sections it took. A
        // listener that corrects the time thus runs once, on the finished value.
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(TimeOfDaySeconds(picker->DateTime()), c.seconds);
    }
}

// The seconds are 23 × 3600 + 59 × 60 + 59 = 86399 and 7 × 3600 + 30 × 60 = 27000. In "7:30" the
// seconds were never typed over and show as 00.
INSTANTIATE_TEST_SUITE_P(Values, TypedTime,
    ::testing::Values(TypedCase { "TheLongestPeriod", "23:59:59", "23:59:59", 86399 },
        TypedCase { "FiveSeconds", "0:00:05", "0:00:05", 5 },
        // A full section goes on by itself; the colon typed after it does not skip another.
        TypedCase { "HoursAndMinutes", "7:30", "7:30:00", 27000 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimePicker, ASetValueIsKeptExactlyAndFiresNoUserChange)
{
    TDateTimePicker picker;
    QSignalSpy changes(&picker, &TDateTimePicker::UserChanged);
    // A day number, the time 1:02:03 and a quarter of a second on top. The editor's QTime shows
    // neither the date nor the fraction, so a value rebuilt from the shown time would not equal
    // this one; the exact comparison below demands that the picker hands back the double it was
    // given.
    const double value = 45123.0 + TimeValue(1, 2, 3) + 0.25 / 86400.0;
    picker.SetDateTime(value);
    EXPECT_EQ(picker.DateTime(), value);
    EXPECT_EQ(picker.time(), QTime(1, 2, 3));
    picker.SetDateTime(TimeValue(0, 0, 0));
    EXPECT_EQ(picker.time(), QTime(0, 0, 0));
    EXPECT_EQ(changes.count(), 0);
}

// Start and expected values are doubles in days: the whole part is the date, the fraction is the
// time of day.
struct EditCase
{
    const char* name;
    double start;
    double expected; // after the user steps the hours up by one
};

// In the last case -2 less five minutes is about -2.00347 and reads as 0:05 on day -2. One hour
// later on the same day is 1:05, about -2.04514, further from zero. Adding an hour to the number
// instead would give about -1.96181, which is 23:05 on another day.
const EditCase EditCases[] = {
    { "KeepsTheDate", 45123.0 + TimeValue(0, 5, 0), 45123.0 + TimeValue(1, 5, 0) },
    { "NoDate", TimeValue(0, 1, 30), TimeValue(1, 1, 30) },
    // Before 30 Dec 1899 the time of day counts away from zero.
    { "DateBeforeTheEpoch", -2.0 - TimeValue(0, 5, 0), -2.0 - TimeValue(1, 5, 0) },
};

class TimePickerEdit : public ::testing::TestWithParam<EditCase>
{
};

// One press of the Up key in the hours must move the hour by one and leave minutes, seconds and
// date alone. Unlike SetDateTime, it counts as a change by the user and is signalled once.
TEST_P(TimePickerEdit, TheUsersTimeReplacesOnlyTheTimeOfDay)
{
    const EditCase& edit = GetParam();
    TDateTimePicker picker;
    picker.SetDateTime(edit.start);
    QSignalSpy changes(&picker, &TDateTimePicker::UserChanged);
    picker.setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(changes.count(), 1);
    // The date and the new time are put together by floating-point arithmetic, so a few units in
    // the last place are allowed here. The next line makes sure that the time still reads as the
    // same whole second.
    EXPECT_DOUBLE_EQ(picker.DateTime(), edit.expected);
    EXPECT_EQ(TimeOfDaySeconds(picker.DateTime()), TimeOfDaySeconds(edit.expected));
}

INSTANTIATE_TEST_SUITE_P(Values, TimePickerEdit, ::testing::ValuesIn(EditCases),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog as the user works it: opened through "Опрос" › "Настройки" in its real modal
// loop, its controls worked with the mouse and the keyboard.
class OpenDialog : public ProgramFixture
{
protected:
    // The order matters: permit, wait, then the base class. A writer blocked in acquire() would
    // make WaitForAll wait for ever, and a writer still running would use the semaphore and the
    // counter of a fixture that is going away. A permit that nobody waits for changes nothing.
    void TearDown() override
    {
        // A save a failed test still holds is let go before it is waited for.
        release.release();
        // A test that failed before its start has no program to wait for.
        if (program)
            program->SnapshotSaves().WaitForAll();
        ProgramFixture::TearDown();
    }

    // Starts on a settings file unlike the design values, two programs in the list.
    void StartOnStoredSettings(const Sections& catalogue = { Section("Все", 0) })
    {
        // The design file serves as the base, so it must hold a record: the line below
        // dereferences it without asking. What is not set here, such as the fixed period being
        // chosen, keeps its design value.
        SettingsFile file = DesignSettingsFile();
        Settings& stored = *file.Record;
        stored.InOrder = false;
        stored.NoRepeats = true;
        stored.TrayOnStart = false;
        stored.RepeatUntilRight = true;
        // Values other than zero, so that a save or an undo that dropped the reserved bytes would
        // be noticed.
        stored.Reserved[0] = 7;
        stored.Reserved[1] = 9;
        // Seven, two, nine and four minutes, all different from the design's five, one, five and
        // three. A test can therefore tell a restored stored value from a default one.
        stored.Period = TimeValue(0, 7, 0);
        stored.PeriodMin = TimeValue(0, 2, 0);
        stored.PeriodMax = TimeValue(0, 9, 0);
        stored.CheckEvery = TimeValue(0, 4, 0);
        file.WatchList = { "notepad.exe", "calc.exe" };
        // The file has to lie in the folder before the program starts, because the settings are
        // loaded at the start.
        WriteFile(QStringLiteral("settings.ini"), EncodeSettingsFile(file));
        StartOn(catalogue);
    }

    // Opens the dialog and runs `inside` while it is up; fails the test when it cannot.
    void WhileOpen(const std::function<void(TForm4&)>& inside)
    {
        // An ASSERT that fails inside the callback leaves the callback only, and one that fails
        // here leaves this helper only. The test goes on after the call either way, so results
        // that matter later are checked again there.
        ASSERT_TRUE(WhileSettingsOpen(*program, dialogs, inside));
    }

    TForm4& Dialog() const { return *program->Form4; }

    // What a test holds a save with: the first save waits for a release.
    QSemaphore release;
    // Counted on the thread that saves and polled on the test's thread, hence atomic.
    std::atomic<int> writes { 0 };
};

// What the user can see of the settings: every value, the list, and what is enabled.
struct DialogImage
{
    // The comparison below is the defaulted one and covers each member by itself. A member added
    // here is compared at once, but it shows up in failure messages only after PrintTo is extended
    // too.
    Settings live;
    LearningSettings learning;
    QStringList list;
    bool picker1 = false;
    bool picker2 = false;
    bool picker3 = false;
    bool noRepeats = false;

    friend bool operator==(const DialogImage&, const DialogImage&) = default;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside the
// type. Times are printed in whole seconds, and the byte-sized fields go through int so that they
// print as numbers and not as characters.
void PrintTo(const DialogImage& image, std::ostream* out)
{
    const Settings& s = image.live;
    *out << "{ fixed " << s.FixedPeriod << ", in order " << s.InOrder << ", no repeats "
         << s.NoRepeats << ", tray " << s.TrayOnStart << ", repeat " << s.RepeatUntilRight
         << ", low first " << s.LowScoreFirst << ", reserved " << int { s.Reserved[0] } << " "
         << int { s.Reserved[1] } << ", times " << TimeOfDaySeconds(s.Period) << " "
         << TimeOfDaySeconds(s.PeriodMin) << " " << TimeOfDaySeconds(s.PeriodMax) << " "
         << TimeOfDaySeconds(s.CheckEvery) << ", list [" << image.list.join(", ").toStdString()
         << "], enabled " << image.picker1 << image.picker2 << image.picker3 << image.noRepeats
         << ", intervals " << image.learning.Intervals << " " << image.learning.Retention << " "
         << image.learning.NewPerDay << ", hours " << image.learning.Hours.Enabled << " "
         << image.learning.Hours.From.toString().toStdString() << " "
         << image.learning.Hours.To.toString().toStdString() << " "
         << int { image.learning.Hours.Weekdays } << " }";
}

// Works on a closed dialog as well, because the controls outlive the modal loop; the tests compare
// images taken before and after a close. The field of the program's name is not part of the image.
DialogImage ImageOf(const TForm4& dialog)
{
    DialogImage image;
    image.live = dialog.LiveSettings();
    image.learning = dialog.LiveLearning();
    for (int row = 0; row < dialog.ListBox1->count(); ++row)
        image.list.append(dialog.ListBox1->item(row)->text());
    image.picker1 = dialog.DateTimePicker1->isEnabled();
    image.picker2 = dialog.DateTimePicker2->isEnabled();
    image.picker3 = dialog.DateTimePicker3->isEnabled();
    image.noRepeats = dialog.CheckBox2->isEnabled();
    return image;
}

// True while Apply is enabled, which means that there are changes not saved yet. It turns false
// right after "Применить" or a showing.
bool Applied(const TForm4& dialog)
{
    return dialog.BitBtn3->isEnabled();
}

// Adds a program as the user does: typed into the field, then "Добавить".
void AddProgram(TForm4& dialog, const QString& name)
{
    // The page stays chosen afterwards, and callers go on to work the list and DateTimePicker4
    // without choosing it again.
    ASSERT_TRUE(ChoosePage(dialog, 2));
    TypeText(dialog.Edit1, name);
    ASSERT_TRUE(PressButton(*dialog.Button2));
}

// One change of nearly every control, on the stored settings.
void ChangeMany(TForm4& dialog)
{
    // ClickMark flips a box, so the results depend on the stored settings: the tray box goes on
    // and "повторять вопрос" goes off. The random period is chosen before its minimum is stepped,
    // because that picker is disabled until then. The minimum goes from 2 to 3 minutes, below the
    // maximum of 9, so the guard stays out of it.
    ASSERT_TRUE(ChoosePage(dialog, 0));
    ASSERT_TRUE(ClickMark(*dialog.RadioButton2));
    ASSERT_TRUE(ClickMark(*dialog.RadioButton3));
    ASSERT_TRUE(ClickMark(*dialog.CheckBox1));
    ASSERT_TRUE(StepPicker(*dialog.DateTimePicker2, QDateTimeEdit::MinuteSection, Qt::Key_Up));
    ASSERT_TRUE(ChoosePage(dialog, 1));
    ASSERT_TRUE(ClickMark(*dialog.CheckBox3));
    ASSERT_TRUE(ChoosePage(dialog, 2));
    // Removes "notepad.exe", and the next lines add "mspaint.exe", so the stored list of two ends
    // as "calc.exe", "mspaint.exe".
    ASSERT_TRUE(ClickEntry(*dialog.ListBox1, 0));
    ASSERT_TRUE(PressButton(*dialog.Button4));
    AddProgram(dialog, QStringLiteral("mspaint"));
    ASSERT_TRUE(StepPicker(*dialog.DateTimePicker4, QDateTimeEdit::MinuteSection, Qt::Key_Up));
    ASSERT_TRUE(ChoosePage(dialog, 3));
    ASSERT_TRUE(ClickMark(*dialog.intervalsBox));
    // The box of the hours comes first because the hours' own controls follow it: the end of the
    // hours and the last weekday box, "вс", are worked after it.
    ASSERT_TRUE(ClickMark(*dialog.hoursBox));
    ASSERT_TRUE(StepPicker(*dialog.hoursTo, QDateTimeEdit::HourSection, Qt::Key_Down));
    ASSERT_TRUE(ClickMark(*dialog.weekdayBoxes[6]));
}

// Another change, of other controls.
void ChangeOthers(TForm4& dialog)
{
    // Meant to follow ChangeMany. That one chose the random period, which this click takes back so
    // that the fixed period can be stepped from 7 to 6 minutes, and it switched on the interval
    // and hour settings that the last steps here change.
    ASSERT_TRUE(ChoosePage(dialog, 0));
    ASSERT_TRUE(ClickMark(*dialog.RadioButton1));
    ASSERT_TRUE(StepPicker(*dialog.DateTimePicker1, QDateTimeEdit::MinuteSection, Qt::Key_Down));
    ASSERT_TRUE(ChoosePage(dialog, 1));
    ASSERT_TRUE(ClickMark(*dialog.CheckBox4));
    AddProgram(dialog, QStringLiteral("gimp"));
    ASSERT_TRUE(ChoosePage(dialog, 3));
    PressKey(dialog.newPerDayBox, Qt::Key_Up);
    ASSERT_TRUE(ClickMark(*dialog.weekdayBoxes[0]));
}

// The steps a case is put together from. The tests run them in order inside one showing of the
// dialog.
enum class UndoStep
{
    ChangeMany,
    ChangeOthers,
    Apply, // "Применить"
    TakeOutAnEntry, // "Изменить" on the second entry
    ProgramSetsAPicker, // a change no rule hears, so nothing is unsaved
    ExitCapture, // the exit's capture of the settings while the dialog is up
    // The ways of closing; the last step of a case.
    Ok,
    Cancel,
    CloseButton,
    Escape,
};

// Which state the dialog must show after it closed.
enum class Outcome
{
    AtShowing,
    AtLastSave,
    AsLeft, // as the user left it
};

// A sequence of steps whose last one closes the dialog, with the state that must remain
// afterwards.
struct UndoCase
{
    const char* name;
    std::vector<UndoStep> steps;
    Outcome outcome;
};

class SettingsUndo : public OpenDialog, public ::testing::WithParamInterface<UndoCase>
{
protected:
    // A failed ASSERT returns from this function only, so the loop that calls it looks at
    // HasFatalFailure after each step.
    void Make(UndoStep step, TForm4& dialog)
    {
        switch (step) {
        case UndoStep::ChangeMany:
            ChangeMany(dialog);
            return;
        case UndoStep::ChangeOthers:
            ChangeOthers(dialog);
            return;
        case UndoStep::Apply:
            ASSERT_TRUE(PressButton(*dialog.BitBtn3));
            EXPECT_FALSE(Applied(dialog));
            // Taken right after the press, before anything else changes, so it equals what the
            // save was given and what the renewed snapshot holds.
            lastSave = ImageOf(dialog);
            return;
        case UndoStep::TakeOutAnEntry:
            ASSERT_TRUE(ChoosePage(dialog, 2));
            ASSERT_TRUE(ClickEntry(*dialog.ListBox1, 1));
            ASSERT_TRUE(PressButton(*dialog.Button3));
            EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("calc.exe"));
            return;
        case UndoStep::ProgramSetsAPicker:
            // Differs from the stored 0:07:00, so an undo that ran without unsaved changes would
            // show up as the old time.
            dialog.DateTimePicker1->SetDateTime(TimeValue(0, 11, 0));
            return;
        case UndoStep::ExitCapture:
            program->SaveSettings();
            return;
        case UndoStep::Ok:
            ASSERT_TRUE(PressButton(*dialog.BitBtn1));
            return;
        case UndoStep::Cancel:
            ASSERT_TRUE(PressButton(*dialog.BitBtn2));
            return;
        case UndoStep::CloseButton:
            CloseByWindowManager(&dialog);
            return;
        case UndoStep::Escape:
            // The tab bar has no use for Escape, so the key travels up to the dialog, as it does
            // when the user presses it with the focus on a tab.
            PressKey(dialog.PageControl1->tabBar(), Qt::Key_Escape);
            return;
        }
    }

    // Stays empty unless a case contains the Apply step. The test asserts that it is set before
    // using it.
    std::optional<DialogImage> lastSave;
};

TEST_P(SettingsUndo, EveryWayOfClosingLeavesTheSettingsThatWereSaved)
{
    StartOnStoredSettings();
    const UndoCase& undo = GetParam();
    DialogImage atShowing;
    DialogImage asLeft;
    bool closed = false;
    WhileOpen([&](TForm4& dialog) {
        atShowing = ImageOf(dialog);
        for (std::size_t i = 0; i < undo.steps.size(); ++i) {
            // The picture is taken before the closing step, when the dialog still shows just what
            // the user left. For the cases that end in Outcome::AsLeft this is the state that must
            // survive the close.
            if (i + 1 == undo.steps.size())
                asLeft = ImageOf(dialog);
            Make(undo.steps[i], dialog);
            ASSERT_FALSE(HasFatalFailure());
        }
        // Read inside the callback, straight after the last step, so it tells whether that step
        // closed the dialog and not whether it was closed by the time the helper returned.
        closed = !dialog.isVisible();
    });
    EXPECT_TRUE(closed) << "the last step did not close the dialog";
    DialogImage expected = atShowing;
    if (undo.outcome == Outcome::AsLeft)
        expected = asLeft;
    else if (undo.outcome == Outcome::AtLastSave) {
        ASSERT_TRUE(lastSave);
        expected = *lastSave;
    }
    // The dialog is closed by now, but its controls still stand as the close left them. They are
    // what the next showing would start from.
    EXPECT_EQ(ImageOf(Dialog()), expected);
    // The reserved bytes read from the file are kept throughout.
    EXPECT_EQ(Dialog().LiveSettings().Reserved[0], 7);
    EXPECT_EQ(Dialog().LiveSettings().Reserved[1], 9);
    // The settings in force are what the controls show, after the undo too.
    EXPECT_EQ(program->SettingsInForce().Record, Dialog().LiveSettings());
    // The undo sets the controls, and the settings in force must follow them. Otherwise the quiz
    // would go on with the list or the hours that the user cancelled.
    EXPECT_EQ(program->SettingsInForce().WatchList, Dialog().WatchList());
    EXPECT_EQ(program->SettingsInForce().Learning, Dialog().LiveLearning());
}

using S = UndoStep;

// The cases with "Применить" in the middle show that it renews the snapshot: Cancel then drops the
// second batch of changes and keeps the first. "ApplyThenCancel" has nothing left to undo, so the
// applied state stays.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsUndo,
    ::testing::Values(
        UndoCase { "ChangeThenCancel", { S::ChangeMany, S::Cancel }, Outcome::AtShowing },
        UndoCase { "ChangeThenCloseButton", { S::ChangeMany, S::CloseButton }, Outcome::AtShowing },
        UndoCase { "ChangeThenEscape", { S::ChangeMany, S::Escape }, Outcome::AtShowing },
        UndoCase { "ChangeThenOk", { S::ChangeMany, S::Ok }, Outcome::AsLeft },
        UndoCase { "ChangeApplyChangeCancel",
            { S::ChangeMany, S::Apply, S::ChangeOthers, S::Cancel }, Outcome::AtLastSave },
        UndoCase { "ChangeApplyChangeCloseButton",
            { S::ChangeMany, S::Apply, S::ChangeOthers, S::CloseButton }, Outcome::AtLastSave },
        UndoCase { "ApplyThenCancel", { S::ChangeMany, S::Apply, S::Cancel }, Outcome::AtLastSave },
        // "Изменить" is an unsaved change: the entry comes back instead of being lost.
        UndoCase {
            "TakeOutAnEntryThenCancel", { S::TakeOutAnEntry, S::Cancel }, Outcome::AtShowing },
        // Nothing unsaved: closing keeps the controls as they are.
        UndoCase {
            "NothingUnsavedThenCancel", { S::ProgramSetsAPicker, S::Cancel }, Outcome::AsLeft },
        // The exit's capture takes no snapshot; the one of the showing stays.
        UndoCase { "ExitCaptureThenCancel", { S::ChangeMany, S::ExitCapture, S::Cancel },
            Outcome::AtShowing }),
    [](const auto& info) { return std::string(info.param.name); });

// The minimum's guard acts when the editing ends: "10" typed into its minutes shows as typed,
// the quiz still reads the old time, and only when the focus leaves does the guard put it a
// second below the maximum (0:09:00).
TEST_F(OpenDialog, APickersGuardActsWhenTheEditingEndsNotOnEachKey)
{
    StartOnStoredSettings();
    WhileOpen([&](TForm4& dialog) {
        ASSERT_TRUE(ClickMark(*dialog.RadioButton2));
        ASSERT_TRUE(ClickPickerSection(*dialog.DateTimePicker2, QDateTimeEdit::MinuteSection));
        TypeText(dialog.DateTimePicker2, QStringLiteral("10"));
        EXPECT_EQ(dialog.DateTimePicker2->text(), QStringLiteral("0:10:00"));
        // Still the stored two minutes, although the field already shows ten.
        EXPECT_EQ(TimeOfDaySeconds(program->SettingsInForce().Record.PeriodMin), 120);
        PressKey(dialog.DateTimePicker2, Qt::Key_Tab);
        EXPECT_EQ(dialog.DateTimePicker2->text(), QStringLiteral("0:08:59"));
        // Ten minutes are above the maximum of 540 seconds, so the guard takes 540 - 1 = 539,
        // shown as 0:08:59.
        EXPECT_EQ(TimeOfDaySeconds(program->SettingsInForce().Record.PeriodMin), 539);
        // A whole new time over the selection, then Enter: taken as typed, then guarded.
        PressKey(dialog.DateTimePicker3, Qt::Key_A, Qt::ControlModifier);
        TypeText(dialog.DateTimePicker3, QStringLiteral("23:59:59"));
        EXPECT_EQ(dialog.DateTimePicker3->text(), QStringLiteral("23:59:59"));
        EXPECT_EQ(TimeOfDaySeconds(program->SettingsInForce().Record.PeriodMax), 540);
        PressKey(dialog.DateTimePicker3, Qt::Key_Return);
        // The new maximum lies above the minimum of 539 seconds, so the guard has nothing to
        // correct and the last second of the day is accepted.
        EXPECT_EQ(TimeOfDaySeconds(program->SettingsInForce().Record.PeriodMax), 86399);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_TRUE(PressButton(*dialog.BitBtn1));
    });
    EXPECT_EQ(TimeOfDaySeconds(program->SettingsInForce().Record.PeriodMax), 86399);
}

// A time typed and not taken when the dialog closes counts for nothing.
TEST_F(OpenDialog, ATimeTypedButNotTakenIsDroppedByAClose)
{
    StartOnStoredSettings();
    WhileOpen([&](TForm4& dialog) {
        PressKey(dialog.DateTimePicker1, Qt::Key_A, Qt::ControlModifier);
        TypeText(dialog.DateTimePicker1, QStringLiteral("0:00:05"));
        EXPECT_EQ(dialog.DateTimePicker1->text(), QStringLiteral("0:00:05"));
        // A text that is still being typed is not a change yet, so Apply stays off.
        EXPECT_FALSE(Applied(dialog));
        PressKey(dialog.DateTimePicker1, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    // Apply was off, so the undo at the close had nothing to restore. The old text is back because
    // the close dropped the unfinished edit, and the focus leaving the picker on the way out did
    // not take five seconds as the new period.
    EXPECT_EQ(Dialog().DateTimePicker1->text(), QStringLiteral("0:07:00"));
    EXPECT_EQ(TimeOfDaySeconds(program->SettingsInForce().Record.Period), 420);
    EXPECT_FALSE(Applied(Dialog()));
}

// The program ends (a termination signal, the session's end) while the dialog is up with
// unsaved changes: the files get what a close without saving would put back, the last
// snapshot, not the unsaved changes.
TEST_F(OpenDialog, AnExitWithUnsavedChangesSavesTheSnapshot)
{
    StartOnStoredSettings();
    const QByteArray stored = ReadFile(QStringLiteral("settings.ini"));
    WhileOpen([&](TForm4& dialog) {
        ChangeMany(dialog);
        ASSERT_TRUE(Applied(dialog));
        program->SaveSettings();
        // Byte for byte the file the program started on, although nearly every control has been
        // changed: the snapshot of the showing is what was written.
        EXPECT_EQ(ReadFile(QStringLiteral("settings.ini")), stored);
        // The learning settings of the snapshot are still the defaults, and no file is made for
        // them. The intervals switched on in the dialog reach neither file.
        EXPECT_FALSE(FileExists(QStringLiteral("memoral.ini")));
        // The changes stay in force meanwhile.
        EXPECT_EQ(program->SettingsInForce().Learning, dialog.LiveLearning());
        EXPECT_TRUE(dialog.LiveLearning().Intervals);

        ASSERT_TRUE(PressButton(*dialog.BitBtn3));
        // The save begun by "Применить" writes the same file as the exit's capture below. Waiting
        // for it first keeps the two from overlapping.
        program->SnapshotSaves().WaitForAll();
        const DialogImage applied = ImageOf(dialog);
        ChangeOthers(dialog);
        program->SaveSettings();
        const std::optional<SettingsFile> file
            = ReadSettingsFile(FilePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(file && file->Record);
        // "Применить" renewed the snapshot, so the file holds the first batch of changes. The
        // second batch is missing, as the list without "gimp.exe" shows.
        EXPECT_EQ(*file->Record, applied.live);
        EXPECT_EQ(file->WatchList, (std::vector<std::string> { "calc.exe", "mspaint.exe" }));
        EXPECT_EQ(ReadLearningSettings(folder.path()), applied.learning);
        ASSERT_TRUE(PressButton(*dialog.BitBtn2));
    });
}

TEST_F(OpenDialog, TheSnapshotIsTakenAnewAtEachShowing)
{
    StartOnStoredSettings();
    const QStringList stored { QStringLiteral("notepad.exe"), QStringLiteral("calc.exe") };
    // Twice in a row, each time with a change of the list and "Отмена".
    for (const QString& name : { QStringLiteral("one"), QStringLiteral("two") }) {
        WhileOpen([&](TForm4& dialog) {
            AddProgram(dialog, name);
            ASSERT_TRUE(ClickEntry(*dialog.ListBox1, 0));
            ASSERT_TRUE(PressButton(*dialog.Button4));
            // Two stored entries, one added and one deleted. The count is the same as at the
            // start, so only the texts compared after the close can show whether the list was put
            // back.
            EXPECT_EQ(dialog.ListBox1->count(), 2);
            EXPECT_TRUE(Applied(dialog));
            ASSERT_TRUE(PressButton(*dialog.BitBtn2));
        });
        EXPECT_EQ(ImageOf(Dialog()).list, stored) << name.toStdString();
    }
    // Saved with "ОК", then changed and cancelled: back to what "ОК" saved.
    DialogImage saved;
    // "ОК" makes the changed state the lasting one. The next showing must take its snapshot from
    // that state and not from the first showing's.
    WhileOpen([&](TForm4& dialog) {
        ChangeMany(dialog);
        saved = ImageOf(dialog);
        ASSERT_TRUE(PressButton(*dialog.BitBtn1));
    });
    WhileOpen([&](TForm4& dialog) {
        EXPECT_FALSE(Applied(dialog));
        ChangeOthers(dialog);
        ASSERT_TRUE(PressButton(*dialog.BitBtn2));
    });
    EXPECT_EQ(ImageOf(Dialog()), saved);
}

TEST_F(OpenDialog, ShowingTakesTheSnapshotSwitchesApplyOffAndCentresOverTheCatalogueWindow)
{
    StartOnStoredSettings();
    TForm1& window = *program->Form1;
    window.move(100, 100);
    window.resize(761, 497);
    // The start-up loader's rules left Apply on.
    ASSERT_TRUE(Applied(Dialog()));
    WhileOpen([&](TForm4& dialog) {
        EXPECT_FALSE(Applied(dialog));
        EXPECT_EQ(dialog.Record, dialog.LiveSettings());
        EXPECT_EQ(dialog.WatchListSnapshot,
            (QStringList { QStringLiteral("notepad.exe"), QStringLiteral("calc.exe") }));
        const QPoint centre = window.frameGeometry().center();
        const QPoint own = dialog.frameGeometry().center();
        // One pixel of difference is allowed because the centre of an odd width or height is
        // rounded. Both rectangles include the window frame.
        EXPECT_LE(std::abs(own.x() - centre.x()), 1);
        EXPECT_LE(std::abs(own.y() - centre.y()), 1);
        ASSERT_TRUE(PressButton(*dialog.BitBtn2));
    });
    EXPECT_EQ(dialogs.modalWindows, QStringList { "TForm4" });
}

// The keys of the dialog: no button is the default one, so Enter acts only on the button
// that has the focus; Escape closes the dialog as "Отмена" does.
TEST_F(OpenDialog, EnterClicksOnlyTheFocusedButton)
{
    StartOnStoredSettings();
    WhileOpen([&](TForm4& dialog) {
        ASSERT_TRUE(ChoosePage(dialog, 0));
        ASSERT_TRUE(ClickMark(*dialog.CheckBox1));
        // Taken after one real change, so the comparison further down shows that Enter neither
        // saved nor undid it. Apply must still be on as well.
        const DialogImage changed = ImageOf(dialog);
        for (QWidget* focus : std::initializer_list<QWidget*> {
                 dialog.RadioButton1, dialog.DateTimePicker1, dialog.CheckBox1 }) {
            // On a check box Enter does not toggle, Space does, so CheckBox1 must keep its state
            // too. This loop presses the main Return key, the later one the Enter key of the
            // number pad.
            PressKey(focus, Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible()) << focus->objectName().toStdString();
        }
        // On the page of "Тест", with a name in the field (a default "Тест" would ask).
        ASSERT_TRUE(ChoosePage(dialog, 2));
        TypeText(dialog.Edit1, QStringLiteral("calc"));
        for (QWidget* focus :
            std::initializer_list<QWidget*> { dialog.ListBox1, dialog.DateTimePicker4 }) {
            PressKey(focus, Qt::Key_Enter);
            EXPECT_TRUE(dialog.isVisible()) << focus->objectName().toStdString();
        }
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("calc"));
        EXPECT_EQ(ImageOf(dialog), changed);
        EXPECT_TRUE(Applied(dialog));
        // On "Отмена" with the focus, Enter clicks it.
        PressKey(dialog.BitBtn2, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    // The stored value was off and the click had switched it on. Enter on the focused "Отмена"
    // therefore ran the same undo as a mouse click on it.
    EXPECT_TRUE(Dialog().CheckBox1->isChecked() == false);
}

// The stored list, what is chosen and typed, the button pressed, and then the list, the text left
// in the field and the state of Apply.
struct ListCase
{
    const char* name;
    QStringList before;
    QString typed;
    int chosen; // the entry clicked first; -1: none
    enum Action
    {
        Add,
        Enter,
        Change,
        Delete,
        DeleteTwice,
    } action;
    QStringList after;
    QString field;
    bool apply;
};

class ProgramListEditing : public OpenDialog, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(ProgramListEditing, EditsTheListAsTheButtonsSay)
{
    const ListCase& edit = GetParam();
    SettingsFile file = DesignSettingsFile();
    for (const QString& name : edit.before)
        file.WatchList.push_back(ToCp1251(name));
    WriteFile(QStringLiteral("settings.ini"), EncodeSettingsFile(file));
    Start();
    WhileOpen([&](TForm4& dialog) {
        ASSERT_TRUE(ChoosePage(dialog, 2));
        // The entry is chosen before the typing, so the buttons act on a choice made earlier,
        // while the focus has moved to the field.
        if (edit.chosen >= 0) {
            ASSERT_TRUE(ClickEntry(*dialog.ListBox1, edit.chosen));
        }
        if (!edit.typed.isEmpty())
            TypeText(dialog.Edit1, edit.typed);
        switch (edit.action) {
        case ListCase::Add:
            ASSERT_TRUE(PressButton(*dialog.Button2));
            break;
        case ListCase::Enter:
            PressKey(dialog.Edit1, Qt::Key_Return);
            break;
        case ListCase::Change:
            ASSERT_TRUE(PressButton(*dialog.Button3));
            break;
        case ListCase::Delete:
            ASSERT_TRUE(PressButton(*dialog.Button4));
            break;
        case ListCase::DeleteTwice:
            ASSERT_TRUE(PressButton(*dialog.Button4));
            ASSERT_TRUE(PressButton(*dialog.Button4));
            break;
        }
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(ImageOf(dialog).list, edit.after);
        EXPECT_EQ(dialog.Edit1->text(), edit.field);
        EXPECT_EQ(Applied(dialog), edit.apply);
        // No action leaves an entry chosen. "Изменить" and "Удалить" therefore need a fresh choice
        // each time and cannot run on into the neighbouring entry.
        EXPECT_TRUE(dialog.ListBox1->selectedItems().isEmpty());
        EXPECT_EQ(dialog.WatchList().size(), static_cast<std::size_t>(edit.after.size()));
        ASSERT_TRUE(PressButton(*dialog.BitBtn1));
    });
}

using L = ListCase;

// "my.exe.bak" contains ".exe", so nothing is added to it. "NOTEPAD.EXE" does not contain it in
// small letters and becomes "NOTEPAD.EXE.exe". A name already in the list empties the field but
// adds no entry, so Apply stays off.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramListEditing,
    ::testing::Values(L { "AddsExe", {}, "notepad", -1, L::Add, { "notepad.exe" }, "", true },
        L { "AddedTwiceAddsNothing", { "notepad.exe" }, "notepad.exe", -1, L::Add,
            { "notepad.exe" }, "", false },
        L { "ExeInTheMiddle", {}, "my.exe.bak", -1, L::Add, { "my.exe.bak" }, "", true },
        L { "ExeTestCountsTheCase", {}, "NOTEPAD.EXE", -1, L::Add, { "NOTEPAD.EXE.exe" }, "",
            true },
        L { "BlanksOnlyDoNothing", {}, "   ", -1, L::Add, {}, "   ", false },
        // ".exe" goes after the untrimmed text, the entry is trimmed afterwards.
        L { "TrimmedAfterTheSuffix", {}, " notepad ", -1, L::Add, { "notepad .exe" }, "", true },
        L { "AddsAtTheEnd", { "b.exe" }, "a", -1, L::Add, { "b.exe", "a.exe" }, "", true },
        L { "EnterInTheFieldAdds", {}, "notepad", -1, L::Enter, { "notepad.exe" }, "", true },
        L { "ChangeWithNothingChosen", { "a.exe" }, "", -1, L::Change, { "a.exe" }, "", false },
        L { "ChangeTakesTheEntryIntoTheField", { "a.exe", "b.exe" }, "", 0, L::Change, { "b.exe" },
            "a.exe", true },
        L { "DeleteWithNothingChosen", { "a.exe" }, "", -1, L::Delete, { "a.exe" }, "", false },
        L { "DeleteRemovesTheChosenEntry", { "a.exe", "b.exe", "c.exe" }, "", 1, L::Delete,
            { "a.exe", "c.exe" }, "", true },
        // Nothing is chosen after a deletion, so a second press deletes nothing.
        L { "DeleteTwiceDeletesOne", { "a.exe", "b.exe", "c.exe" }, "", 1, L::DeleteTwice,
            { "a.exe", "c.exe" }, "", true }),
    [](const auto& info) { return std::string(info.param.name); });

// The four starting times in seconds, the picker to step, its section and key, and the four times
// expected afterwards.
struct GuardCase
{
    const char* name;
    int period;
    int minimum;
    int maximum;
    int check;
    // A pointer to a member: it names which picker is meant before there is a dialog, and
    // dialog.*picker gives the real one later.
    TDateTimePicker* TForm4::*picker;
    QDateTimeEdit::Section section;
    Qt::Key key;
    std::array<int, 4> expected; // the four pickers' seconds afterwards
};

class PickerGuards : public OpenDialog, public ::testing::WithParamInterface<GuardCase>
{
};

TEST_P(PickerGuards, KeepTheTimesApart)
{
    const GuardCase& guard = GetParam();
    SettingsFile file = DesignSettingsFile();
    // A picker can be stepped only while it is enabled. The fixed period must be chosen for
    // DateTimePicker1 and the random one for the minimum and maximum; for DateTimePicker4 either
    // will do.
    file.Record->FixedPeriod = guard.picker == &TForm4::DateTimePicker1;
    // The whole time is passed in the seconds argument, so 300 stands for 0:05:00.
    file.Record->Period = TimeValue(0, 0, guard.period);
    file.Record->PeriodMin = TimeValue(0, 0, guard.minimum);
    file.Record->PeriodMax = TimeValue(0, 0, guard.maximum);
    file.Record->CheckEvery = TimeValue(0, 0, guard.check);
    WriteFile(QStringLiteral("settings.ini"), EncodeSettingsFile(file));
    Start();
    WhileOpen([&](TForm4& dialog) {
        ASSERT_TRUE(ChoosePage(dialog, guard.picker == &TForm4::DateTimePicker4 ? 2 : 0));
        ASSERT_TRUE(StepPicker(*(dialog.*guard.picker), guard.section, guard.key));
        // All four are compared, so a guard that moved the other end of the range instead of the
        // edited one would be caught.
        EXPECT_EQ((std::array { Seconds(*dialog.DateTimePicker1), Seconds(*dialog.DateTimePicker2),
                      Seconds(*dialog.DateTimePicker3), Seconds(*dialog.DateTimePicker4) }),
            guard.expected);
        // Apply goes on even where the guard brings the time back to its old value, as in the case
        // that steps one second down to zero and ends at one again.
        EXPECT_TRUE(Applied(dialog));
        ASSERT_TRUE(PressButton(*dialog.BitBtn1));
    });
}

using D = TForm4;
constexpr auto Minutes = QDateTimeEdit::MinuteSection;
constexpr auto SecondsOf = QDateTimeEdit::SecondSection;

// "MinimumPastTheMaximum" steps 120 to 180, above the maximum of 150, and ends at 149.
// "MaximumBelowTheMinimum" steps 150 to 90, below the minimum of 120, and ends at 121. An equal
// time is refused too: 180 against 180 becomes 179. "CheckNotBelowAMinute" goes from 90 to 30 and
// is raised to 60.
INSTANTIATE_TEST_SUITE_P(Cases, PickerGuards,
    ::testing::Values(GuardCase { "FixedPeriodNotBelowASecond", 1, 60, 300, 180,
                          &D::DateTimePicker1, SecondsOf, Qt::Key_Down, { 1, 60, 300, 180 } },
        GuardCase { "FixedPeriodChanges", 300, 60, 300, 180, &D::DateTimePicker1, Minutes,
            Qt::Key_Up, { 360, 60, 300, 180 } },
        GuardCase { "MinimumNotBelowASecond", 300, 1, 300, 180, &D::DateTimePicker2, SecondsOf,
            Qt::Key_Down, { 300, 1, 300, 180 } },
        GuardCase { "MinimumUpToTheMaximum", 300, 120, 180, 180, &D::DateTimePicker2, Minutes,
            Qt::Key_Up, { 300, 179, 180, 180 } },
        GuardCase { "MinimumPastTheMaximum", 300, 120, 150, 180, &D::DateTimePicker2, Minutes,
            Qt::Key_Up, { 300, 149, 150, 180 } },
        GuardCase { "MaximumDownToTheMinimum", 300, 120, 180, 180, &D::DateTimePicker3, Minutes,
            Qt::Key_Down, { 300, 120, 121, 180 } },
        GuardCase { "MaximumBelowTheMinimum", 300, 120, 150, 180, &D::DateTimePicker3, Minutes,
            Qt::Key_Down, { 300, 120, 121, 180 } },
        GuardCase { "CheckNotBelowAMinute", 300, 60, 300, 90, &D::DateTimePicker4, Minutes,
            Qt::Key_Down, { 300, 60, 300, 60 } },
        GuardCase { "CheckChanges", 300, 60, 300, 180, &D::DateTimePicker4, Minutes, Qt::Key_Down,
            { 300, 60, 300, 120 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenDialog, OkAndApplyWriteTheSettingsAndTheSpareCopy)
{
    StartOnStoredSettings({ Section("Все", 0, { Question("q", "a") }) });
    // The program has already read the file. With it gone, the one found later must have been
    // written by the save.
    QFile::remove(FilePath(QStringLiteral("settings.ini")));
    WhileOpen([&](TForm4& dialog) {
        ASSERT_TRUE(ChoosePage(dialog, 1));
        ASSERT_TRUE(ClickMark(*dialog.CheckBox4));
        ASSERT_TRUE(PressButton(*dialog.BitBtn3));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(Applied(dialog));
        program->SnapshotSaves().WaitForAll();
        const std::optional<SettingsFile> written
            = ReadSettingsFile(FilePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(written);
        EXPECT_EQ(*written->Record, dialog.LiveSettings());
        EXPECT_TRUE(written->Record->LowScoreFirst);
        EXPECT_EQ(written->WatchList, dialog.WatchList());
        ASSERT_TRUE(PressButton(*dialog.BitBtn1));
        EXPECT_FALSE(dialog.isVisible());
    });
    // "ОК" started a second save. The spare copy is read only after that one has ended as well.
    program->SnapshotSaves().WaitForAll();
    Sections spare;
    LoadBankFile(FilePath(QStringLiteral("questions.saq")), spare);
    EXPECT_EQ(spare, program->Form1->Catalogue().Themes());
}

TEST_F(OpenDialog, OkWithAnEmptyCatalogueWritesNoSpareCopy)
{
    StartOnStoredSettings();
    QFile::remove(FilePath(QStringLiteral("settings.ini")));
    // The default catalogue has a section but no question in it, and that counts as empty: the
    // settings are written and no spare copy is made.
    WhileOpen([&](TForm4& dialog) { ASSERT_TRUE(PressButton(*dialog.BitBtn1)); });
    program->SnapshotSaves().WaitForAll();
    EXPECT_TRUE(FileExists(QStringLiteral("settings.ini")));
    EXPECT_FALSE(FileExists(QStringLiteral("questions.saq")));
}

// "Применить", a change, then "ОК" while the first save still writes: the second waits for
// the first, so both files end with what "ОК" saw.
TEST_F(OpenDialog, TwoSavesWriteInTheOrderPressed)
{
    StartOnStoredSettings({ Section("Все", 0, { Question("q", "a") }) });
    QFile::remove(FilePath(QStringLiteral("settings.ini")));
    program->SnapshotSaves().SetWriter([this](const TThrSave::Snapshot& snapshot) {
        // The first call sees 0 and blocks, later calls go straight on. One release is therefore
        // enough to let both saves finish.
        if (writes++ == 0)
            release.acquire();
        return WriteSnapshot(snapshot);
    });
    Settings atOk;
    Sections catalogueAtOk;
    WhileOpen([&](TForm4& dialog) {
        ASSERT_TRUE(ChoosePage(dialog, 1));
        ASSERT_TRUE(ClickMark(*dialog.CheckBox3));
        ASSERT_TRUE(PressButton(*dialog.BitBtn3));
        // Waits until the first save is inside the writer and holds its snapshot. Only then do the
        // later changes prove that the snapshot was taken at the press.
        ASSERT_TRUE(QTest::qWaitFor([&] { return writes == 1; }, EventWaitMs));
        ASSERT_TRUE(ClickMark(*dialog.CheckBox4));
        // A score changed between the presses, as a question answered meanwhile changes it.
        Inside(*program->Form1).Bank.SetScore({ 0, 0 }, 5);
        // The settings and the catalogue are noted before "ОК", as the values its save has to
        // write.
        atOk = dialog.LiveSettings();
        catalogueAtOk = program->Form1->Catalogue().Themes();
        ASSERT_TRUE(PressButton(*dialog.BitBtn1));
    });
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return program->SnapshotSaves().Waiting() == 1; }, EventWaitMs))
        << "the later save did not wait for the earlier one";
    // The first save is held and the second is waiting, so nothing may have been written yet.
    EXPECT_FALSE(FileExists(QStringLiteral("settings.ini")));
    release.release();
    program->SnapshotSaves().WaitForAll();
    EXPECT_EQ(writes, 2);
    const std::optional<SettingsFile> written
        = ReadSettingsFile(FilePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(written);
    // Had the saves run the other way round, the first snapshot, without CheckBox4 and the new
    // score, would have been written last and stayed on the disk.
    EXPECT_EQ(*written->Record, atOk);
    Sections spare;
    LoadBankFile(FilePath(QStringLiteral("questions.saq")), spare);
    EXPECT_EQ(spare, catalogueAtOk);
}

struct FailedSaveCase
{
    const char* name;
    bool apply; // "Применить"; otherwise "ОК"
    const char* refused; // the file the full disk has no room for
};

class FailedSnapshotSave : public OpenDialog, public ::testing::WithParamInterface<FailedSaveCase>
{
};

// The disk runs full under the save a button started: the error box names the file and why,
// on the user-interface thread (while the dialog stays up after "Применить"), and the old file
// stays whole.
TEST_P(FailedSnapshotSave, IsToldAndLeavesTheOldFileWhole)
{
    const FailedSaveCase& save = GetParam();
    const QString refused = QString::fromUtf8(save.refused);
    // Decides how much room the disk gets and how many boxes appear: one when just the spare copy
    // fails, two when nothing can be written.
    const bool spareRefused = refused == QStringLiteral("questions.saq");
    StartOnStoredSettings({ Section("Все", 0, { Question("q", "a") }) });
    // Puts an older spare copy in place, so there is something to lose. The new copy would hold
    // another question, and the bytes must be the old ones at the end.
    SaveBank({ Section("Все", 0, { Question("old", "copy") }) },
        FilePath(QStringLiteral("questions.saq")));
    const QByteArray before = ReadFile(refused);
    // Room for the settings when only the spare copy is refused; none otherwise.
    program->SnapshotSaves().SetWriter([spareRefused](const TThrSave::Snapshot& snapshot) {
        // The room is exactly the encoded size of this snapshot's settings, so they fit and
        // nothing is left for the spare copy. The limit is lifted when the writer returns, so it
        // does not reach the test's own files.
        const ScopedDiskRoom room(spareRefused ? EncodeSettingsFile(snapshot.Settings).size() : 0);
        return WriteSnapshot(snapshot);
    });
    bool toldOnTheWindowsThread = false;
    dialogs.onMessage = [&](const ShownMessage&) {
        // A box may be shown only on the thread the application object lives in, while the failure
        // itself happens on the thread that saves.
        toldOnTheWindowsThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    // With no room at all the spare copy is refused too, and told after the settings.
    dialogs.answers = { QMessageBox::Ok };
    if (!spareRefused)
        dialogs.answers.push_back(QMessageBox::Ok);
    const auto told = [this] { return !dialogs.messages.empty(); };
    WhileOpen([&](TForm4& dialog) {
        ASSERT_TRUE(ChoosePage(dialog, 1));
        ASSERT_TRUE(ClickMark(*dialog.CheckBox4));
        ASSERT_TRUE(PressButton(save.apply ? *dialog.BitBtn3 : *dialog.BitBtn1));
        // After "Применить" the dialog stays up, so the message is awaited inside its modal loop.
        // After "ОК" the dialog is gone and the wait below, outside the loop, receives it.
        if (save.apply) {
            EXPECT_TRUE(QTest::qWaitFor(told, EventWaitMs));
            EXPECT_TRUE(dialog.isVisible());
        }
    });
    EXPECT_TRUE(QTest::qWaitFor(told, EventWaitMs));
    program->SnapshotSaves().WaitForAll();
    ASSERT_EQ(dialogs.messages.size(), spareRefused ? 1u : 2u);
    const ShownMessage& shown = dialogs.messages[0];
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_EQ(shown.text,
        QStringLiteral("Не удалось записать файл «%1»: на диске нет места.")
            .arg(FilePath(refused)));
    EXPECT_TRUE(toldOnTheWindowsThread);
    // The failed write must not have touched the old file, not even shortened it, so the bytes
    // read before the save are compared.
    EXPECT_EQ(ReadFile(refused), before);
    if (!spareRefused) {
        EXPECT_TRUE(dialogs.messages[1].text.contains(FilePath(QStringLiteral("questions.saq"))));
    } else {
        const std::optional<SettingsFile> written
            = ReadSettingsFile(FilePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(written);
        // The settings were saved although the spare copy was not: one failed file does not take
        // the other with it.
        EXPECT_TRUE(written->Record->LowScoreFirst);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, FailedSnapshotSave,
    ::testing::Values(FailedSaveCase { "OkSettings", false, "settings.ini" },
        FailedSaveCase { "ApplySettings", true, "settings.ini" },
        FailedSaveCase { "OkSpareCopy", false, "questions.saq" },
        FailedSaveCase { "ApplySpareCopy", true, "questions.saq" }),
    [](const auto& info) { return std::string(info.param.name); });

// While the dialog is up with a change not saved, the quiz's tick already uses it.
TEST_F(OpenDialog, AQuizTickReadsTheControlsAsTheyStand)
{
    StartOnStoredSettings({ Section("Все", 0, { Question("q", "a") }) });
    TForm1Parts& form = Inside(*program->Form1);
    ASSERT_TRUE(program->Form1->StartQuiz());
    // The stored fixed period of seven minutes, in milliseconds.
    ASSERT_EQ(form.Timer1->interval(), 7 * 60 * 1000);
    WhileOpen([&](TForm4& dialog) {
        ASSERT_TRUE(ChoosePage(dialog, 0));
        ASSERT_TRUE(StepPicker(*dialog.DateTimePicker1, QDateTimeEdit::MinuteSection, Qt::Key_Up));
        ASSERT_TRUE(Applied(dialog));
        // The timer is stopped and its handler called directly, so the test need not wait seven
        // minutes for a tick.
        form.Timer1->stop();
        form.quizControl->Timer1Timer();
        // The tick set the timer again from the settings in force, which already hold the stepped
        // eight minutes although nothing was saved.
        EXPECT_EQ(form.Timer1->interval(), 8 * 60 * 1000);
        ASSERT_TRUE(PressButton(*dialog.BitBtn2));
    });
    // The tick opened the second modal window while the settings dialog was still up, so both are
    // recorded, in the order they opened.
    EXPECT_EQ(dialogs.modalWindows, (QStringList { "TForm4", "TForm3" }));
}

} // namespace
} // namespace memoral::test
