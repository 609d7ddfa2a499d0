/*
 * Builds the starting values by plain assignment. The file form wraps the record, sets all six
 * sizes and leaves the watch list empty, so it encodes to 40 + 4 + 24 = 68 bytes.
 */
#include "core/settings/designsettings.h"

#include "core/settings/timeofday.h"

namespace memoral {

Settings DesignSettings()
{
    Settings s;
    s.FixedPeriod = true;
    s.InOrder = true;
    s.NoRepeats = false;
    s.TrayOnStart = true;
    s.RepeatUntilRight = false;
    s.LowScoreFirst = false;
    // Times are fractions of a day: five minutes is 300 / 86400, about 0.00347.
    s.Period = TimeValue(0, 5, 0);
    s.PeriodMin = TimeValue(0, 1, 0);
    s.PeriodMax = TimeValue(0, 5, 0);
    s.CheckEvery = TimeValue(0, 3, 0);
    return s;
}

SettingsFile DesignSettingsFile()
{
    SettingsFile f;
    f.Record = DesignSettings();
    f.Width = DesignSizes::Width;
    f.Height = DesignSizes::Height;
    f.TreeWidth = DesignSizes::TreeWidth;
    f.Column0 = DesignSizes::Column0;
    f.Column1 = DesignSizes::Column1;
    f.Column2 = DesignSizes::Column2;
    return f;
}

} // namespace memoral
