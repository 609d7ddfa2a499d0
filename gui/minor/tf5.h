#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace memoral {

// The developer window, reachable only through a hidden menu item.
class TF5 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TF5)

public:
    TF5();

    QPlainTextEdit* M1 = nullptr;
    QPushButton* Btn1 = nullptr;
    QLineEdit* Edt1 = nullptr;
    QPushButton* Btn2 = nullptr;

    // Appends text as the memo's last line unless it is only blanks and control characters.
    void DevLog(const QString& text);

protected:
    // Escape closes the window as its close button does.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace memoral
