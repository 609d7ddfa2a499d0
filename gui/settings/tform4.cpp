/*
 * Builds the settings dialog in code and holds the same settings in three places: the controls,
 * settings_, which follows the controls at once, and a snapshot (Record, WatchListSnapshot,
 * LearningSnapshot) that a close without saving goes back to. Signals of the controls run rules
 * that enable, clear or correct other controls, and SettingsChanged then copies the controls into
 * settings_ and emits SettingsEdited. BitBtn3 doubles as the flag for unsaved changes, which
 * FormClose and SettingsToKeep both consult. FormShow and StartSave renew the snapshot; done runs
 * the undo before the dialog hides.
 */
#include "gui/settings/tform4.h"

#include "core/editing/blanks.h"
#include "core/quiz/watch.h"
#include "core/settings/designsettings.h"
#include "core/settings/timeofday.h"
#include "core/system/cp1251.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/look.h"
#include "gui/widgets/timepicker.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

namespace memoral {

namespace {

// The caption of RadioButton2 keeps room for DateTimePicker2, which lies over the blanks.
const QString RandomCaptionStart = QStringLiteral("случайный от");
const QString RandomCaptionGap = QString(21, QLatin1Char(' '));
const QString RandomCaptionEnd = QStringLiteral("до");

constexpr int PickerWidth = 66;
constexpr int PickerHeight = 21;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

TDateTimePicker* NewPicker(QWidget* parent, const char* name, double time)
{
    auto* picker = Named(new TDateTimePicker(parent), name);
    picker->SetDateTime(time);
    picker->resize(PickerWidth, PickerHeight);
    return picker;
}

constexpr int SecondsPerDay = 86400;

int Seconds(const TDateTimePicker& picker)
{
    return TimeOfDaySeconds(picker.DateTime());
}

// A new time of day on the picker's own date, as setting the picker's time does; a time
// pushed past midnight or below zero goes round the clock.
void SetSeconds(TDateTimePicker& picker, int seconds)
{
    // C++ keeps the sign of the dividend in a remainder, so a day is added before the second one:
    // -1 gives -1, then 86399, which is 23:59:59, while 86400 gives 0, which is midnight.
    seconds = ((seconds % SecondsPerDay) + SecondsPerDay) % SecondsPerDay;
    const double value = picker.DateTime();
    // A value that is not finite has no date to keep and counts as day 0.
    const double day = std::isfinite(value) ? std::trunc(value) : 0.0;
    const double fraction = static_cast<double>(seconds) / SecondsPerDay;
    // Below zero the fraction still counts away from zero, so it is subtracted: -2.25 is 6:00 on
    // day -2, and setting 43200 seconds gives -2.5, noon of that same day. Adding would give -1.5,
    // another date.
    picker.SetDateTime(value < 0 ? day - fraction : day + fraction);
}

// The hours' pickers hold a time of day as the design's pickers do.
double ValueOf(const QTime& time)
{
    // The result is a fraction of a day: 6:00 is 21600 seconds, hence 0.25. An invalid time gives
    // 0, since secsTo returns 0 for it.
    return QTime(0, 0).secsTo(time) / static_cast<double>(SecondsPerDay);
}

// The way back from ValueOf, by whole seconds; the date in the picker's value plays no part.
QTime TimeOf(const TDateTimePicker& picker)
{
    return QTime(0, 0).addSecs(Seconds(picker));
}

// A label and the hours' picker it names, on one line.
TDateTimePicker* HourPicker(QWidget* parent, QLabel** label, const char* caption,
    const char* labelName, const char* pickerName, const QTime& time, int left, int top)
{
    *label = Named(new QLabel(QString::fromUtf8(caption), parent), labelName);
    // The label is as wide as its caption in the font in force, plus two pixels, and the picker is
    // placed from that width, so the two don't overlap in a wider font.
    const int width = (*label)->fontMetrics().horizontalAdvance((*label)->text()) + 2;
    (*label)->setGeometry(left, top, width, PickerHeight);
    TDateTimePicker* picker = NewPicker(parent, pickerName, ValueOf(time));
    picker->setDisplayFormat(QStringLiteral("H:mm"));
    picker->move(left + width + 4, top);
    (*label)->setBuddy(picker);
    return picker;
}

// Raises a time that is too short and leaves the others untouched. SetSeconds keeps the picker's
// date.
void AtLeast(TDateTimePicker& picker, int seconds)
{
    if (Seconds(picker) < seconds)
        SetSeconds(picker, seconds);
}

// Where a radio button's caption text begins, in its parent's coordinates.
int CaptionLeft(const QRadioButton& button)
{
    // The space the round mark takes depends on the style, so the style is asked for it. The
    // result includes button.x(), so the button must have its geometry before this is called.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents
        = button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    return button.x() + contents.x();
}

} // namespace

// The order of the calls matters. The font comes before the pages, which measure their captions
// with it and don't measure again later. The buttons come after the pages, because BuildButtons
// also changes the push buttons standing on them. ConnectRules needs every control to exist.
TForm4::TForm4(QWidget& catalogueWindow, QuizSettings& settings)
    : QDialog(nullptr)
    , catalogueWindow_(catalogueWindow)
    , settings_(settings)
{
    SetUpWindow(*this, "TForm4", QStringLiteral("Настройки "), QSize(327, 331), true, Qt::white);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DesignFont(QStringLiteral("Tahoma"), 11));

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(0, 0, 327, 286);
    BuildGeneralPage();
    BuildModePage();
    BuildConditionsPage();
    BuildSchedulePage();
    BuildButtons();
    // Connected after the form values are in place: a new dialog has no unsaved change.
    ConnectRules();
    // No signal was connected while the controls got their first values, so settings_ takes them
    // here.
    SettingsChanged();
}

