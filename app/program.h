#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

namespace memoral {

class TF5CS;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm6;
class TForm8;
class TForm7;
class TForm9;
class TF5;

// Owns every window of the run. Each window is created once, in the fixed order, and
// reaches the others through this object.
class Program final
{
    Q_DISABLE_COPY_MOVE(Program)

public:
    explicit Program(QStringList arguments);
    ~Program();

    const QStringList Arguments;

    TF5CS* F5CS = nullptr;
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TForm6* Form6 = nullptr;
    TForm8* Form8 = nullptr;
    TForm7* Form7 = nullptr;
    TForm9* Form9 = nullptr;
    TF5* F5 = nullptr;

    // The windows in the order they were created.
    const std::vector<QWidget*>& Windows() const { return order_; }

    // Ends the run as a close of the catalogue window does (used for the session's end and
    // for termination signals); false when a failed save kept the program running.
    bool Shutdown();
    // The close steps have run and the main window is closed.
    bool Ended() const { return ended_; }
    void MarkEnded() { ended_ = true; }

private:
    template<class Window> Window* Create();

    std::vector<std::unique_ptr<QWidget>> windows_;
    std::vector<QWidget*> order_;
    bool ended_ = false;
};

} // namespace memoral
