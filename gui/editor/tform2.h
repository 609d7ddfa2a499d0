#pragma once

#include <QDialog>

class QComboBox;

namespace memoral {

struct Windows;

// The question editor (adding and changing a question).
class TForm2 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm2)

public:
    explicit TForm2(Windows& windows);

    Windows& windows;
    // The section names in catalogue order: item index = section index.
    QComboBox* ComboBox1 = nullptr;
};

} // namespace memoral
