#include "core/settings/timeofday.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/timepicker.h"
#include "tests/support/programfixture.h"
#include "tests/support/typing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace memoral::test {
namespace {

using SettingsDialog = ProgramFixture;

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
    EXPECT_EQ(form.size(), QSize(327, 331));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.PageControl1->geometry(), QRect(0, 0, 327, 286));

    ASSERT_EQ(form.PageControl1->count(), 3);
    const std::pair<QWidget*, QString> pages[] = {
        { form.TabSheet1, QStringLiteral("Общие") },
        { form.TabSheet3, QStringLiteral("Режим") },
        { form.TabSheet2, QStringLiteral("Условия") },
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form.PageControl1->widget(i), pages[i].first);
        EXPECT_EQ(form.PageControl1->tabText(i), pages[i].second);
    }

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
    for (const TDateTimePicker* picker :
        { form.DateTimePicker1, form.DateTimePicker2, form.DateTimePicker3, form.DateTimePicker4 })
        EXPECT_EQ(picker->displayFormat(), QStringLiteral("H:mm:ss"));
    // The pickers of the random period stand over the blanks and after "до", inside the frame.
    EXPECT_LT(form.DateTimePicker2->geometry().right(), form.DateTimePicker3->x());
    EXPECT_LE(form.DateTimePicker3->geometry().right(), form.GroupBox2->width());
}

TEST_F(SettingsDialog, StartsWithTheFormValuesWhenThereIsNoSettingsFile)
{
    Start();
    TForm4& form = *program->Form4;
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_FALSE(form.RadioButton2->isChecked());
    EXPECT_TRUE(form.RadioButton3->isChecked());
    EXPECT_FALSE(form.RadioButton4->isChecked());
    EXPECT_FALSE(form.CheckBox2->isChecked());
    EXPECT_FALSE(form.CheckBox2->isEnabled());
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBox3->isChecked());
    EXPECT_FALSE(form.CheckBox4->isChecked());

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
    EXPECT_FALSE(form.BitBtn3->isEnabled());
    EXPECT_EQ(form.Record, Settings {});
    EXPECT_TRUE(form.WatchListSnapshot.isEmpty());
}

// The enabled states that follow the choices, and the Apply button.
struct DialogState
{
    bool picker1 = true;
    bool picker2 = false;
    bool picker3 = false;
    bool noRepeatsEnabled = false;
    bool noRepeatsChecked = false;
    bool apply = true;
};

struct RuleCase
{
    const char* name;
    // Changes made before Apply is switched off again, to reach the starting state.
    std::function<void(TForm4&)> before;
    // The change under test.
    std::function<void(TForm4&)> change;
    DialogState expected;
};

void Check(QAbstractButton* button)
{
    button->setChecked(true);
}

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

TEST_P(SettingsDialogRules, EnabledStatesFollowTheChoices)
{
    const RuleCase& rule = GetParam();
    Start();
    TForm4& form = *program->Form4;
    if (rule.before)
        rule.before(form);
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
    QTest::mouseClick(
        form.RadioButton2, Qt::LeftButton, {}, QPoint(6, form.RadioButton2->height() / 2));
    EXPECT_TRUE(form.RadioButton2->isChecked());
    EXPECT_FALSE(form.RadioButton1->isChecked());
    EXPECT_FALSE(form.DateTimePicker1->isEnabled());
    EXPECT_TRUE(form.DateTimePicker2->isEnabled());
    EXPECT_TRUE(form.BitBtn3->isEnabled());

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
    const QString self = QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1);
    const auto expand = [&](QString text) { return text.replace(QStringLiteral("%self"), self); };
    Start();
    TForm4& form = *program->Form4;
    form.Edit1->setText(expand(GetParam().field));
    if (!GetParam().message.isEmpty())
        dialogs.answers = { QMessageBox::Ok };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(form.Edit1->text(), expand(GetParam().fieldAfter));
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
    for (int i = 0; name.size() < 40000; ++i)
        name += QStringLiteral("программа%1-").arg(i);
    name += QStringLiteral(".exe");
    PasteText(form.Edit1, name);
    // Sizes, so a cut name does not print 40 000 characters.
    EXPECT_EQ(form.Edit1->text().size(), name.size());
    dialogs.answers = { QMessageBox::Ok };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_TRUE(form.Edit1->text() == name);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(name));
}

INSTANTIATE_TEST_SUITE_P(Fields, ProgramTestButton,
    ::testing::Values(
        ProgramTestCase { "NotRunning", "memoral-no-such-program", "memoral-no-such-program.exe",
            "Программа memoral-no-such-program.exe - не запущена" },
        ProgramTestCase { "Running", "%self", "%self.exe", "Программа %self.exe - запущена" },
        ProgramTestCase { "TrailingBlankCounts", "%self.exe ", "%self.exe ",
            "Программа %self.exe  - не запущена" },
        ProgramTestCase { "Blank", "  ", "  ", "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimePicker, ASetValueIsKeptExactlyAndFiresNoUserChange)
{
    TDateTimePicker picker;
    QSignalSpy changes(&picker, &TDateTimePicker::UserChanged);
    const double value = 45123.0 + TimeValue(1, 2, 3) + 0.25 / 86400.0;
    picker.SetDateTime(value);
    EXPECT_EQ(picker.DateTime(), value);
    EXPECT_EQ(picker.time(), QTime(1, 2, 3));
    picker.SetDateTime(TimeValue(0, 0, 0));
    EXPECT_EQ(picker.time(), QTime(0, 0, 0));
    EXPECT_EQ(changes.count(), 0);
}

struct EditCase
{
    const char* name;
    double start;
    double expected; // after the user steps the hours up by one
};

const EditCase EditCases[] = {
    { "KeepsTheDate", 45123.0 + TimeValue(0, 5, 0), 45123.0 + TimeValue(1, 5, 0) },
    { "NoDate", TimeValue(0, 1, 30), TimeValue(1, 1, 30) },
    // Before 30 Dec 1899 the time of day counts away from zero.
    { "DateBeforeTheEpoch", -2.0 - TimeValue(0, 5, 0), -2.0 - TimeValue(1, 5, 0) },
};

class TimePickerEdit : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(TimePickerEdit, TheUsersTimeReplacesOnlyTheTimeOfDay)
{
    const EditCase& edit = GetParam();
    TDateTimePicker picker;
    picker.SetDateTime(edit.start);
    QSignalSpy changes(&picker, &TDateTimePicker::UserChanged);
    picker.setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_DOUBLE_EQ(picker.DateTime(), edit.expected);
    EXPECT_EQ(TimeOfDaySeconds(picker.DateTime()), TimeOfDaySeconds(edit.expected));
}

INSTANTIATE_TEST_SUITE_P(Values, TimePickerEdit, ::testing::ValuesIn(EditCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace memoral::test