// The child widgets are deleted by the base class after this destructor has run; a SettingsChanged
// called from there would read members that are already destroyed.
TForm4::~TForm4()
{
    // The list tells of its end after this part of the dialog is gone.
    disconnect(ListBox1->model(), nullptr, this, nullptr);
}

// Record is replaced whole first, because LiveSettings starts from it and overwrites just the
// fields that have a control. The names are appended to whatever the list already holds. Control
// changes made here may enable BitBtn3; the next FormShow disables it again.
void TForm4::ApplySettingsFile(const SettingsFile& file)
{
    // What a short or damaged file lacks keeps its default.
    if (file.Record)
        Record = *file.Record;
    for (const std::string& name : file.WatchList)
        ListBox1->addItem(FromCp1251(name));
    if (file.Record)
        ApplyRecord(*file.Record);
    // The reserved bytes come with the record, whatever the controls did.
    SettingsChanged();
}

void TForm4::ApplyLearningSettings(const LearningSettings& settings)
{
    // Each change of state runs the control's rule, as a click would.
    intervalsBox->setChecked(settings.Intervals);
    // The box holds whole percents, and its valueChanged handler writes the rounded value into
    // retention_. A Retention of 0.875 is set as 88, which would leave 0.88, so the exact value is
    // put back after setValue, not before.
    retentionBox->setValue(static_cast<int>(std::lround(settings.Retention * 100)));
    retention_ = settings.Retention;
    newPerDayBox->setValue(settings.NewPerDay);
    hoursBox->setChecked(settings.Hours.Enabled);
    hoursFrom->SetDateTime(ValueOf(settings.Hours.From));
    hoursTo->SetDateTime(ValueOf(settings.Hours.To));
    // Days are numbered from 1, Monday, to 7, Sunday, while the boxes are indexed from 0.
    for (int day = 1; day <= 7; ++day)
        weekdayBoxes[static_cast<size_t>(day - 1)]->setChecked(
            WeekdayChosen(settings.Hours.Weekdays, day));
    // Putting the exact value back into retention_ gives no signal, so settings_ could still hold
    // the rounded one without this call.
    SettingsChanged();
}

void TForm4::ApplyRecord(const Settings& record)
{
    // Each change of state runs the control's rule, as a click would.
    (record.FixedPeriod ? RadioButton1 : RadioButton2)->setChecked(true);
    (record.InOrder ? RadioButton3 : RadioButton4)->setChecked(true);
    // Must follow the choice of order: switching to RadioButton3 clears this box. With InOrder and
    // NoRepeats both set in the record, the rule unticks it first and this line ticks it again, so
    // the stored value survives.
    CheckBox2->setChecked(record.NoRepeats);
    CheckBox1->setChecked(record.TrayOnStart);
    CheckBox3->setChecked(record.RepeatUntilRight);
    CheckBox4->setChecked(record.LowScoreFirst);

    // A time that would show as 0:00:00 means the times were never set properly: all four
    // pickers keep the times they have.
    const double times[] = { record.Period, record.PeriodMin, record.PeriodMax, record.CheckEvery };
    // One such time is enough to reject all four: with a PeriodMin of 0 and three good times, no
    // picker is changed. The choices and boxes above have been applied by then.
    for (double time : times) {
        if (TimeOfDaySeconds(time) < 1)
            return;
    }
    DateTimePicker1->SetDateTime(record.Period);
    DateTimePicker2->SetDateTime(record.PeriodMin);
    DateTimePicker3->SetDateTime(record.PeriodMax);
    DateTimePicker4->SetDateTime(record.CheckEvery);
}

// Starts from a copy of Record, so that what no control shows is carried along unchanged. The
// pickers of the period that is not chosen are read too, so their times are kept while they are
// disabled.
Settings TForm4::LiveSettings() const
{
    Settings values = Record;
    values.FixedPeriod = RadioButton1->isChecked();
    values.InOrder = RadioButton3->isChecked();
    values.NoRepeats = CheckBox2->isChecked();
    values.TrayOnStart = CheckBox1->isChecked();
    values.RepeatUntilRight = CheckBox3->isChecked();
    values.LowScoreFirst = CheckBox4->isChecked();
    values.Period = DateTimePicker1->DateTime();
    values.PeriodMin = DateTimePicker2->DateTime();
    values.PeriodMax = DateTimePicker3->DateTime();
    values.CheckEvery = DateTimePicker4->DateTime();
    return values;
}

