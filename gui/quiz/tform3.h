#pragma once

#include <QDialog>

namespace memoral {

struct Windows;

// The quiz window that asks one question.
class TForm3 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm3)

public:
    explicit TForm3(Windows& windows);

    Windows& windows;
};

} // namespace memoral
