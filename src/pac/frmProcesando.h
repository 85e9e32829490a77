#pragma once

#include <QDialog>

class QLabel;

// The plain wait window of the cancellation services: shown while a job
// is pending and hidden when it is over.
class frmProcesando : public QDialog {
    Q_OBJECT
public:
    explicit frmProcesando(QWidget *parent = nullptr);

    QLabel *Label1;
};
