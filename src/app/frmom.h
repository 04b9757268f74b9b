#pragma once

#include <QDialog>

/// The About window: the program's title, version and an OK button.
class FrmOm : public QDialog {
    Q_OBJECT
public:
    explicit FrmOm(QWidget* parent = nullptr);
};
