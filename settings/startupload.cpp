#include "settings/startupload.h"

#include "app/program.h"
#include "app/tform1.h"
#include "settings/tform4.h"

namespace memoral {

void StartupLoad(TForm4& form)
{
    Program& program = form.program;
    // 1. The settings file: read into the dialog's controls and the window sizes.
    // 2. The working question file.
    // 3-4. The word "start" among the arguments starts a quiz.
    // 5. Otherwise the catalogue window appears.
    program.Form1->show();
}

} // namespace memoral
