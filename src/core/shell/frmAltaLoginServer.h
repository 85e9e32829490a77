#pragma once

#include "frmAlta.h"

// The first-run window of a start without internet.
class frmAltaLoginServer : public frmAlta {
    Q_OBJECT
public:
    explicit frmAltaLoginServer(QWidget *parent = nullptr);
};
