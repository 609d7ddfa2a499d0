#include "app/program.h"

#include "app/startupload.h"
#include "core/bank/snapshotsave.h"
#include "core/settings/savesettings.h"
#include "gui/catalogue/catalogueview.h"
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
#include "gui/widgets/dialogs.h"

namespace memoral {

template<class Window> Window* Program::Create()
{
    std::unique_ptr<Window> window;
    if constexpr (std::is_constructible_v<Window, memoral::Windows&>)
        window = std::make_unique<Window>(static_cast<memoral::Windows&>(*this));
    else
        window = std::make_unique<Window>();
    Window* raw = window.get();
    order_.push_back(raw);
    windows_.push_back(std::move(window));
    return raw;
}

Program::Program(QStringList arguments)
    : Arguments(std::move(arguments))
{
    F5CS = Create<TF5CS>();
    Form1 = Create<TForm1>();
    Form1->SaveSettings = [this] { SaveSettings(); };
    Form2 = Create<TForm2>();
    Form1->catalogueView->SetSectionList(Form2->ComboBox1);
    Form3 = Create<TForm3>();
    Form4 = Create<TForm4>();
    // The loader runs as part of the settings dialog's creation, before the later windows
    // exist; an error while loading is shown and the creation goes on.
    Guarded([this] { StartupLoad(*this, Arguments); });
    Form6 = Create<TForm6>();
    Form8 = Create<TForm8>();
    Form7 = Create<TForm7>();
    Form9 = Create<TForm9>();
    F5 = Create<TF5>();
}

Program::~Program()
{
    while (!windows_.empty())
        windows_.pop_back();
}

SettingsFile Program::CaptureSettings()
{
    SettingsFile file = Form4->CaptureSettings();
    Form1->CaptureSizes(file);
    return file;
}

void Program::SaveSettings()
{
    WriteSettings(CaptureSettings());
}

void Program::StartSnapshotSave()
{
    TThrSave::Start(CaptureSettings(), Form1->Bank);
}

bool Program::Shutdown()
{
    if (Ended())
        return true;
    return Form1->FormClose();
}

bool Program::Ended() const
{
    return F5CS && F5CS->Closed();
}

} // namespace memoral
