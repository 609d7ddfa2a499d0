#pragma once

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

// The single instance of every window of the run. The program fills it in the fixed
// creation order, so a window created later is still null while an earlier one is being
// built; windows reach one another through it.
struct Windows
{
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
};

} // namespace memoral
