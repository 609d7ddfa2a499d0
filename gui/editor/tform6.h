#pragma once

#include "core/bank/questionbank.h"

#include <QWidget>

class QSplitter;
class QToolButton;

namespace memoral {

class TForm8;
class TMemo;

// The question viewer: reads a question in full, beside the catalogue window, and
// deciphers it for reading only. Closing it only hides it.
class TForm6 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm6)

public:
    // Centred on the desktop beside the catalogue window at its first showing.
    explicit TForm6(QWidget& catalogueWindow);

    // The password dialog of the decipher buttons, created after the viewer.
    void AttachPasswordDialog(TForm8& dialog) { passwordDialog_ = &dialog; }

    QWidget* Panel1 = nullptr; // the question's half
    QWidget* Panel2 = nullptr; // its decipher button, shown for an enciphered question
    QToolButton* SpeedButton1 = nullptr; // "Расшифровать" the question
    TMemo* Memo1 = nullptr; // the question
    QSplitter* Splitter1 = nullptr; // shares the height between the two halves
    QWidget* Panel3 = nullptr; // the answer's half
    QWidget* Panel4 = nullptr; // its decipher button, shown for an enciphered answer
    QToolButton* SpeedButton2 = nullptr; // "Расшифровать" the answer
    TMemo* Memo2 = nullptr; // the answer

    // A copy of the question last shown; what the password dialog deciphers.
    TTest ViewedQuestion;
    // 1 or 2 while a decipher of the question or the answer is pending, otherwise 0.
    int Tag = 0;

    // The question's texts with their line breaks, and a decipher button beside each
    // enciphered one.
    void Fill(const TTest& question);
    // Shows the viewer as it is, without making it modal: centred on the desktop the first
    // time, later where the user left it.
    void ShowViewer();

    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape closes the viewer as its close button does: it is only hidden.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget& catalogueWindow_;
    TForm8* passwordDialog_ = nullptr;
    bool placed_ = false;
};

} // namespace memoral
