#include "settings/savesettings.h"

#include "app/program.h"
#include "app/tform1.h"
#include "platform/cp1251.h"
#include "platform/programfolder.h"
#include "platform/timepicker.h"
#include "settings/tform4.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>
#include <QTreeView>
#include <mutex>

namespace memoral {

SettingsFile CaptureSettings(TForm4& form)
{
    Settings& record = form.Record; // the reserved bytes stay as they are
    record.FixedPeriod = form.RadioButton1->isChecked();
    record.InOrder = form.RadioButton3->isChecked();
    record.NoRepeats = form.CheckBox2->isChecked();
    record.TrayOnStart = form.CheckBox1->isChecked();
    record.RepeatUntilRight = form.CheckBox3->isChecked();
    record.LowScoreFirst = form.CheckBox4->isChecked();
    record.Period = form.DateTimePicker1->DateTime();
    record.PeriodMin = form.DateTimePicker2->DateTime();
    record.PeriodMax = form.DateTimePicker3->DateTime();
    record.CheckEvery = form.DateTimePicker4->DateTime();

    SettingsFile file;
    file.Record = record;
    QStringList lines;
    for (int i = 0; i < form.ListBox1->count(); ++i) {
        const QString name = form.ListBox1->item(i)->text();
        lines.append(name);
        file.WatchList.push_back(ToCp1251(name));
    }
    form.WatchListSnapshot = lines.join(QStringLiteral("\r\n"));

    const TForm1& catalogue = *form.program.Form1;
    file.Width = catalogue.width();
    file.Height = catalogue.height();
    file.TreeWidth = catalogue.TreeWidth();
    file.Column0 = catalogue.ListView1->columnWidth(0);
    file.Column1 = catalogue.ListView1->columnWidth(1);
    file.Column2 = catalogue.ListView1->columnWidth(2);
    return file;
}

void WriteSettings(const SettingsFile& settings)
{
    // The save thread of the dialog and the exit may both write; one at a time.
    static std::mutex writing;
    const std::lock_guard lock(writing);
    // A failed write is not reported; the committed save leaves the old file whole.
    WriteSettingsFile(ProgramFile(QStringLiteral("settings.ini")), settings);
}

void SaveSettings(TForm4& form)
{
    WriteSettings(CaptureSettings(form));
}

} // namespace memoral