LearningSettings TForm4::LiveLearning() const
{
    LearningSettings values;
    values.Intervals = intervalsBox->isChecked();
    // Read from retention_ and not from the box, which knows whole percents only and would turn
    // 0.875 into 0.88 on the next change of any control.
    values.Retention = retention_;
    values.NewPerDay = newPerDayBox->value();
    values.Hours.Enabled = hoursBox->isChecked();
    values.Hours.From = TimeOf(*hoursFrom);
    values.Hours.To = TimeOf(*hoursTo);
    values.Hours.Weekdays = 0;
    // Bit 0 is Monday and bit 6 Sunday: Monday to Friday ticked gives 1 + 2 + 4 + 8 + 16 = 31, and
    // the whole week gives 127.
    for (size_t day = 0; day < weekdayBoxes.size(); ++day) {
        if (weekdayBoxes[day]->isChecked())
            values.Hours.Weekdays |= static_cast<uint8_t>(1U << day);
    }
    return values;
}

// Changes act at once through settings_ but are not to be kept until they are saved. While the
// dialog is open with unsaved changes, the answer is therefore the last snapshot; otherwise it is
// settings_. During a save the snapshot has just been renewed by StartSave, so it already holds
// the new values.
QuizSettings TForm4::SettingsToKeep() const
{
    // The enabled button is not enough as a test: it can stay enabled after an undo, when
    // FormClose has already emptied WatchListSnapshot, or after a file was loaded before the first
    // showing. A hidden dialog has nothing unsaved.
    if (!isVisible() || !BitBtn3->isEnabled())
        return settings_;
    QuizSettings kept;
    kept.Record = Record;
    for (const QString& name : WatchListSnapshot)
        kept.WatchList.push_back(ToCp1251(name));
    kept.Learning = LearningSnapshot;
    return kept;
}

// The names in cp1251, in the order of the rows.
std::vector<std::string> TForm4::WatchList() const
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(ListBox1->count()));
    for (int i = 0; i < ListBox1->count(); ++i)
        names.push_back(ToCp1251(ListBox1->item(i)->text()));
    return names;
}

