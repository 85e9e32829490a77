#pragma once

#include <QWidget>

class QPushButton;

// How the images of the printouts should be made: formats, sizes and
// resolution. Information only: nothing checks a chosen image against it.
class frmFormatoImagenes : public QWidget {
    Q_OBJECT
public:
    explicit frmFormatoImagenes(QWidget *parent = nullptr);

    QPushButton *cmdCerrar;

protected:
    bool event(QEvent *evento) override;
};
