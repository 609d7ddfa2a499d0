/*
 * Builds the expected start settings field by field, the file record wrapping the plain one, so a
 * test can take them whole or change single fields first.
 */
#include "tests/support/settings.h"

#include "core/settings/timeofday.h"

namespace memoral::test {

Settings DesignRecord()
{
    Settings s;
    s.FixedPeriod = true;
    s.InOrder = true;
    s.NoRepeats = false;
    s.TrayOnStart = true;
    s.RepeatUntilRight = false;
    s.LowScoreFirst = false;
    // Hours, minutes, seconds: the fixed period equals the upper end of the random range below.
    s.Period = TimeValue(0, 5, 0);
    s.PeriodMin = TimeValue(0, 1, 0);
    s.PeriodMax = TimeValue(0, 5, 0);
    s.CheckEvery = TimeValue(0, 3, 0);
    return s;
}

SettingsFile DesignSettingsFile()
{
    SettingsFile f;
    f.Record = DesignRecord();
    f.Width = 761;
    f.Height = 497;
    f.TreeWidth = 161;
    f.Column0 = 245;
    f.Column1 = 230;
    f.Column2 = 45;
    return f;
}

} // namespace memoral::test