void TForm4::Button1Click()
{
    const std::optional<std::string> name = ProgramTestField(ToCp1251(Edit1->text()));
    if (!name)
        return;
    // The field then shows the name that was tested, after its way through cp1251 and
    // ProgramTestField. The test changes neither the list nor the unsaved state.
    Edit1->setText(FromCp1251(*name));
    const bool running = IsProgramRunning(*name, false);
    Dialogs().MessageBox(FromCp1251(ProgramTestMessage(*name, running)),
        QStringLiteral("Information"), QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

// Record serves both as the snapshot and as the base of LiveSettings, so this also makes the
// present values the ones a later undo returns to.
void TForm4::TakeSnapshot()
{
    // The reserved bytes of the record stay as they are.
    Record = LiveSettings();
    WatchListSnapshot.clear();
    for (int i = 0; i < ListBox1->count(); ++i)
        WatchListSnapshot.append(ListBox1->item(i)->text());
    LearningSnapshot = LiveLearning();
}

// The changes made by loading or by an earlier undo may have left BitBtn3 enabled. They are in the
// snapshot now, so the dialog opens with nothing unsaved.
void TForm4::FormShow()
{
    TakeSnapshot();
    BitBtn3->setEnabled(false);
    CentreOver(*this, catalogueWindow_);
}

// A disabled BitBtn3 means there is nothing to undo. Otherwise the snapshot goes back through the
// controls, whose signals bring settings_ along step by step: SettingsEdited can be emitted
// several times here, also while the list is empty or half of the values are still the edited
// ones.
void TForm4::FormClose()
{
    if (!BitBtn3->isEnabled())
        return;
    ApplyRecord(Record);
    ListBox1->clear();
    ListBox1->addItems(WatchListSnapshot);
    WatchListSnapshot.clear();
    // Comes last and ends in SettingsChanged, so settings_ matches the restored controls when the
    // undo is over.
    ApplyLearningSettings(LearningSnapshot);
}

void TForm4::showEvent(QShowEvent* event)
{
    // A window the window manager maps again (after it was minimised with the catalogue
    // window, say) is not shown anew: the snapshot of the showing stays.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// OK, Cancel, Escape and the window's close button all end here, since QDialog turns a close into
// reject and both accept and reject call done. The undo therefore has one place. After OK it does
// nothing, because BitBtn1Click has disabled BitBtn3 first.
void TForm4::done(int result)
{
    // A time typed and not taken counts for nothing: the close would otherwise take it as
    // the focus leaves, after the undo.
    for (TDateTimePicker* picker :
        { DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4, hoursFrom, hoursTo })
        picker->DropTypedTime();
    FormClose();
    QDialog::done(result);
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    // No button is the dialog's default: Enter clicks only the button that has the focus,
    // and elsewhere does nothing. Escape closes the dialog as its close button does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button && button->isEnabled() && isAncestorOf(button))
            button->click();
        // Taken whether a button was clicked or not, so that Enter goes no further.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Goes through the button, so Enter acts just as a click does and has no effect while
            // the button is disabled.
            Button2->click();
            // The key ends here; otherwise it would go on to the field and could reach
            // keyPressEvent as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The snapshot is taken before save_ runs, because SettingsToKeep answers with the snapshot as
// long as BitBtn3 is enabled, and the callers disable it only afterwards. With no save_ set, just
// the snapshot is taken. The callers go on only when the result is true.
bool TForm4::StartSave()
{
    return Guarded([this] {
        TakeSnapshot();
        if (save_)
            save_();
    });
}

// When StartSave returns false the dialog stays open with BitBtn3 still enabled. Otherwise the
// button must be disabled before accept, since accept leads to FormClose, which would take the
// dialog for one closed with unsaved changes.
void TForm4::BitBtn1Click()
{
    if (!StartSave())
        return;
    BitBtn3->setEnabled(false);
    accept();
}

void TForm4::BitBtn2Click()
{
    reject();
}

// The dialog stays open; a later Cancel goes back to the values applied here, not to those it was
// opened with.
void TForm4::BitBtn3Click()
{
    if (StartSave())
        BitBtn3->setEnabled(false);
}

// Asks for the selection and not the current row, as a list can have a current row with nothing
// selected. Returns -1 when nothing is chosen.
int TForm4::ChosenEntry() const
{
    const QList<QListWidgetItem*> chosen = ListBox1->selectedItems();
    return chosen.isEmpty() ? -1 : ListBox1->row(chosen.constFirst());
}

void TForm4::RemoveEntry(int row)
{
    // takeItem hands the item over to the caller, which must delete it. The model reports the
    // removed row, and that runs SettingsChanged.
    delete ListBox1->takeItem(row);
    // The list keeps no choice after a deletion; a view would choose the next entry, and a
    // second "Удалить" would delete it too.
    ListBox1->setCurrentRow(-1);
}

void TForm4::Button2Click()
{
    // Blank: nothing at all, the field keeps its blanks.
    const std::optional<std::string> field = ProgramTestField(ToCp1251(Edit1->text()));
    if (!field)
        return;
    // The name goes through cp1251 and back before it is compared, so it has the form in which the
    // list is handed out.
    const QString name = FromCp1251(TrimBlanks(*field));
    // Case counts: "calc.exe" and "Calc.exe" are two entries. A name already in the list is not
    // added again and makes no unsaved change, but the field is emptied all the same.
    if (ListBox1->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
        ListBox1->addItem(name);
        BitBtn3->setEnabled(true);
    }
    Edit1->clear();
}

void TForm4::Button3Click()
{
    const int row = ChosenEntry();
    if (row < 0)
        return;
    // The text must be copied before RemoveEntry deletes the item. It replaces whatever stood in
    // the field.
    Edit1->setText(ListBox1->item(row)->text());
    RemoveEntry(row);
    // The entry is out of the list until it is added back: as an unsaved change, a close
    // without saving brings it back instead of losing it.
    BitBtn3->setEnabled(true);
}

void TForm4::Button4Click()
{
    const int row = ChosenEntry();
    if (row < 0)
        return;
    RemoveEntry(row);
    BitBtn3->setEnabled(true);
}

void TForm4::BuildGeneralPage()
{
    const Settings design = DesignSettings();
    // The page gets its place in the tab widget before its controls are made, so they inherit the
    // dialog's font and are measured with it.
    TabSheet1 = Named(new QWidget, "TabSheet1");
    PageControl1->addTab(TabSheet1, QStringLiteral("Общие"));

    GroupBox2 = Named(new QGroupBox(QStringLiteral("Период вопросов"), TabSheet1), "GroupBox2");
    GroupBox2->setGeometry(8, 6, 305, 80);
    RadioButton1 = Named(new QRadioButton(QStringLiteral("каждые"), GroupBox2), "RadioButton1");
    RadioButton1->setGeometry(12, 22, 80, 21);
    DateTimePicker1 = NewPicker(GroupBox2, "DateTimePicker1", design.Period);
    // CaptionLeft needs the geometry set just above. The picker stands 8 pixels after the end of
    // the caption.
    DateTimePicker1->move(CaptionLeft(*RadioButton1)
            + RadioButton1->fontMetrics().horizontalAdvance(RadioButton1->text()) + 8,
        22);

    RadioButton2 = Named(
        new QRadioButton(RandomCaptionStart + RandomCaptionGap + RandomCaptionEnd, GroupBox2),
        "RadioButton2");
    RadioButton2->setGeometry(12, 50, RadioButton2->sizeHint().width(), 21);
    // The pickers sit over the blanks and after "до", wherever the font puts them.
    const QFontMetrics metrics(RadioButton2->font());
    const int captionLeft = CaptionLeft(*RadioButton2);
    // The blanks begin where the first words end and are as wide as the font makes them. The
    // picker keeps 3 pixels free on each side: a gap of 84 pixels gives a picker 78 wide. Changing
    // the caption's parts moves both pickers along.
    const int gapLeft = captionLeft + metrics.horizontalAdvance(RandomCaptionStart);
    const int gapWidth = metrics.horizontalAdvance(RandomCaptionGap);
    DateTimePicker2 = NewPicker(GroupBox2, "DateTimePicker2", design.PeriodMin);
    DateTimePicker2->setGeometry(gapLeft + 3, 50, gapWidth - 6, PickerHeight);
    DateTimePicker2->setToolTip(QStringLiteral("минимум"));
    // The rules are not connected yet, so the state that RadioButton1Click would set is set by
    // hand here and for DateTimePicker3.
    DateTimePicker2->setEnabled(false);
    DateTimePicker3 = NewPicker(GroupBox2, "DateTimePicker3", design.PeriodMax);
    DateTimePicker3->move(captionLeft + metrics.horizontalAdvance(RadioButton2->text()) + 6, 50);
    DateTimePicker3->setToolTip(QStringLiteral("максимум"));
    DateTimePicker3->setEnabled(false);
    (design.FixedPeriod ? RadioButton1 : RadioButton2)->setChecked(true);

    // Radio buttons exclude each other among those with the same parent. The two pairs need
    // separate group boxes, or choosing an order would clear the choice of period.
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Показывать вопросы"), TabSheet1), "GroupBox1");
    GroupBox1->setGeometry(8, 94, 305, 76);
    RadioButton3 = Named(new QRadioButton(QStringLiteral("по порядку"), GroupBox1), "RadioButton3");
    RadioButton3->setGeometry(12, 22, 120, 21);
    RadioButton4 = Named(new QRadioButton(QStringLiteral("случайные"), GroupBox1), "RadioButton4");
    RadioButton4->setGeometry(12, 46, 100, 21);
    (design.InOrder ? RadioButton3 : RadioButton4)->setChecked(true);
    CheckBox2 = Named(new QCheckBox(QStringLiteral("без повторов"), GroupBox1), "CheckBox2");
    CheckBox2->setGeometry(120, 46, 150, 21);
    CheckBox2->setChecked(design.NoRepeats);
    // The state RadioButton3Click would set, by hand for the same reason as the pickers above.
    CheckBox2->setEnabled(false);

    CheckBox1 = Named(
        new QCheckBox(QStringLiteral("При старте опроса сворачивать окно в трей"), TabSheet1),
        "CheckBox1");
    CheckBox1->setGeometry(12, 182, 300, 21);
    CheckBox1->setChecked(design.TrayOnStart);
}

void TForm4::BuildModePage()
{
    TabSheet3 = Named(new QWidget, "TabSheet3");
    PageControl1->addTab(TabSheet3, QStringLiteral("Режим"));
    CheckBox3 = Named(
        new QCheckBox(QStringLiteral("повторять вопрос пока нет верного ответа"), TabSheet3),
        "CheckBox3");
    CheckBox3->setGeometry(12, 14, 300, 21);
    CheckBox3->setChecked(DesignSettings().RepeatUntilRight);
    CheckBox4
        = Named(new QCheckBox(QStringLiteral("приоритет вопросов с низким счетом"), TabSheet3),
            "CheckBox4");
    CheckBox4->setGeometry(12, 40, 300, 21);
    CheckBox4->setChecked(DesignSettings().LowScoreFirst);
}

void TForm4::BuildConditionsPage()
{
    TabSheet2 = Named(new QWidget, "TabSheet2");
    PageControl1->addTab(TabSheet2, QStringLiteral("Условия"));

    Label1 = Named(new QLabel(QStringLiteral("Имя файла программы *.exe"), TabSheet2), "Label1");
    Label1->setGeometry(10, 8, 215, 16);
    Edit1 = Named(new QLineEdit(TabSheet2), "Edit1");
    LiftLengthLimit(*Edit1); // its name goes into the program list
    ShowAsStored(*Edit1); // and is compared with the running programs' names as stored
    Edit1->setGeometry(10, 26, 215, 23);
    Label1->setBuddy(Edit1);
    Button1 = Named(new QPushButton(QStringLiteral("Тест"), TabSheet2), "Button1");
    Button1->setGeometry(234, 25, ButtonWidth, ButtonHeight);

    Label2 = Named(new QLabel(QStringLiteral("Список программ"), TabSheet2), "Label2");
    Label2->setGeometry(10, 56, 215, 16);
    ListBox1 = Named(new QListWidget(TabSheet2), "ListBox1");
    ListBox1->setGeometry(10, 74, 215, 146);
    // The rows stay in the order in which they were added, and WatchList hands them out in that
    // order.
    ListBox1->setSortingEnabled(false);
    Label2->setBuddy(ListBox1);
    Button2 = Named(new QPushButton(QStringLiteral("Добавить"), TabSheet2), "Button2");
    Button2->setGeometry(234, 74, ButtonWidth, ButtonHeight);
    Button3 = Named(new QPushButton(QStringLiteral("Изменить"), TabSheet2), "Button3");
    Button3->setGeometry(234, 104, ButtonWidth, ButtonHeight);
    Button4 = Named(new QPushButton(QStringLiteral("Удалить"), TabSheet2), "Button4");
    Button4->setGeometry(234, 134, ButtonWidth, ButtonHeight);

    Label3 = Named(new QLabel(QStringLiteral("Проверять через"), TabSheet2), "Label3");
    DateTimePicker4 = NewPicker(TabSheet2, "DateTimePicker4", DesignSettings().CheckEvery);
    const int labelWidth = Label3->fontMetrics().horizontalAdvance(Label3->text());
    Label3->setGeometry(10, 232, labelWidth + 2, PickerHeight);
    DateTimePicker4->move(10 + labelWidth + 8, 232);
    Label3->setBuddy(DateTimePicker4);
}

void TForm4::BuildSchedulePage()
{
    // A default-constructed LearningSettings supplies the first values of this page.
    const LearningSettings design;
    schedulePage = Named(new QWidget, "schedulePage");
    PageControl1->addTab(schedulePage, QStringLiteral("Расписание"));

    intervalsGroup = Named(
        new QGroupBox(QStringLiteral("Показывать вопросы"), schedulePage), "intervalsGroup");
    intervalsGroup->setGeometry(8, 6, 305, 96);
    intervalsBox
        = Named(new QCheckBox(QStringLiteral("по интервалам"), intervalsGroup), "intervalsBox");
    intervalsBox->setGeometry(12, 20, 280, 21);
    intervalsBox->setChecked(design.Intervals);
    intervalsBox->setToolTip(QStringLiteral(
        "Вопрос приходит, когда его пора вспомнить, а пока таких нет, новый; когда нет ни тех, "
        "ни других, опрос ждет. Порядок и приоритет страниц «Общие» и «Режим» тогда не "
        "действуют. С периодом «случайный от … до» промежуток между вопросами — время до конца "
        "часов опроса (или дня), деленное на вопросы, которые пора вспомнить, в этих пределах."));
    retentionLabel = Named(
        new QLabel(QStringLiteral("Доля вспоминаемых ответов"), intervalsGroup), "retentionLabel");
    retentionLabel->setGeometry(30, 44, 186, PickerHeight);
    retentionBox = Named(new QSpinBox(intervalsGroup), "retentionBox");
    // Rounded, because a product such as 0.29 * 100 comes out just below 29 and a plain cast would
    // give 28. The range must be set before the value, which the box fits into the range it has at
    // that moment.
    retentionBox->setRange(static_cast<int>(std::lround(MinRetention * 100)),
        static_cast<int>(std::lround(MaxRetention * 100)));
    retentionBox->setSuffix(QStringLiteral(" %"));
    retentionBox->setValue(static_cast<int>(std::lround(design.Retention * 100)));
    retentionBox->setGeometry(222, 44, 70, PickerHeight);
    retentionLabel->setBuddy(retentionBox);
    newPerDayLabel = Named(
        new QLabel(QStringLiteral("Новых вопросов в день"), intervalsGroup), "newPerDayLabel");
    newPerDayLabel->setGeometry(30, 68, 186, PickerHeight);
    newPerDayBox = Named(new QSpinBox(intervalsGroup), "newPerDayBox");
    newPerDayBox->setRange(0, MaxNewPerDay);
    newPerDayBox->setValue(design.NewPerDay);
    newPerDayBox->setGeometry(222, 68, 70, PickerHeight);
    newPerDayLabel->setBuddy(newPerDayBox);

    const ActiveHours hours = design.Hours;
    hoursGroup = Named(new QGroupBox(QStringLiteral("Часы опроса"), schedulePage), "hoursGroup");
    hoursGroup->setGeometry(8, 110, 305, 100);
    hoursBox = Named(
        new QCheckBox(QStringLiteral("спрашивать только в часы опроса"), hoursGroup), "hoursBox");
    hoursBox->setGeometry(12, 20, 285, 21);
    hoursBox->setChecked(hours.Enabled);
    hoursBox->setToolTip(QStringLiteral("Вне этих часов вопросы не приходят. Если «до» не позже "
                                        "«с», часы продолжаются на следующий день и относятся к "
                                        "дню, в который начались."));
    hoursFrom = HourPicker(
        hoursGroup, &hoursFromLabel, "с", "hoursFromLabel", "hoursFrom", hours.From, 30, 44);
    // Placed from the right edge of hoursFrom, so that picker must be built first. QRect::right()
    // is the last pixel inside: a picker at 50 with a width of 66 ends at 115, and this label
    // starts at 127.
    hoursTo = HourPicker(hoursGroup, &hoursToLabel, "до", "hoursToLabel", "hoursTo", hours.To,
        hoursFrom->geometry().right() + 12, 44);
    const char* const days[] = { "пн", "вт", "ср", "чт", "пт", "сб", "вс" };
    // The captions must match weekdayBoxes in number and order, Monday first, as the index also
    // gives the day's bit in LiveLearning. The boxes stand 39 pixels apart: Monday at 30, Sunday
    // at 264, ending at 303 in a group 305 wide.
    for (size_t day = 0; day < weekdayBoxes.size(); ++day) {
        const std::string name = "weekdayBox" + std::to_string(day + 1);
        QCheckBox* box
            = Named(new QCheckBox(QString::fromUtf8(days[day]), hoursGroup), name.c_str());
        box->setGeometry(30 + static_cast<int>(day) * 39, 70, 39, 21);
        box->setChecked(WeekdayChosen(hours.Weekdays, static_cast<int>(day) + 1));
        weekdayBoxes[day] = box;
    }
}

// Only enables and disables: the values of disabled controls stay and are still read by
// LiveLearning, so switching a box off and on again loses nothing.
void TForm4::LearningRules()
{
    const bool intervals = intervalsBox->isChecked();
    retentionLabel->setEnabled(intervals);
    retentionBox->setEnabled(intervals);
    newPerDayLabel->setEnabled(intervals);
    newPerDayBox->setEnabled(intervals);
    const bool hours = hoursBox->isChecked();
    // Labels and pickers are of different classes, so the list's element type must be written out;
    // it can't be deduced.
    for (QWidget* control :
        std::initializer_list<QWidget*> { hoursFromLabel, hoursFrom, hoursToLabel, hoursTo })
        control->setEnabled(hours);
    for (QCheckBox* box : weekdayBoxes)
        box->setEnabled(hours);
}

void TForm4::BuildButtons()
{
    BitBtn1 = Named(new QPushButton(ButtonGlyph(Glyph::Ok), QStringLiteral("ОК"), this), "BitBtn1");
    BitBtn2 = Named(
        new QPushButton(ButtonGlyph(Glyph::Cancel), QStringLiteral("Отмена"), this), "BitBtn2");
    BitBtn3 = Named(
        new QPushButton(ButtonGlyph(Glyph::Apply), QStringLiteral("Применить"), this), "BitBtn3");
    // Wider than the page buttons: a glyph stands before each caption, and the longest
    // caption with its glyph must fit whatever the font.
    int width = ButtonWidth + 7;
    // The three buttons share the width of the widest one.
    for (const QPushButton* button : { BitBtn1, BitBtn2, BitBtn3 })
        width = std::max(width, button->sizeHint().width());
    constexpr int gap = 6;
    // Laid out from the right, 8 pixels from the edge: with a width of 82 the first button starts
    // at 327 - 246 - 12 - 8 = 61 and the last ends at 319. Wider buttons push the row to the left.
    int left = 327 - 3 * width - 2 * gap - 8;
    for (QPushButton* button : { BitBtn1, BitBtn2, BitBtn3 }) {
        button->setGeometry(left, 296, width, ButtonHeight);
        left += width + gap;
    }
    BitBtn3->setEnabled(false);
    // A dialog makes its first auto-default button the default one, which Enter anywhere
    // would click; this dialog has none (see keyPressEvent).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

// Qt calls the slots of a signal in the order they were connected. The rules are connected before
// SettingsChanged, so on the same signal a rule has already changed its other controls when
// SettingsChanged reads them.
void TForm4::ConnectRules()
{
    // Choosing one button also toggles the other one off. The test lets just the newly chosen
    // button's rule run; without it both would run, and the one called last would decide which
    // pickers are enabled.
    const auto whenChecked = [this](QRadioButton* button, void (TForm4::*rule)()) {
        connect(button, &QRadioButton::toggled, this, [this, rule](bool checked) {
            if (checked)
                (this->*rule)();
        });
    };
    whenChecked(RadioButton1, &TForm4::RadioButton1Click);
    whenChecked(RadioButton2, &TForm4::RadioButton2Click);
    whenChecked(RadioButton3, &TForm4::RadioButton3Click);
    whenChecked(RadioButton4, &TForm4::RadioButton4Click);
    for (QCheckBox* box : { CheckBox1, CheckBox2, CheckBox3, CheckBox4 })
        connect(box, &QCheckBox::toggled, this, [this] { CheckBoxClick(); });
    // The inner lambda takes no arguments, so signals that carry one, such as clicked with its
    // bool, can call handlers that have none.
    const auto on = [this](auto* sender, auto signal, void (TForm4::*handler)()) {
        connect(sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    // The pickers' guards run on the user's changes only.
    on(DateTimePicker1, &TDateTimePicker::UserChanged, &TForm4::DateTimePicker1Change);
    on(DateTimePicker2, &TDateTimePicker::UserChanged, &TForm4::DateTimePicker2Change);
    on(DateTimePicker3, &TDateTimePicker::UserChanged, &TForm4::DateTimePicker3Change);
    on(DateTimePicker4, &TDateTimePicker::UserChanged, &TForm4::DateTimePicker4Change);
    on(Button1, &QPushButton::clicked, &TForm4::Button1Click);
    on(Button2, &QPushButton::clicked, &TForm4::Button2Click);
    on(Button3, &QPushButton::clicked, &TForm4::Button3Click);
    on(Button4, &QPushButton::clicked, &TForm4::Button4Click);
    on(BitBtn1, &QPushButton::clicked, &TForm4::BitBtn1Click);
    on(BitBtn2, &QPushButton::clicked, &TForm4::BitBtn2Click);
    on(BitBtn3, &QPushButton::clicked, &TForm4::BitBtn3Click);
    // Enter in the program field adds the program.
    Edit1->installEventFilter(this);

    // Every change of a setting's control, by the user, by a rule or by program (the loader,
    // the undo), reaches the settings in force.
    for (QAbstractButton* choice : std::initializer_list<QAbstractButton*> { RadioButton1,
             RadioButton2, RadioButton3, RadioButton4, CheckBox1, CheckBox2, CheckBox3, CheckBox4 })
        connect(choice, &QAbstractButton::toggled, this, &TForm4::SettingsChanged);
    // DateTimeChanged and not UserChanged, as times set by a rule, the loader or the undo must
    // reach settings_ too.
    for (TDateTimePicker* picker :
        { DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4 })
        connect(picker, &TDateTimePicker::DateTimeChanged, this, &TForm4::SettingsChanged);
    QAbstractItemModel* list = ListBox1->model();
    connect(list, &QAbstractItemModel::rowsInserted, this, &TForm4::SettingsChanged);
    connect(list, &QAbstractItemModel::rowsRemoved, this, &TForm4::SettingsChanged);
    connect(list, &QAbstractItemModel::rowsMoved, this, &TForm4::SettingsChanged);
    connect(list, &QAbstractItemModel::dataChanged, this, &TForm4::SettingsChanged);
    connect(list, &QAbstractItemModel::modelReset, this, &TForm4::SettingsChanged);
    connect(list, &QAbstractItemModel::layoutChanged, this, &TForm4::SettingsChanged);

    // The learning settings: each change, by the user or by program, is an unsaved one (as
    // the design's boxes are) and reaches the settings in force.
    const auto learningChanged = [this] {
        LearningRules();
        // Enabled before SettingsChanged emits: a listener that then calls SettingsToKeep while
        // the dialog is open gets the snapshot, not the change just made.
        BitBtn3->setEnabled(true);
        SettingsChanged();
    };
    for (QCheckBox* box : { intervalsBox, hoursBox })
        connect(box, &QCheckBox::toggled, this, learningChanged);
    for (QCheckBox* box : weekdayBoxes)
        connect(box, &QCheckBox::toggled, this, learningChanged);
    connect(retentionBox, &QSpinBox::valueChanged, this, [this, learningChanged](int percent) {
        // Must be set before learningChanged, which reads it through LiveLearning: 90 in the box
        // gives 0.9.
        retention_ = percent / 100.0;
        learningChanged();
    });
    connect(newPerDayBox, &QSpinBox::valueChanged, this, learningChanged);
    for (TDateTimePicker* picker : { hoursFrom, hoursTo })
        connect(picker, &TDateTimePicker::UserChanged, this, learningChanged);
    // Both signals of these pickers are used: UserChanged above marks an unsaved change, while
    // this one also carries times set by program into settings_.
    for (TDateTimePicker* picker : { hoursFrom, hoursTo })
        connect(picker, &TDateTimePicker::DateTimeChanged, this, &TForm4::SettingsChanged);
    // The boxes got their first state before anything was connected, so the rules are run once by
    // hand.
    LearningRules();
}

void TForm4::SettingsChanged()
{
    // Called while the controls are still being built, before the last of them exists.
    if (!hoursTo || !weekdayBoxes.back())
        return;
    QuizSettings values { LiveSettings(), WatchList(), LiveLearning() };
    // One change can bring several signals, and the loader and the undo call this once more at
    // their end. Comparing first keeps those extra calls from emitting anything.
    if (values == settings_)
        return;
    // Stored before the signal, so that a listener finds the new values in settings_. The local
    // copy must not be used after the move.
    settings_ = std::move(values);
    emit SettingsEdited();
}

// The pickers of the other choice keep their times while disabled, so switching back brings them
// up again.
void TForm4::RadioButton1Click()
{
    DateTimePicker1->setEnabled(true);
    DateTimePicker2->setEnabled(false);
    DateTimePicker3->setEnabled(false);
    BitBtn3->setEnabled(true);
}

void TForm4::RadioButton2Click()
{
    DateTimePicker1->setEnabled(false);
    DateTimePicker2->setEnabled(true);
    DateTimePicker3->setEnabled(true);
    BitBtn3->setEnabled(true);
}

void TForm4::RadioButton3Click()
{
    CheckBox2->setEnabled(false);
    // Unticked as well as disabled, so LiveSettings doesn't report NoRepeats for questions asked
    // in order. RadioButton4Click only enables the box again: the tick is not remembered.
    CheckBox2->setChecked(false);
    BitBtn3->setEnabled(true);
}

void TForm4::RadioButton4Click()
{
    CheckBox2->setEnabled(true);
    BitBtn3->setEnabled(true);
}

void TForm4::CheckBoxClick()
{
    BitBtn3->setEnabled(true);
}

// The guards keep the fixed period and the minimum at a second or more, the maximum later
// than the minimum, and the check of watched programs at a minute or more.
void TForm4::DateTimePicker1Change()
{
    AtLeast(*DateTimePicker1, 1);
    BitBtn3->setEnabled(true);
}

void TForm4::DateTimePicker2Change()
{
    AtLeast(*DateTimePicker2, 1);
    // The picker being edited gives way, not the other one: with a maximum of 0:05:00, a minimum
    // entered as 0:07:00 becomes 0:04:59.
    if (Seconds(*DateTimePicker3) <= Seconds(*DateTimePicker2))
        SetSeconds(*DateTimePicker2, Seconds(*DateTimePicker3) - 1);
    BitBtn3->setEnabled(true);
}

void TForm4::DateTimePicker3Change()
{
    // The mirror case: with a minimum of 0:05:00, a maximum entered as 0:02:00 becomes 0:05:01. An
    // equal time is moved too.
    if (Seconds(*DateTimePicker3) <= Seconds(*DateTimePicker2))
        SetSeconds(*DateTimePicker3, Seconds(*DateTimePicker2) + 1);
    BitBtn3->setEnabled(true);
}

void TForm4::DateTimePicker4Change()
{
    // An entry of 0:00:30 becomes 0:01:00; longer times stay as entered.
    AtLeast(*DateTimePicker4, 60);
    BitBtn3->setEnabled(true);
}

} // namespace memoral
