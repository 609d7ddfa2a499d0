#include "app/startupload.h"

#include "app/program.h"
#include "gui/catalogue/tform1.h"
#include "gui/catalogue/persistence.h"
#include "core/system/cp1251.h"
#include "gui/widgets/dialogs.h"
#include "core/system/programfolder.h"
#include "gui/widgets/statusbar.h"
#include "gui/widgets/timepicker.h"
#include "core/settings/settingsfile.h"
#include "gui/settings/tform4.h"
#include "core/settings/timeofday.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeView>

namespace memoral {

namespace {

// A damaged file must not leave the catalogue window too small to use or far larger than
// any screen, so a size outside these limits keeps the design size.
constexpr int MinWindowSize = 100;
constexpr int MaxSize = 10000;

bool SaneWindowSize(const std::optional<int32_t>& value)
{
    return value && *value >= MinWindowSize && *value <= MaxSize;
}

bool SaneColumnWidth(const std::optional<int32_t>& value)
{
    return value && *value > 0 && *value <= MaxSize;
}

void ApplySizes(const SettingsFile& file, TForm1& catalogue)
{
    const int width = SaneWindowSize(file.Width) ? *file.Width : catalogue.width();
    const int height = SaneWindowSize(file.Height) ? *file.Height : catalogue.height();
    catalogue.resize(width, height);
    if (file.TreeWidth) {
        const int32_t tree = *file.TreeWidth;
        catalogue.SetTreeWidth(tree); // within the tree's limits
        // Status panel 0 takes the width read plus 2, even where the tree's limits cut the
        // tree. A fixed panel that leaves no room for the other one would hold the window
        // open wider than it is, so such a value leaves the panel at the tree's width plus 2.
        TStatusBar& status = *catalogue.StatusBar1;
        if (tree >= 0 && int64_t { tree } + 2 + status.PanelWidth(1) <= catalogue.width())
            status.SetPanelWidth(0, tree + 2);
    }
    const std::optional<int32_t>* columns[] = { &file.Column0, &file.Column1, &file.Column2 };
    for (int column = 0; column < 3; ++column) {
        if (SaneColumnWidth(*columns[column]))
            catalogue.ListView1->setColumnWidth(column, **columns[column]);
    }
}

// Each change of state runs the control's rule, as a click would.
void ApplyRecord(const Settings& record, TForm4& form)
{
    (record.FixedPeriod ? form.RadioButton1 : form.RadioButton2)->setChecked(true);
    (record.InOrder ? form.RadioButton3 : form.RadioButton4)->setChecked(true);
    form.CheckBox2->setChecked(record.NoRepeats);
    form.CheckBox1->setChecked(record.TrayOnStart);
    form.CheckBox3->setChecked(record.RepeatUntilRight);
    form.CheckBox4->setChecked(record.LowScoreFirst);

    // A time that would show as 0:00:00 means the times were never set properly: all four
    // pickers keep their design times.
    const double times[] = { record.Period, record.PeriodMin, record.PeriodMax, record.CheckEvery };
    for (double time : times) {
        if (TimeOfDaySeconds(time) < 1)
            return;
    }
    form.DateTimePicker1->SetDateTime(record.Period);
    form.DateTimePicker2->SetDateTime(record.PeriodMin);
    form.DateTimePicker3->SetDateTime(record.PeriodMax);
    form.DateTimePicker4->SetDateTime(record.CheckEvery);
}

// What a short or damaged file lacks keeps its default.
void ApplySettingsFile(const SettingsFile& file, TForm4& form)
{
    if (file.Record)
        form.Record = *file.Record;
    for (const std::string& name : file.WatchList)
        form.ListBox1->addItem(FromCp1251(name));
    ApplySizes(file, *form.program.Form1);
    if (file.Record)
        ApplyRecord(*file.Record, form);
}

} // namespace

void StartupLoad(TForm4& form)
{
    Program& program = form.program;

    // 1. The settings file: into the dialog's controls and the window sizes.
    if (const std::optional<SettingsFile> file
        = ReadSettingsFile(ProgramFile(QStringLiteral("settings.ini"))))
        ApplySettingsFile(*file, form);

    // 2. The working question file. A file that cannot be read is reported, and the start
    // goes on with the empty catalogue, so the user still gets a window to work in.
    try {
        LoadWorkingFile(*program.Form1);
    } catch (...) {
        ShowCurrentError();
    }

    // 3-4. The word "start" among the arguments (exactly so spelled) starts a quiz; with a
    // quiz running and tray-on-start checked, the catalogue window stays hidden in the tray.
    // (The quiz control comes with the quiz; until then every start shows the window.)

    // 5. Otherwise the catalogue window appears.
    program.Form1->show();
}

} // namespace memoral
