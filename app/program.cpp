#include "app/program.h"

#include "gui/minor/tf5.h"
#include "gui/minor/tf5cs.h"
#include "gui/catalogue/tform1.h"
#include "gui/minor/tform7.h"
#include "gui/print/tform9.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform6.h"
#include "gui/editor/tform8.h"
#include "gui/quiz/tform3.h"
#include "gui/settings/tform4.h"

namespace memoral {

template<class Window> Window* Program::Create()
{
    // The pointer is published before the window's own creation code runs further
    // windows' code (the settings dialog's loader reaches the catalogue window).
    auto window = std::make_unique<Window>(*this);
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
    Form2 = Create<TForm2>();
    Form3 = Create<TForm3>();
    // Its creation runs the start-up loader, which shows the catalogue window.
    Form4 = Create<TForm4>();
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

bool Program::Shutdown()
{
    if (ended_)
        return true;
    return Form1->FormClose();
}

} // namespace memoral
